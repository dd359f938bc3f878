#include "game/ui/commandline.h"

CommandLine parseCommandLine(const QStringList &arguments)
{
    CommandLine c;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            c.help = true;
        } else if (a == QLatin1String("--replay")) {
            if (i + 1 >= arguments.size()) {
                c.error = QStringLiteral("--replay potrebuje súbor so záznamom");
                return c;
            }
            c.replay = arguments[++i];
        } else if (a.startsWith(QLatin1String("--replay="))) {
            c.replay = a.mid(9);
        } else {
            c.error = QStringLiteral("neznáma voľba '%1'").arg(a);
            return c;
        }
    }
    return c;
}

QString commandLineHelp()
{
    return QStringLiteral(
        "Použitie: zk3 [--replay SÚBOR]\n"
        "Zarkul 3: súboj dvoch čarodejníkov na jednej klávesnici.\n"
        "\n"
        "  --replay SÚBOR  prehrá záznam zápasu (.zkr) cez celú obrazovku so zvukom:\n"
        "                  medzerník pozastaví, šípka vpravo zrýchli štyrikrát, kým je\n"
        "                  stlačená, Escape skončí\n"
        "  --help          vypíše tento text\n"
        "\n"
        "Bez volieb sa otvorí okno nastavení. Každý zápas sa nahrá do priečinka replays/\n"
        "vedľa programu; ponechá sa 100 najnovších záznamov.\n");
}
