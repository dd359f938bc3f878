/*
 * Turns the program's arguments into a CommandLine: the help and version flags, a replay file
 * given by option or on its own, an arena file, or the first error met. parseCommandLine walks the
 * arguments after the program name and stops at the first error. fileOption handles both spellings
 * of a file option and advances the shared index when the value is the next argument. A final
 * check refuses a replay and an arena together.
 */
#include "game/ui/commandline.h"

namespace {

// Takes the value of `--name FILE` or `--name=FILE` at arguments[i]; false when the argument is
// another one. A missing value is an error.
bool fileOption(const QStringList &arguments, int &i, const QString &name, const QString &missing,
                QString &value, QString &error)
{
    const QString &a = arguments[i];
    if (a == name) {
        // A trailing "--arena" still returns true, so the caller reports the missing file rather
        // than an unknown option.
        if (i + 1 >= arguments.size())
            error = missing;
        else
            value = arguments[++i];
        return true;
    }
    // "--replay=x.zkr" gives "x.zkr". "--replay=" gives an empty value, which parseCommandLine
    // then treats as no replay.
    if (a.startsWith(name + '=')) {
        value = a.mid(name.size() + 1);
        return true;
    }
    return false;
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    CommandLine c;
    // Stopping at the first error keeps the earliest problem as the one reported.
    for (int i = 1; i < arguments.size() && c.error.isEmpty(); ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            c.help = true;
        } else if (a == QLatin1String("--version")) {
            c.version = true;
        } else if (fileOption(arguments, i, QStringLiteral("--replay"),
                              QStringLiteral("--replay potrebuje súbor so záznamom"), c.replay,
                              c.error)) {
        } else if (fileOption(arguments, i, QStringLiteral("--arena"),
                              QStringLiteral("--arena potrebuje súbor prostredia"), c.arena,
                              c.error)) {
        } else if (!a.startsWith(QLatin1Char('-')) && c.replay.isEmpty() &&
                   !a.endsWith(QLatin1String(".env"), Qt::CaseInsensitive)) {
            // A file alone is a replay: a file manager opens one so.
            c.replay = a;
        } else if (!a.startsWith(QLatin1Char('-')) &&
                   a.endsWith(QLatin1String(".env"), Qt::CaseInsensitive)) {
            // A bare arena file is refused, and the message points to --arena.
            c.error = QStringLiteral("prostredie '%1' sa otvára voľbou --arena").arg(a);
        } else {
            // A second bare file also ends here, because a replay is already set.
            c.error = QStringLiteral("neznáma voľba '%1'").arg(a);
        }
    }
    // A replay brings its own arena; choosing another one for it means nothing.
    if (c.error.isEmpty() && !c.replay.isEmpty() && !c.arena.isEmpty())
        c.error = QStringLiteral("--replay a --arena sa nedajú použiť spolu");
    return c;
}

QString commandLineHelp()
{
    return QStringLiteral(
        "Použitie: zk3 [--replay SÚBOR | SÚBOR.zkr | --arena SÚBOR]\n"
        "Zarkul 3: súboj dvoch čarodejníkov na jednej klávesnici.\n"
        "\n"
        "  --replay SÚBOR  prehrá záznam zápasu (.zkr) cez celú obrazovku so zvukom:\n"
        "                  medzerník pozastaví, šípka vľavo a vpravo skočí o 5 s späť\n"
        "                  a vpred, Home na začiatok, šípka hore a dole zmení rýchlosť\n"
        "                  (¼× až 4×), Escape skončí\n"
        "  --arena SÚBOR   otvorí okno nastavení so zvoleným prostredím (.env) len na\n"
        "                  tento beh, zarkul.ini si ponechá svoje; editor prostredí\n"
        "                  ZK3EnvE tak spúšťa hru klávesom F5\n"
        "  SÚBOR.zkr       to isté ako --replay SÚBOR.zkr\n"
        "  --version       vypíše verziu programu\n"
        "  --help          vypíše tento text\n"
        "\n"
        "Bez volieb sa otvorí okno nastavení s prostredím uloženým v zarkul.ini. Každý\n"
        "zápas sa nahrá do priečinka replays/ vedľa programu; ponechá sa 100 najnovších\n"
        "záznamov. Nainštalovaná hra (jej priečinok sa nedá zapisovať) má zarkul.ini\n"
        "v ~/.config/zarkul3/ a záznamy v ~/.local/share/zarkul3/replays/.\n");
}
