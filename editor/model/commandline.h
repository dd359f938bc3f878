#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

// What ZK3EnvE is asked to do on its command line. Without options it opens its windows, empty
// or with the arena named; the other actions need no window and no display.
struct EditorCommand
{
    enum class Action {
        edit,    // the editor's windows, with `file` loaded when one is named
        check,   // --check FILE.env: the arena check's list on standard output
        help,    // --help, -h: the usage on standard output
        version, // --version
        wrong,   // arguments it cannot follow: `error` says why
    };
    Action action = Action::edit;
    QString file;  // the arena of --check, or the one to open
    QString error; // for wrong: what is wrong, in Slovak

    bool operator==(const EditorCommand &) const = default;
};

// The arguments after the program's name. Before the application has taken its own options
// (-platform offscreen, -style ...) only the actions without a window are looked for; with
// `qtOptionsTaken` whatever is left is an arena to open or a mistake.
EditorCommand parseEditorCommand(const QStringList &arguments, bool qtOptionsTaken = false);
// How to call the program: what --help prints and a wrong command line shows.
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
