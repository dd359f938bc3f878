// ZK3EnvE: the arena editor. The "Sprite manager" panel is the main window; the display
// covers the screen beneath it. Closing either ends the program. An arena named on the command
// line is loaded as "Načítaj..." loads it. Asked to check an arena, for its usage or its
// version, it opens no window and needs no display.
#include "editor/model/commandline.h"
#include "editor/ui/tdisplay.h"
#include "editor/ui/tmain.h"
#include "platform/core/paths.h"
#include "platform/ui/display.h"
#include "platform/ui/translations.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>
#include <optional>

namespace {

// Prints what a command without a window asks for; nullopt for the editor's windows.
std::optional<int> answer(const EditorCommand &command, int argc, char **argv)
{
    QTextStream out(stdout), err(stderr);
    switch (command.action) {
    case EditorCommand::Action::edit:
        return std::nullopt;
    case EditorCommand::Action::help:
        out << editorUsage();
        return editorexit::ok;
    case EditorCommand::Action::version:
        out << "ZK3EnvE " << programVersion() << '\n';
        return editorexit::ok;
    case EditorCommand::Action::wrong:
        err << "ZK3EnvE: " << command.error << "\n\n" << editorUsage();
        return editorexit::badUsage;
    case EditorCommand::Action::check: {
        // Pictures and sounds are read without any window system.
        QCoreApplication app(argc, argv);
        return checkArenaFile(command.file, out, err);
    }
    }
    return std::nullopt;
}

int edit(int argc, char **argv)
{
    const std::unique_ptr<QApplication> app = openApplication(argc, argv, "ZK3EnvE");
    if (!app)
        return 1;
    QApplication::setApplicationName(TMain::applicationTitle);
    // Qt's own buttons and dialog labels in Slovak, like every text of the editor.
    installSlovakQtTexts(*app);
    // Without Qt's own options (-platform, -style ...), which Qt has taken.
    const EditorCommand command = parseEditorCommand(QApplication::arguments().mid(1), true);
    if (const std::optional<int> status = answer(command, argc, argv))
        return *status;

    // The program folder is where the dialogs start (installed: the default files for the
    // collections, the user's data folder for arenas); bare collection names in the files
    // resolve against the working folder, which stays as the user started us.
    const ProgramFolders folders = setUpProgramFolders();
    TMain main(folders.program);
    TDisplay display(main, folders.program);
    main.setDisplay(&display);
    if (folders.installed) {
        main.Open1.initialDir = main.Open2.initialDir = folders.defaults;
        display.OpenDialog.initialDir = display.SaveDialog.initialDir = folders.userData;
    }
    QObject::connect(&main, &TMain::closed, app.get(), &QApplication::quit, Qt::QueuedConnection);
    QObject::connect(&display, &TDisplay::closed, &main, &TMain::close, Qt::QueuedConnection);
    display.show();
    main.show();
    if (!command.file.isEmpty()) {
        const QString arena = QFileInfo(command.file).absoluteFilePath();
        QTimer::singleShot(0, &display, [&display, arena] { display.loadFile(arena); });
    }
    return app->exec();
}

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (const std::optional<int> status = answer(parseEditorCommand(arguments), argc, argv))
        return *status;
    return edit(argc, argv);
}
