// The computer player on the arenas the program ships: it only ever hands over keys, the same
// seed gives the same keys, a match played again from those keys alone is the same match, and
// through zk3-sim it records, replays and wins.
#include "game/rules/ai/autopilot.h"
#include "game/rules/replay/playback.h"
#include "game/rules/replay/recorder.h"
#include "game/rules/replay/statehash.h"
#include "game/rules/session.h"
#include "game/rules/weapons.h"
#include "tests/game/rules/test_match_fixture.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace matchfixture;

namespace {

using Keys = std::array<KeyStates, 2>;

struct Played
{
    std::vector<Keys> keys;            // what each tick's step received
    std::vector<std::uint64_t> hashes; // the state after each tick
    int thinkingWrites = 0;            // ticks on which asking the computer changed the match
    bool ended = false;
};

KeyStates allKeys()
{
    KeyStates k;
    for (int i = 0; i < 7; ++i)
        k.set(KeyState(i), true);
    return k;
}

class ComputerTest : public testing::Test
{
protected:
    // The arenas name their collections relative to the working folder, as in the game.
    void SetUp() override
    {
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(QStringLiteral(ZK3_PROGRAM_DIR)));
    }
    void TearDown() override { QDir::setCurrent(previous); }

    static Settings settings(const char *env, int computer1, int computer2,
                             const std::array<QString, 3> &weapons1,
                             const std::array<QString, 3> &weapons2)
    {
        Settings s = firstRunSettings(QStringLiteral(ZK3_PROGRAM_DIR "/"));
        s.env = QStringLiteral(ZK3_PROGRAM_DIR "/") + QLatin1String(env);
        s.players[0].computer = computer1;
        s.players[1].computer = computer2;
        s.players[0].weapons = weapons1;
        s.players[1].weapons = weapons2;
        return s;
    }

    // Plays up to `ticks` ticks of 16 ms. Without `replayed` the keyboard holds every key of
    // both players and the computer players replace theirs; with it, each tick gets those keys.
    static Played play(const Settings &s, unsigned seed, int ticks,
                       const std::vector<Keys> *replayed = nullptr)
    {
        Played p;
        GameState gs;
        gs.rng.seed(seed);
        MatchFolder::loadPlayers(gs, s);
        RecordingHost host;
        EXPECT_TRUE(setupMatch(gs, s, host)) << qPrintable(host.messages.join('\n'));
        // The computers are asked here, so that what their thinking touches can be seen; the
        // session then takes the keys as given.
        std::array<std::unique_ptr<Controller>, 2> computers;
        for (int i = 0; i < 2; ++i)
            if (s.players[std::size_t(i)].computer != 0)
                computers[std::size_t(i)] = computerController(
                    gs, i, strength::fromNumber(s.players[std::size_t(i)].computer));
        MatchSession session(gs, host);
        for (int t = 0; t < ticks; ++t) {
            TickInput input;
            input.lagCount = 16;
            input.drawable = host.readyToDraw();
            if (replayed) {
                input.keys = (*replayed)[std::size_t(t)];
            } else {
                input.keys = {allKeys(), allKeys()};
                const std::uint64_t before = matchStateHash(gs);
                const std::mt19937 rng = gs.rng;
                for (int i = 0; i < 2; ++i)
                    if (computers[std::size_t(i)])
                        computers[std::size_t(i)]->decide(gs, input, i);
                p.thinkingWrites += matchStateHash(gs) != before || gs.rng != rng;
            }
            p.keys.push_back(input.keys);
            const StepResult r = session.advance(input, false);
            p.hashes.push_back(matchStateHash(gs));
            if (r.outcome == StepResult::Outcome::ending) {
                p.ended = true;
                break;
            }
            if (replayed && std::size_t(t) + 1 == replayed->size())
                break;
        }
        return p;
    }

    QString previous;
};

struct Case
{
    const char *env;
    int computer1, computer2;
    std::array<QString, 3> weapons1, weapons2;
};

const Case cases[] = {
    {"zem.env", 3, 1, {"Gulomet", "Pulz", "Štít"}, {"Sekera", "Mina", "Ozdravovanie"}},
    {"veza.env", 2, 3, {"Strela", "Duch", "Plamen"}, {"Gulomet", "Štít", "Pulz"}},
    {"zem.env", 3, 0, {"Slide", "Mina", "Štít"}, {"Pulz", "Strela", "Štít"}},
};

} // namespace

// Asking a computer player leaves the match exactly as it was (sprites, time, the match's
// generator), the keyboard never reaches a player the computer steers, and a match played from
// the keys it pressed, with nobody thinking, takes the same course tick for tick: what the
// computer does to a match, it does through its keys.
TEST_F(ComputerTest, ItsKeysAreAllItGivesTheMatch)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.env);
        Settings s = settings(c.env, c.computer1, c.computer2, c.weapons1, c.weapons2);
        for (auto &w : s.players)
            for (QString &name : w.weapons)
                ASSERT_TRUE(offeredWeaponNames().contains(name)) << qPrintable(name);
        const Played played = play(s, 11, 4000);
        EXPECT_EQ(played.thinkingWrites, 0);
        ASSERT_GT(played.keys.size(), 60u);
        // It does play: it thrusts and fires.
        int thrusts = 0, shots = 0;
        for (const Keys &k : played.keys) {
            thrusts += k[0].held(KeyState::Up);
            shots += k[0].held(KeyState::Button1) || k[0].held(KeyState::Button2) ||
                     k[0].held(KeyState::Button3);
        }
        EXPECT_GT(thrusts, 5);
        EXPECT_GT(shots, 0);
        // A person's keys (player 2 in the last case) come from the keyboard unchanged.
        if (c.computer2 == 0) {
            EXPECT_EQ(played.keys.front()[1], allKeys());
        }

        // The replay names the players as the match did and asks no computer.
        Settings replay = s;
        for (PlayerSettings &p : replay.players) {
            p.name = matchName(p);
            p.computer = 0;
        }
        const Played again = play(replay, 11, 4000, &played.keys);
        EXPECT_EQ(again.hashes, played.hashes);
        EXPECT_EQ(again.ended, played.ended);
    }
}

// Same seed, same keys; the computer's own draws come from a generator seeded from the match's.
TEST_F(ComputerTest, SameSeedSameKeys)
{
    const Case &c = cases[1];
    const Settings s = settings(c.env, c.computer1, c.computer2, c.weapons1, c.weapons2);
    const Played first = play(s, 5, 1500), second = play(s, 5, 1500);
    EXPECT_EQ(first.keys, second.keys);
    EXPECT_EQ(first.hashes, second.hashes);
}

TEST(ComputerNames, StrengthsAndTheNameShownInTheMatch)
{
    PlayerSettings p;
    p.name = QStringLiteral("Ďurko");
    const std::pair<int, const char *> table[] = {
        {0, "Ďurko"},           {1, "Počítač (Ľahký)"}, {2, "Počítač (Stredný)"},
        {3, "Počítač (Ťažký)"}, {4, "Ďurko"},           {-1, "Ďurko"},
    };
    for (const auto &[computer, name] : table) {
        p.computer = computer;
        EXPECT_EQ(matchName(p), QString::fromUtf8(name)) << computer;
    }
}

namespace {

struct SimRun
{
    int exitCode = -1;
    QString out, errors;
};

SimRun sim(const QStringList &args)
{
    QProcess p;
    p.setWorkingDirectory(QStringLiteral(ZK3_PROGRAM_DIR));
    p.start(QStringLiteral(ZK3_PROGRAM_DIR "/zk3-sim"), args);
    EXPECT_TRUE(p.waitForFinished(280000));
    SimRun r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.errors = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The figure `key`=N of a tournament's last line.
int figure(const QString &out, const QString &key)
{
    for (const QString &word : out.section(QStringLiteral("vysledok "), 1).split(' '))
        if (word.startsWith(key + QLatin1Char('=')))
            return word.section('=', 1).trimmed().toInt();
    ADD_FAILURE() << "no " << qPrintable(key) << " in " << qPrintable(out);
    return -1;
}

} // namespace

// zk3-sim with --ai1/--ai2: the computers' keys replace the script's (the script still gives the
// lags), the replay it records holds those keys, and playing the replay runs no computer yet
// passes every recorded state hash and writes the same trace.
TEST(ComputerSim, ScriptedMatchRecordsAndReplaysTheComputersKeys)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto path = [&dir](const char *name) { return dir.filePath(QLatin1String(name)); };
    writeBytes(path("idle.txt"), "16 - - x4000\n");
    writeBytes(path("busy.txt"), "16 UL123 DR123 x4000\n");
    // No settings file: the first-run files beside it, that is beside the program.
    const QString beside = QStringLiteral(ZK3_PROGRAM_DIR "/absent-computer-test.ini");
    ASSERT_FALSE(QFile::exists(beside));
    SimRun r = sim({"--settings", beside, "--script", path("idle.txt"), "--ai1", "3", "--ai2", "2",
                    "--seed", "21", "--trace", path("a.csv"), "--record", path("a.zkr")});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors);
    r = sim({"--settings", beside, "--script", path("busy.txt"), "--ai1", "3", "--ai2", "2",
             "--seed", "21", "--trace", path("b.csv")});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors);
    const QByteArray trace = readBytes(path("a.csv"));
    EXPECT_GT(trace.count('\n'), 100);
    EXPECT_EQ(readBytes(path("b.csv")), trace) << "the script's keys reached a computer's player";

    r = sim({"--replay", path("a.zkr"), "--trace", path("replayed.csv")});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors);
    EXPECT_EQ(readBytes(path("replayed.csv")), trace);

    // Only strengths steer a scripted player.
    r = sim({"--settings", beside, "--script", path("idle.txt"), "--ai1", "idle"});
    EXPECT_EQ(r.exitCode, 2);
    r = sim({"--replay", path("a.zkr"), "--ai2", "3"});
    EXPECT_EQ(r.exitCode, 2);
}

// A short tournament with a loose bound: the strongest computer beats a player who never
// presses a key on both arenas, well within the limit. The full tables are bench/tournament.sh's.
TEST(ComputerSim, StrongestBeatsAnIdlePlayer)
{
    for (const char *env : {"zem.env", "veza.env"}) {
        const SimRun r = sim({"--tournament", "10", "--ai1", "3", "--ai2", "idle", "--seed", "100",
                              "--env", QStringLiteral(ZK3_PROGRAM_DIR "/") + QLatin1String(env)});
        ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors);
        EXPECT_GE(figure(r.out, "A"), 8) << env << "\n" << qPrintable(r.out);
        EXPECT_EQ(figure(r.out, "B"), 0) << env << "\n" << qPrintable(r.out);
    }
}

// With nothing that hurts (healing, slide, shield) the computer can only push the foe into a
// turret's fire. Here the idle foe rests below a wall that stands between it and every spot of
// the turret's box: it is pushed out from under the wall first, then into the fire.
TEST(ComputerSim, PushesAFoeAroundAWallIntoATurretsFire)
{
    const SimRun r =
        sim({"--tournament", "1", "--ai1", "idle", "--ai2", "3", "--seed", "2", "--limit", "60",
             "--each", "--env", QStringLiteral(ZK3_PROGRAM_DIR "/zem.env")});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors);
    ASSERT_TRUE(r.out.contains(QStringLiteral("2: Ozdravovanie, Slide, Štít")))
        << qPrintable(r.out);
    EXPECT_EQ(figure(r.out, "B"), 1) << qPrintable(r.out);
}

namespace {

// Matches one after another in one state, as the window plays them, each recorded from the keys
// its steps took: the first player flies now and then, the second fires its first weapon (the
// axe of the first case) unless the computer plays it. A match the idle player does not lose
// lasts until the window closes it.
std::vector<Replay> recordMatches(const Settings &s, int matches, int ticksPerMatch)
{
    std::vector<Replay> replays;
    GameState gs;
    MatchFolder::loadPlayers(gs, s);
    RecordingHost host;
    for (int m = 0; m < matches; ++m) {
        ReplayRecorder recorder;
        recorder.begin(gs, s, 40 + unsigned(m));
        EXPECT_TRUE(setupMatch(gs, s, host));
        recorder.started(gs);
        MatchSession session(gs, host);
        session.letComputersPlay(s);
        session.addObserver(&recorder);
        // The last hash is of the state the match ended in, before the end clears it.
        StepWatcher finisher([&](const TickInput &, const StepResult &r, const GameState &) {
            if (r.outcome == StepResult::Outcome::ending)
                replays.push_back(recorder.finish(gs));
        });
        session.addObserver(&finisher);
        bool ended = false;
        for (int t = 0; t < ticksPerMatch && !ended; ++t) {
            TickInput input;
            input.lagCount = t == 0 ? 3200 : 15 + t % 3;
            input.drawable = host.readyToDraw();
            input.keys[0].set(KeyState::Up, t % 50 < 20);
            input.keys[1].set(KeyState::Button1, t % 40 < 10);
            ended = session.advance(input, false).outcome == StepResult::Outcome::ending;
        }
        if (!ended) {
            replays.push_back(recorder.finish(gs));
            session.end();
        }
    }
    return replays;
}

} // namespace

// The later matches of a window replay as well as the first: the state the replay checks names
// the sprites a sprite refers to (an axe's thrower) by what the match itself made, never by
// what the matches before it left in the sprite engine.
TEST_F(ComputerTest, ConsecutiveMatchesReplayFromTheirKeys)
{
    for (const int computer : {0, 3}) {
        SCOPED_TRACE(computer);
        const Case &c = cases[0];
        const Settings s = settings(c.env, 0, computer, c.weapons1, c.weapons2);
        const std::vector<Replay> replays = recordMatches(s, 3, 1500);
        ASSERT_EQ(replays.size(), 3u);
        for (std::size_t m = 0; m < replays.size(); ++m) {
            SCOPED_TRACE(m);
            const Replay &replay = replays[m];
            GameState gs;
            RecordingHost host;
            ReplayMatch match(replay);
            ASSERT_TRUE(match.setUp(gs, host, locateReplayFiles(replay)));
            std::optional<std::uint32_t> diverged = match.check(gs, 0);
            ReplayCursor cursor(replay);
            while (!diverged && !cursor.atEnd()) {
                const StepResult r = step(gs, cursor.take());
                diverged = match.check(gs, cursor.tickNumber());
                if (r.outcome == StepResult::Outcome::ending)
                    break;
            }
            EXPECT_FALSE(diverged)
                << "diverged at tick " << *diverged << " of " << replay.ticks.size();
        }
    }
}
