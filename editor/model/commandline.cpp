#include "editor/model/commandline.h"

#include "editor/model/arenacheck.h"
#include "platform/core/error.h"
#include "platform/core/filereader.h"
#include "platform/core/ini.h"

#include <QFileInfo>
#include <QTextStream>

EditorCommand parseEditorCommand(const QStringList &arguments)
{
    EditorCommand command;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a != QLatin1String("--check"))
            continue; // the application's own options, or nothing the editor reads
        if (command.action == EditorCommand::Action::check)
            return {EditorCommand::Action::wrong, {}, QStringLiteral("--check je zadané dvakrát.")};
        if (i + 1 >= arguments.size())
            return {EditorCommand::Action::wrong,
                    {},
                    QStringLiteral("Za --check chýba súbor prostredia.")};
        command.action = EditorCommand::Action::check;
        command.file = arguments[++i];
    }
    return command;
}

QString editorUsage()
{
    return QStringLiteral("Použitie:\n"
                          "  ZK3EnvE                    editor prostredí\n"
                          "  ZK3EnvE --check SÚBOR.env  kontrola prostredia bez okna: zoznam "
                          "chýb a upozornení,\n"
                          "                             návratový kód 1, ak by hra s ním "
                          "zlyhala\n");
}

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
    return hasFatal(problems) ? editorexit::failing : editorexit::ok;
}
