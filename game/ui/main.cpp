// zk3: the game. The settings window opens first; matches run in the same window. With
// --replay it shows a recorded match instead; with --arena the window opens with that arena
// chosen (the editor's play-testing).
#include "game/rules/gamestate.h"
#include "game/ui/commandline.h"
#include "game/ui/replayviewer.h"
#include "game/ui/tloadform.h"
#include "game/ui/tmain.h"
#include "platform/ui/translations.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(Tmain::applicationTitle);
    installSlovakQtTexts(app);

    const CommandLine commandLine = parseCommandLine(QApplication::arguments());
    if (commandLine.help) {
        std::fputs(qPrintable(commandLineHelp()), stdout);
        return 0;
    }
    if (!commandLine.error.isEmpty()) {
        std::fprintf(stderr, "zk3: %s\n\n%s", qPrintable(commandLine.error),
                     qPrintable(commandLineHelp()));
        return 2;
    }

    GameState state;
    if (!commandLine.replay.isEmpty())
        return watchReplay(state, commandLine.replay);

    // The program folder holds the settings file and the default files; the working folder
    // stays as the user started us, since bare names in the files resolve against it.
    const QString programDir = QDir(QApplication::applicationDirPath()).absolutePath() + '/';

    const QString arena =
        commandLine.arena.isEmpty() ? QString() : QFileInfo(commandLine.arena).absoluteFilePath();
    Tmain main(state, programDir, arena);
    Tloadform loadform;
    main.setLoadform(&loadform);
    main.show();
    return app.exec();
}
