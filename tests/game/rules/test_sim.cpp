// Scripted matches through the headless runner zk3-sim: the trace, repeatability, the wheel,
// setup failures and script errors.
#include "tests/game/rules/test_match_fixture.h"

#include "platform/core/ini.h"

#include <QProcess>

using namespace matchfixture;

namespace {

// The outcome of one zk3-sim run. exitCode stays -1 unless the process ended normally. The trace
// is kept as raw bytes for byte-for-byte comparison and also as non-empty lines, where index 0 is
// the header and index n is the n-th tick.
struct SimRun
{
    int exitCode = -1;
    QString errors;
    QStringList trace; // lines
    QByteArray traceBytes;
};

// Each test gets its own MatchFolder. SetUp writes every fixture file and then the settings, so a
// test only rewrites what it changes before calling run().
class SimTest : public testing::Test
{
protected:
    void SetUp() override
    {
        files.writeAll();
        writeSettings(files.settings());
    }
    // The leading :: below reaches the free writeSettings function, which this member's own name
    // would otherwise hide.
    void writeSettings(const Settings &s)
    {
        QFile::remove(files.path("zarkul.ini"));
        IniFile ini(files.path("zarkul.ini"));
        ::writeSettings(ini, s);
    }
    // run() removes trace.csv first, so a run that writes no trace gives an empty trace instead of
    // the previous one. The process runs inside the match folder, so every relative name in the
    // arguments resolves there. The extra arguments come after the fixed ones.
    SimRun run(const QByteArray &script, QStringList extra = {})
    {
        writeBytes(files.path("match.txt"), script);
        QFile::remove(files.path("trace.csv"));
        QProcess p;
        p.setWorkingDirectory(files.path(""));
        p.start(QStringLiteral(ZK3_PROGRAM_DIR "/zk3-sim"),
                QStringList{"--settings", "zarkul.ini", "--script", "match.txt", "--trace",
                            "trace.csv"} +
                    extra);
        // A timeout after 60 seconds only records a failure; the result is still collected from
        // whatever the process left behind.
        EXPECT_TRUE(p.waitForFinished(60000));
        SimRun r;
        // A crash (a sanitizer report aborts) is no exit code a test expects.
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.errors = QString::fromUtf8(p.readAllStandardError());
        QFile t(files.path("trace.csv"));
        // If no trace file was written, trace and traceBytes stay empty.
        if (t.open(QIODevice::ReadOnly)) {
            r.traceBytes = t.readAll();
            // SkipEmptyParts drops the empty piece after the final newline, so the list holds the
            // header plus exactly one line per tick.
            r.trace = QString::fromUtf8(r.traceBytes).split('\n', Qt::SkipEmptyParts);
        }
        return r;
    }
    // Field `name` of trace line `row` (1 = the first tick).
    static QString field(const SimRun &r, int row, const QString &name)
    {
        // The column is looked up by its header name, so tests do not depend on column order. An
        // unknown name fails the expectation, and value(-1) then yields an empty string instead of
        // reading out of range.
        const int column = r.trace.first().split(',').indexOf(name);
        EXPECT_GE(column, 0) << qPrintable(name);
        return r.trace.at(row).split(',').value(column);
    }

    MatchFolder files;
};

} // namespace

TEST_F(SimTest, PlayerOneFliesRightAndTheRunRepeatsExactly)
{
    // One tick of 3200, then 40 ticks of 16 with player 1 on U and player 2 on L, then 5 ticks of
    // 16 with nothing held: 1 + 40 + 5 = 46 lines after the header.
    const QByteArray script = "# player 1 thrusts, player 2 turns\n"
                              "3200 - -\n"
                              "16 U L x40\n"
                              "16 - - x5  # coasting\n";
    // Both runs use seed 7, so the second run must reproduce the first exactly.
    const SimRun first = run(script, {"--frame", "last.png", "--seed", "7"});
    ASSERT_EQ(first.exitCode, 0) << qPrintable(first.errors);
    ASSERT_EQ(first.trace.size(), 1 + 46);
    EXPECT_EQ(first.trace.first(),
              "tick,totalTime,lag,moveCount,timeDivisor,bulletActive,sprites,shots,marks,"
              "p1x,p1y,p1angle,p1vx,p1vy,p1life,p1mana,p1shield,p1ammo,p1image,"
              "p2x,p2y,p2angle,p2vx,p2vy,p2life,p2mana,p2shield,p2ammo,p2image,matchOver,sounds");
    EXPECT_EQ(field(first, 1, "totalTime"), "3200");
    EXPECT_EQ(field(first, 1, "moveCount"), "3200");
    EXPECT_EQ(field(first, 1, "p1x"), "20.0000"); // the start position: nothing held yet
    EXPECT_EQ(field(first, 1, "p1image"), "telo0");
    EXPECT_EQ(field(first, 1, "p1y"), "384.0000");
    // Row 2 is the first tick with thrust held and row 46 is the last coasting tick.
    EXPECT_GT(field(first, 46, "p1x").toDouble(), field(first, 2, "p1x").toDouble() + 50);
    EXPECT_EQ(field(first, 46, "p1angle"), "0");
    EXPECT_NE(field(first, 46, "p2angle"), "128"); // player 2 turned
    EXPECT_EQ(field(first, 46, "matchOver"), "0");
    EXPECT_TRUE(QImage(files.path("last.png")).size() == QSize(1024, 768));

    // The first frame's bytes are saved now, because the second run overwrites last.png.
    const QByteArray firstFrame = [&] {
        QFile f(files.path("last.png"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const SimRun second = run(script, {"--frame", "last.png", "--seed", "7"});
    EXPECT_EQ(second.traceBytes, first.traceBytes);
    QFile f(files.path("last.png"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), firstFrame);
}

TEST_F(SimTest, WheelScreenAndFrames)
{
    // Three wheel -1 steps come before the first tick. Then come a tick of 400, one wheel +1, and
    // two more ticks of 400, for three ticks in all.
    const SimRun r = run("wheel -1 x3\n400 - -\nwheel +1\n400 - - x2\n",
                         {"--screen", "640x480", "--frames", "frames", "--every", "2"});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors);
    EXPECT_EQ(field(r, 1, "timeDivisor"), "4");
    // moveCount fits the tick's time divided by timeDivisor with truncation: 400 / 4 = 100 here,
    // and 400 / 3 = 133 on the next row.
    EXPECT_EQ(field(r, 1, "moveCount"), "100");
    EXPECT_EQ(field(r, 2, "moveCount"), "133"); // divisor 3 after one step up
    EXPECT_EQ(field(r, 1, "p2x"), "520.0000");  // screen width - 120
    // With --every 2 over three ticks, only tick 2 writes a frame.
    EXPECT_EQ(QDir(files.path("frames")).entryList({"*.png"}), QStringList({"frame000002.png"}));
}

TEST_F(SimTest, SetupFailuresPrintTheMessageThenWhereAndWhy)
{
    // The message, then on the next line the file and the reason.
    const auto expect = [](const SimRun &r, const QString &message, const QString &where) {
        EXPECT_EQ(r.exitCode, 1);
        const QStringList lines = r.errors.trimmed().split('\n');
        ASSERT_EQ(lines.size(), 2) << r.errors.toStdString();
        EXPECT_EQ(lines[0].toStdString(), message.toStdString());
        EXPECT_EQ(lines[1].toStdString(), where.toStdString());
    };
    files.writePlayerImages("green.zki", Qt::green, {"gun"});
    expect(run("16 - -\n"), matchsetup::collectionFailed, "green.zki: Image 'gun' not found");

    // The player collection is rewritten without the extra argument, so it loads and the
    // environment's missing back image becomes the failure.
    files.writePlayerImages("green.zki", Qt::green);
    files.writeEnvironment("source=arena.zki\nsound=arena.zks\nback=nothing\n");
    expect(run("16 - -\n"), matchsetup::environmentFailed, "arena.env: Image 'nothing' not found");

    // A missing or unreadable environment is the environment's failure, not the collections'.
    QDir().mkpath(files.path("folder.env"));
    expect(run("16 - -\n", {"--env", "missing.env"}), matchsetup::environmentFailed,
           "missing.env: súbor neexistuje");
    expect(run("16 - -\n", {"--env", "folder.env"}), matchsetup::environmentFailed,
           "folder.env: nie je to súbor");
    files.writeEnvironment("source=nowhere.zki\nsound=arena.zks\n");
    expect(run("16 - -\n"), matchsetup::environmentFailed,
           "arena.env: Cannot read collection 'nowhere.zki': the file cannot be opened");

    // --env overrides the settings file's environment.
    files.writeEnvironment("source=arena.zki\nsound=arena.zks\n");
    // Once arena.env is renamed, the run can only succeed by loading other.env in place of the
    // environment named in the settings.
    QFile::rename(files.path("arena.env"), files.path("other.env"));
    const SimRun ok = run("16 - -\n", {"--env", "other.env"});
    EXPECT_EQ(ok.exitCode, 0) << qPrintable(ok.errors);
}

TEST_F(SimTest, ScriptErrorsNameTheLine)
{
    const struct
    {
        QByteArray script;
        const char *says;
    } cases[] = {
        {"16 - -\n16 X -\n", "line 2"}, {"sixteen - -\n", "line 1"}, {"16 - - x0\n", "line 1"},
        {"16 -\n", "line 1"},           {"wheel 2\n", "line 1"},     {"-5 - -\n", "line 1"},
    };
    for (const auto &c : cases) {
        const SimRun r = run(c.script);
        EXPECT_EQ(r.exitCode, 2) << c.script.constData();
        EXPECT_TRUE(r.errors.contains(QLatin1String(c.says))) << qPrintable(r.errors);
    }
    // An unknown option also exits with 2, even with an empty script.
    EXPECT_EQ(run("", {"--bogus", "1"}).exitCode, 2);
}

TEST_F(SimTest, MatchEndsAtTheTickAfterADeath)
{
    Settings s = files.settings();
    // Player 1 carries three Strela. The script holds key 1 for player 1 through up to 5000 ticks
    // of 16 after the first tick.
    s.players[0].weapons = {"Strela", "Strela", "Strela"};
    writeSettings(s);
    const SimRun r = run("3200 - -\n16 1 - x5000\n");
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors);
    const int last = r.trace.size() - 1;
    // If every scripted tick ran, the trace would hold the header plus 5001 ticks, so last would
    // be 5001. Anything less means the run stopped early.
    ASSERT_LT(last, 5001) << "player 2 never died";
    // The death tick completes and plays the sounds; the next tick ends the match and the run.
    EXPECT_EQ(field(r, last - 1, "matchOver"), "1");
    EXPECT_LE(field(r, last - 1, "p2life").toInt(), 0);
    EXPECT_TRUE(field(r, last - 1, "sounds").contains("WaveList2:dead"));
    // Row 2 is the first tick with the fire key held.
    EXPECT_TRUE(field(r, 2, "sounds").startsWith("WaveList1:fire"));
    // The tick after the death has no sprites left, and the player fields are empty.
    EXPECT_EQ(field(r, last, "sprites"), "0");
    EXPECT_EQ(field(r, last, "p1x"), "");
}
