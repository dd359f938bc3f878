// zk3: the game. The settings window opens first; matches run in the same window. With
// --replay it shows a recorded match instead; with --arena the window opens with that arena
// chosen (the editor's play-testing).
#include "game/rules/gamestate.h"
#include "game/ui/commandline.h"
#include "game/ui/replayviewer.h"
#include "game/ui/tloadform.h"
#include "game/ui/tmain.h"
#include "platform/core/paths.h"
#include "platform/ui/display.h"
#include "platform/ui/translations.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdio>

namespace {

// --help and --version print and end; true when one did.
bool answered(const CommandLine &c)
{
    if (c.help)
        std::fputs(qPrintable(commandLineHelp()), stdout);
    else if (c.version)
        std::printf("zk3 %s\n", qPrintable(programVersion()));
    return c.help || c.version;
}

} // namespace

int main(int argc, char **argv)
{
    // The help and the version need no display.
    QStringList given;
    for (int i = 0; i < argc; ++i)
        given << QString::fromLocal8Bit(argv[i]);
    if (answered(parseCommandLine(given)))
        return 0;

    const std::unique_ptr<QApplication> app = openApplication(argc, argv, "zk3");
    if (!app)
        return 1;
    QApplication::setApplicationName(Tmain::applicationTitle);
    installSlovakQtTexts(*app);

    // Without Qt's own options (-platform, -style ...), which Qt has taken.
    const CommandLine commandLine = parseCommandLine(QApplication::arguments());
    if (answered(commandLine))
        return 0;
    if (!commandLine.error.isEmpty()) {
        std::fprintf(stderr, "zk3: %s\n\n%s", qPrintable(commandLine.error),
                     qPrintable(commandLineHelp()));
        return 2;
    }

    // The program folder holds the settings file and the default files, or, installed, the
    // user's folders and the data folder do; the working folder stays as the user started us,
    // since bare names in the files resolve against it.
    const ProgramFolders folders = setUpProgramFolders();
    GameState state;
    if (!commandLine.replay.isEmpty())
        return watchReplay(state, commandLine.replay);

    const QString arena =
        commandLine.arena.isEmpty() ? QString() : QFileInfo(commandLine.arena).absoluteFilePath();
    Tmain main(state, folders, arena);
    Tloadform loadform;
    main.setLoadform(&loadform);
    main.show();
    return app->exec();
}
