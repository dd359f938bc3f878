// zk3-sim with replays: a scripted match recorded with --record replays with --replay to the
// same trace byte for byte; changed and missing files, a flipped key and bad replay files are
// each refused with their own message and exit code.
#include "game/rules/replay/replay.h"
#include "tests/game/rules/test_match_fixture.h"

#include "platform/core/ini.h"

#include <QFileInfo>
#include <QProcess>
#include <sys/stat.h>
#include <unistd.h>

using namespace matchfixture;

namespace {

struct SimResult
{
    int exitCode = -1;
    QString errors;
};

class SimReplayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        files.writeAll();
        Settings s = files.settings();
        s.options.bul = true; // bullet time and a death make the match worth replaying
        s.players[1].weapons = {"Strela", "Strela", "Strela"};
        IniFile ini(files.path("zarkul.ini"));
        writeSettings(ini, s);
        // Player 2 fires arrows at player 1 until he dies; player 1 flies about a little.
        writeBytes(files.path("match.txt"), "wheel -1\n3200 - -\n16 U 1 x30\n17 L 1\n"
                                            "16 - 1 x400\nwheel +1\n16 UR 12 x400\n");
        const SimResult recorded =
            sim({"--settings", "zarkul.ini", "--script", "match.txt", "--seed", "99", "--trace",
                 "recorded.csv", "--record", "match.zkr"});
        ASSERT_EQ(recorded.exitCode, 0) << qPrintable(recorded.errors);
    }

    SimResult sim(const QStringList &args)
    {
        QProcess p;
        p.setWorkingDirectory(files.path(""));
        p.start(QStringLiteral(ZK3_PROGRAM_DIR "/zk3-sim"), args);
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    }

    Replay recordedReplay()
    {
        const ReplayRead read = decodeReplay(readBytes(files.path("match.zkr")));
        EXPECT_TRUE(read.replay) << qPrintable(read.error.detail);
        return read.replay ? *read.replay : Replay();
    }

    MatchFolder files;
};

} // namespace

TEST_F(SimReplayTest, ReplayReproducesTheScriptedTraceByteForByte)
{
    const QByteArray recorded = readBytes(files.path("recorded.csv"));
    ASSERT_GT(recorded.count('\n'), 100);
    ASSERT_TRUE(recorded.trimmed().endsWith(",1,")) // the match ended by a death
        << recorded.right(200).constData();
    const Replay replay = recordedReplay();
    EXPECT_TRUE(replay.endedByDeath);
    EXPECT_EQ(replay.timeDivisor, 1); // the wheel before the first tick went into it
    EXPECT_EQ(qsizetype(replay.ticks.size()) + 1, recorded.count('\n'));
    EXPECT_LT(readBytes(files.path("match.zkr")).size(), 4000);

    const SimResult played = sim({"--replay", "match.zkr", "--trace", "replayed.csv"});
    ASSERT_EQ(played.exitCode, 0) << qPrintable(played.errors);
    EXPECT_EQ(readBytes(files.path("replayed.csv")), recorded);

    // From another working folder, with the files taken from a folder named on the command line.
    QDir(files.path("")).mkpath("copy");
    for (const char *name :
         {"blue.zki", "green.zki", "p1.zks", "p2.zks", "arena.env", "arena.zki", "arena.zks"})
        QFile::copy(files.path(name), files.path(QStringLiteral("copy/") + name));
    QDir(files.path("")).mkpath("elsewhere");
    QProcess p;
    p.setWorkingDirectory(files.path("elsewhere"));
    p.start(QStringLiteral(ZK3_PROGRAM_DIR "/zk3-sim"),
            {"--replay", "../match.zkr", "--files", "../copy", "--trace", "../copied.csv"});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    EXPECT_EQ(readBytes(files.path("copied.csv")), recorded);
}

TEST_F(SimReplayTest, AChangedCollectionIsRefusedUnlessForced)
{
    files.writePlayerImages("green.zki", Qt::darkGreen); // same names, other pixels
    const SimResult refused = sim({"--replay", "match.zkr"});
    EXPECT_EQ(refused.exitCode, 4);
    EXPECT_TRUE(refused.errors.contains("green.zki")) << qPrintable(refused.errors);
    EXPECT_TRUE(refused.errors.contains("differs")) << qPrintable(refused.errors);
    // Colours do not steer: forced, the match takes the same course.
    const SimResult forced = sim({"--replay", "match.zkr", "--force"});
    EXPECT_EQ(forced.exitCode, 0) << qPrintable(forced.errors);

    QFile::remove(files.path("arena.zks"));
    const SimResult missing = sim({"--replay", "match.zkr", "--force"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.errors.contains("arena.zks")) << qPrintable(missing.errors);
}

// A recording replaces the file it names as a whole: a second name for the old file keeps the
// old bytes, as the file itself would if the run were killed while writing; a link stays a link.
TEST_F(SimReplayTest, RecordingReplacesTheFileAsAWhole)
{
    const QByteArray first = readBytes(files.path("match.zkr"));
    ASSERT_TRUE(QFile::copy(files.path("match.zkr"), files.path("real.zkr")));
    ASSERT_EQ(::link(QFile::encodeName(files.path("match.zkr")).constData(),
                     QFile::encodeName(files.path("old.zkr")).constData()),
              0);
    ASSERT_TRUE(QFile::link(files.path("real.zkr"), files.path("linked.zkr")));
    for (const char *target : {"match.zkr", "linked.zkr"}) {
        const SimResult again = sim({"--settings", "zarkul.ini", "--script", "match.txt", "--seed",
                                     "100", "--record", target});
        ASSERT_EQ(again.exitCode, 0) << qPrintable(again.errors);
    }
    EXPECT_EQ(readBytes(files.path("old.zkr")), first);
    EXPECT_NE(readBytes(files.path("match.zkr")), first);
    EXPECT_TRUE(QFileInfo(files.path("linked.zkr")).isSymLink());
    EXPECT_NE(readBytes(files.path("real.zkr")), first);
}

TEST_F(SimReplayTest, AFlippedKeyStateDiverges)
{
    Replay replay = recordedReplay();
    ASSERT_GT(replay.ticks.size(), 200u);
    // Player 1 turns left for one tick more while he flies: every later position differs.
    replay.ticks[20].keys1.set(KeyState::Left, true);
    writeBytes(files.path("flipped.zkr"), encodeReplay(replay));
    const SimResult run = sim({"--replay", "flipped.zkr", "--trace", "flipped.csv"});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.errors.trimmed(), "replay diverged at tick 60");
    // The trace runs up to the tick that diverged.
    EXPECT_EQ(readBytes(files.path("flipped.csv")).count('\n'), 1 + 60);
}

TEST_F(SimReplayTest, BadReplayFilesExitTwoWithTheReason)
{
    const QByteArray good = readBytes(files.path("match.zkr"));
    struct Case
    {
        const char *name;
        QByteArray bytes;
        const char *says;
    };
    QByteArray future = good;
    future[4] = 9;
    const Case cases[] = {
        {"settings file", readBytes(files.path("zarkul.ini")), "is no replay"},
        {"truncated", good.left(good.size() / 2), "is damaged"},
        {"future", future, "newer program"},
    };
    for (const Case &c : cases) {
        writeBytes(files.path("bad.zkr"), c.bytes);
        const SimResult run = sim({"--replay", "bad.zkr"});
        EXPECT_EQ(run.exitCode, 2) << c.name;
        EXPECT_TRUE(run.errors.contains("bad.zkr") && run.errors.contains(c.says))
            << c.name << ": " << qPrintable(run.errors);
    }
    EXPECT_EQ(sim({"--replay", "nowhere.zkr"}).exitCode, 2);

    // What is no plain file ends at once: a pipe nobody writes, a device without end.
    ASSERT_EQ(::mkfifo(QFile::encodeName(files.path("fifo.zkr")).constData(), 0600), 0);
    for (const QString &path : {files.path("fifo.zkr"), QStringLiteral("/dev/zero")}) {
        const SimResult run = sim({"--replay", path});
        EXPECT_EQ(run.exitCode, 2) << qPrintable(path);
        EXPECT_TRUE(run.errors.contains(path)) << qPrintable(run.errors);
    }
    // Nor does setup read them, recorded or not, for the arena or the script.
    for (const QStringList &extra :
         {QStringList{}, QStringList{"--record", "x.zkr"}, QStringList{"--env", "fifo.zkr"}}) {
        const SimResult run = sim(
            QStringList{"--settings", "zarkul.ini", "--script", "match.txt", "--env", "/dev/zero"} +
            extra);
        EXPECT_EQ(run.exitCode, 1) << qPrintable(extra.join(' ')) << qPrintable(run.errors);
    }
    EXPECT_EQ(sim({"--settings", "zarkul.ini", "--script", "fifo.zkr"}).exitCode, 2);
    EXPECT_FALSE(QFile::exists(files.path("x.zkr")));
    EXPECT_EQ(sim({"--replay", "match.zkr", "--script", "match.txt"}).exitCode, 2);
    EXPECT_EQ(sim({"--replay", "match.zkr", "--video", "out.avi"}).exitCode, 2);
}
