// ZK3EnvE: the arena editor. The "Sprite manager" panel is the main window; the display
// covers the screen beneath it. Closing either ends the program.
#include "editor/ui/tdisplay.h"
#include "editor/ui/tmain.h"
#include "platform/ui/translations.h"

#include <QApplication>
#include <QDir>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(TMain::applicationTitle);
    // Qt's own buttons and dialog labels in Slovak, like every text of the editor.
    installSlovakQtTexts(app);
    // The program folder is where the dialogs start; bare collection names in the files
    // resolve against the working folder, which stays as the user started us.
    const QString programDir = QDir(QApplication::applicationDirPath()).absolutePath() + '/';

    TMain main(programDir);
    TDisplay display(main, programDir);
    main.setDisplay(&display);
    QObject::connect(&main, &TMain::closed, &app, &QApplication::quit, Qt::QueuedConnection);
    QObject::connect(&display, &TDisplay::closed, &main, &TMain::close, Qt::QueuedConnection);
    display.show();
    main.show();
    return app.exec();
}
