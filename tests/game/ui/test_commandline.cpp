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

// A file manager opens a replay as the only argument; --version prints the version.
TEST(CommandLine, ReplayAloneAndVersion)
{
    const struct
    {
        QStringList arguments;
        bool version;
        QString replay;
        bool error;
    } cases[] = {
        {{"zk3", "--version"}, true, "", false},
        {{"zk3", "/home/a/zápas.zkr"}, false, "/home/a/zápas.zkr", false},
        {{"zk3", "zapas"}, false, "zapas", false},
        {{"zk3", "--replay", "a.zkr"}, false, "a.zkr", false},
        {{"zk3", "a.zkr", "b.zkr"}, false, "a.zkr", true},
        {{"zk3", "a.zkr", "--arena", "b.env"}, false, "a.zkr", true},
        {{"zk3", "ARENA.ENV"}, false, "", true}, // an arena needs --arena
        {{"zk3", "-x"}, false, "", true},
    };
    for (const auto &c : cases) {
        const CommandLine line = parseCommandLine(c.arguments);
        const std::string what = c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.version, c.version) << what;
        EXPECT_EQ(line.replay, c.replay) << what;
        EXPECT_EQ(!line.error.isEmpty(), c.error) << what;
    }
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
