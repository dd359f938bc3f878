/*
 * Turns the program's arguments into one EditorCommand, supplies the usage text and runs the
 * windowless arena check. parseEditorCommand scans the arguments once, from left to right. The
 * first help or version argument ends the scan, so later arguments are never examined.
 * checkArenaFile reads the file in one piece, no larger than IniFile::maxFileSize, and passes the
 * bytes to checkArena. It writes the findings to `out`, and hasFatal decides the exit status.
 */
#include "editor/model/commandline.h"

#include "editor/model/arenacheck.h"
#include "platform/core/error.h"
#include "platform/core/filereader.h"
#include "platform/core/ini.h"

#include <QFileInfo>
#include <QTextStream>

// Without qtOptionsTaken, only --help, -h, --version and --check count, and everything else is
// skipped. For example, with ["--check", "a.env", "b.env"] and qtOptionsTaken false, the result is
// check of a.env. With qtOptionsTaken true, b.env gives the "only one" error instead.
EditorCommand parseEditorCommand(const QStringList &arguments, bool qtOptionsTaken)
{
    using A = EditorCommand::Action;
    // A refused command carries no file, only the message.
    const auto wrong = [](const QString &error) { return EditorCommand{A::wrong, {}, error}; };
    EditorCommand command;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            return {A::help, {}, {}};
        } else if (a == QLatin1String("--version")) {
            return {A::version, {}, {}};
        } else if (a == QLatin1String("--check")) {
            // A second --check is refused, even when it names the same file.
            if (command.action == A::check)
                return wrong(QStringLiteral("--check je zadané dvakrát."));
            // --check as the last argument has no file to take.
            if (i + 1 >= arguments.size())
                return wrong(QStringLiteral("Za --check chýba súbor prostredia."));
            // The ++i consumes the file name, so it is not seen again as an arena to open. A name
            // that starts with '-' is taken as the file too.
            command = {A::check, arguments[++i], {}};
        } else if (!qtOptionsTaken) {
            continue; // perhaps one of the application's own options, or its value
        } else if (a.startsWith(QLatin1Char('-'))) {
            return wrong(QStringLiteral("Neznáma voľba '%1'.").arg(a));
        } else if (command.action == A::check || !command.file.isEmpty()) {
            return wrong(QStringLiteral("Otvoriť sa dá len jedno prostredie."));
        } else {
            command.file = a;
        }
    }
    // With no arguments, this is the default: edit, with an empty file, meaning an empty editor.
    return command;
}

QString editorUsage()
{
    return QStringLiteral("Použitie:\n"
                          "  ZK3EnvE [SÚBOR.env]        editor prostredí (arén) hry Zarkul 3;\n"
                          "                             otvorí prostredie, ak je zadané\n"
                          "  ZK3EnvE --check SÚBOR.env  kontrola prostredia bez okna: zoznam "
                          "chýb a upozornení,\n"
                          "                             návratový kód 1, ak by hra s ním "
                          "zlyhala\n"
                          "  ZK3EnvE --version          vypíše verziu programu\n"
                          "  ZK3EnvE --help             vypíše tento text\n"
                          "\n"
                          "Názvy kolekcií v prostredí sa otvárajú z pracovného priečinka.\n");
}

// A missing, folder or unreadable path writes the path and the reason on `err` and returns
// failing, with nothing on `out`. Otherwise the summary comes first, then one line per finding.
int checkArenaFile(const QString &path, QTextStream &out, QTextStream &err)
{
    const QFileInfo info(path);
    QByteArray bytes;
    try {
        if (!info.exists())
            throw Error(QStringLiteral("súbor neexistuje"));
        if (info.isDir())
            throw Error(QStringLiteral("je to priečinok"));
        // As the game reads it: a regular file, of the size an INI file may have.
        bytes = filereader::readWholeFile(path, IniFile::maxFileSize);
    } catch (const Error &e) {
        err << QStringLiteral("Súbor prostredia „%1“ nemožno čítať: %2").arg(path, e.text())
            << '\n';
        return editorexit::failing;
    }
    const std::vector<ArenaProblem> problems = checkArena(bytes);
    out << checkSummary(problems) << '\n';
    for (const ArenaProblem &p : problems)
        out << problemLine(p) << '\n';
    // Only fatal findings fail; warnings alone still return ok.
    return hasFatal(problems) ? editorexit::failing : editorexit::ok;
}
