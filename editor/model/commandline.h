#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

// What ZK3EnvE is asked to do on its command line. Without options it opens its windows (Qt's
// own options, such as -platform, are left to the application); the other actions need no
// window and no display.
struct EditorCommand
{
    enum class Action {
        edit,  // the editor's windows
        check, // --check FILE.env: the arena check's list on standard output
        wrong, // arguments it cannot follow: `error` says why
    };
    Action action = Action::edit;
    QString file;  // the arena of --check
    QString error; // for wrong: what is wrong, in Slovak

    bool operator==(const EditorCommand &) const = default;
};

// The arguments after the program's name.
EditorCommand parseEditorCommand(const QStringList &arguments);
// How to call the program, for a wrong command line.
QString editorUsage();

// Exit statuses of the actions without a window.
namespace editorexit {
constexpr int ok = 0;       // the game opens the arena and nothing fails while it runs
constexpr int failing = 1;  // the game would fail with the arena, or the file cannot be read
constexpr int badUsage = 2; // arguments it cannot follow
} // namespace editorexit

// --check: checks the arena file as F7 does (its collections are opened from the working
// folder, as the game opens them), writes the summary and then one finding a line to `out`, and
// returns editorexit::failing when the game would fail with it. A file that cannot be read is
// said on `err`.
int checkArenaFile(const QString &path, QTextStream &out, QTextStream &err);
