// The editor's command line: what it is asked to do, and the arena check without a window.
#include "editor/model/arenacheck.h"
#include "editor/model/commandline.h"
#include "tests/support/testfiles.h"
#include "tests/support/workingfolder.h"

#include <QTextStream>
#include <gtest/gtest.h>

// Each case gives parseEditorCommand an argument list and says whether the application's own
// options were already removed from it, then expects an action and a file; "-style fusion" before
// "--check" shows such options being passed over when they are still there.
TEST(EditorCommandLine, Parsing)
{
    using A = EditorCommand::Action;
    const struct
    {
        QStringList arguments;
        // When false, the application's options may still be in the list: "-platform offscreen"
        // alone still means edit with no file.
        bool qtOptionsTaken;
        A action;
        // Empty unless the action is check, or edit with an arena named. After "--check" the next
        // word is taken as the file whatever it looks like, even "--check" itself.
        QString file;
    } cases[] = {
        {{}, false, A::edit, {}},
        {{"-platform", "offscreen"}, false, A::edit, {}}, // the application's own
        {{"--check", "a.env"}, false, A::check, "a.env"},
        {{"--check", "--check"}, false, A::check, "--check"}, // a file may be called anything
        {{"-style", "fusion", "--check", "x y.env"}, false, A::check, "x y.env"},
        {{"--check"}, false, A::wrong, {}},
        {{"--check", "a.env", "--check", "b.env"}, false, A::wrong, {}},
        {{"--help"}, false, A::help, {}},
        {{"a.env", "-h"}, false, A::help, {}},
        {{"--version"}, false, A::version, {}},
        // What the application leaves: an arena to open, or a mistake.
        {{}, true, A::edit, {}},
        {{"/tmp/moja aréna.env"}, true, A::edit, "/tmp/moja aréna.env"},
        {{"a.env", "b.env"}, true, A::wrong, {}},
        {{"--bogus"}, true, A::wrong, {}},
        {{"--check", "a.env", "b.env"}, true, A::wrong, {}},
    };
    for (const auto &c : cases) {
        const EditorCommand command = parseEditorCommand(c.arguments, c.qtOptionsTaken);
        // The arguments joined by spaces label any failure, so a failing case can be told from the
        // others.
        const std::string what = c.arguments.join(' ').toStdString();
        EXPECT_EQ(command.action, c.action) << what;
        EXPECT_EQ(command.file, c.file) << what;
        // An error text must appear exactly when the action is wrong. On a mismatch the error
        // itself is printed.
        EXPECT_EQ(command.error.isEmpty(), c.action != A::wrong) << command.error.toStdString();
    }
    // The usage text must name the program with its optional arena file.
    EXPECT_TRUE(editorUsage().contains("ZK3EnvE [SÚBOR.env]"));
}

// checkArenaFile prints its findings to out and its reasons for not reading a file to err. It
// returns 1 for an arena with errors or one it cannot read, and 0 for the program's own arena.
TEST(EditorCommandLine, CheckPrintsTheListAndFailsOnErrors)
{
    WorkingFolder dir;
    const QString program = QStringLiteral(ZK3_PROGRAM_DIR "/");
    // The program's collections are copied beside the broken arena, so that its only fault is the
    // changed picture name.
    for (const char *name : {"zem.zki", "zem.zks"})
        ASSERT_TRUE(QFile::copy(program + name, dir.filePath(name)));
    // Every "image=stena" in the program's arena becomes "image=nic", so its objects name a
    // picture the collection lacks.
    writeBytes(dir.filePath("broken.env"),
               readBytes(program + "zem.env").replace("image=stena", "image=nic"));
    const struct
    {
        QString file;
        int status;
        QString firstLine;
        QString error;
    } cases[] = {
        {program + "zem.env", 0, "Hra prostredie otvorí. Nič ďalšie nechýba.", {}},
        {"broken.env", 1, "Hra prostredie neotvorí", {}},
        {"nic.env", 1, {}, "Súbor prostredia „nic.env“ nemožno čítať: súbor neexistuje"},
        {dir.path(), 1, {}, "je to priečinok"},
    };
    for (const auto &c : cases) {
        QString printed, said;
        QTextStream out(&printed), err(&said);
        EXPECT_EQ(checkArenaFile(c.file, out, err), c.status) << c.file.toStdString();
        // QTextStream buffers its writes. Flushing puts them into printed and said before either
        // is read.
        out.flush();
        err.flush();
        // Blank lines are dropped, so output that is empty or only newlines gives an empty list.
        const QStringList lines = printed.split('\n', Qt::SkipEmptyParts);
        // An empty firstLine marks a file that could not be read: nothing may reach out, only the
        // reason on err.
        if (c.firstLine.isEmpty()) {
            EXPECT_TRUE(lines.isEmpty()) << printed.toStdString();
        } else {
            ASSERT_FALSE(lines.isEmpty()) << c.file.toStdString();
            EXPECT_TRUE(lines[0].startsWith(c.firstLine)) << lines[0].toStdString();
        }
        EXPECT_TRUE(said.contains(c.error)) << said.toStdString();
        // The list as F7 shows it: the summary, then one finding a line.
        if (c.status == 1 && !lines.isEmpty()) {
            // The same bytes are checked again to build the expected list. The printed lines must
            // equal checkSummary followed by one problemLine for each problem, in checkArena's
            // order.
            const std::vector<ArenaProblem> problems = checkArena(readBytes(c.file));
            QStringList expected{checkSummary(problems)};
            for (const ArenaProblem &p : problems)
                expected << problemLine(p);
            EXPECT_EQ(lines, expected);
            // At least one error line about an object must quote the missing picture name.
            EXPECT_TRUE(lines.filter("Chyba: Objekt").join('\n').contains("„nic“"))
                << printed.toStdString();
        }
    }
}
