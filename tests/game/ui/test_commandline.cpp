// The game's command line: --arena opens the settings window with that arena chosen.
#include "game/ui/commandline.h"
#include "tests/game/ui/settingsfixture.h"

#include <QLabel>

TEST(CommandLine, Options)
{
    const struct
    {
        QStringList arguments;
        bool help;
        QString arena;
        bool error;
    } cases[] = {
        {{"zk3"}, false, "", false},
        {{"zk3", "--arena", "moja.env"}, false, "moja.env", false},
        {{"zk3", "--arena=/tmp/a b.env"}, false, "/tmp/a b.env", false},
        {{"zk3", "--help"}, true, "", false},
        {{"zk3", "-h", "--arena", "x.env"}, true, "x.env", false},
        {{"zk3", "--arena"}, false, "", true},
        {{"zk3", "moja.env"}, false, "", true},
        // A replay brings its own arena.
        {{"zk3", "--replay", "x.zkr", "--arena", "y.env"}, false, "y.env", true},
    };
    for (const auto &c : cases) {
        const CommandLine line = parseCommandLine(c.arguments);
        const std::string what = c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.help, c.help) << what;
        EXPECT_EQ(line.arena, c.arena) << what;
        EXPECT_EQ(!line.error.isEmpty(), c.error) << what;
    }
    EXPECT_TRUE(commandLineHelp().contains("--arena SÚBOR"));
    EXPECT_TRUE(commandLineHelp().contains("--replay SÚBOR"));
}

TEST_F(SettingsWindowTest, ArenaChosenFromTheCommandLine)
{
    writeBytes(file("moja.env"), "[ZK3 enviroment]\nname=Moja aréna\nversion=2\n");
    Tmain &w = start();
    EXPECT_EQ(w.prsname->text(), "Zem");
    w.chooseEnvironment(file("moja.env"));
    EXPECT_EQ(w.prsname->text(), "Moja aréna");
    EXPECT_EQ(w.currentSettings().env, file("moja.env"));
    // A file that is not there shows its name, as a chosen one does; the start reports it.
    w.chooseEnvironment(file("nie.env"));
    EXPECT_EQ(w.prsname->text(), "nie.env");
    EXPECT_TRUE(answers.errors.isEmpty());
}
