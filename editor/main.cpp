// ZK3EnvE: the arena editor. The "Sprite manager" panel is the main window; the display
// covers the screen beneath it. Closing either ends the program. Asked to check an arena on
// its command line, it opens no window and needs no display.
#include "editor/model/commandline.h"
#include "editor/ui/tdisplay.h"
#include "editor/ui/tmain.h"
#include "platform/ui/translations.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>
#include <cstdio>

namespace {

int edit(int argc, char **argv)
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

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const EditorCommand command = parseEditorCommand(arguments);
    QTextStream out(stdout), err(stderr);
    switch (command.action) {
    case EditorCommand::Action::edit:
        break;
    case EditorCommand::Action::wrong:
        err << command.error << '\n' << editorUsage();
        return editorexit::badUsage;
    case EditorCommand::Action::check: {
        // Pictures and sounds are read without any window system.
        QCoreApplication app(argc, argv);
        return checkArenaFile(command.file, out, err);
    }
    }
    return edit(argc, argv);
}
