// Snapshots of a match: restored, the match goes on exactly as it did from the moment copied,
// however often it is restored, with every kind of sprite a duel makes (flames, ghosts, mines,
// axes, pulses, finishers, cursors, turrets' shots, marks) and the computer players' own state.
#include "game/rules/replay/statehash.h"
#include "game/rules/session.h"
#include "game/rules/sprites/tplayer.h"
#include "tests/game/rules/test_match_fixture.h"

#include <QDir>

using namespace matchfixture;

namespace {

// A duel of two computer players on the tower arena, whose turrets fire too.
class SnapshotTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QDir::setCurrent(QStringLiteral(ZK3_PROGRAM_DIR));
        Settings s = firstRunSettings(QStringLiteral(ZK3_PROGRAM_DIR "/"));
        s.env = QStringLiteral("veza.env");
        s.players[0].weapons = {"Plamen", "Duch", "Mina"};
        s.players[1].weapons = {"Sekera", "Pulz", "Gulomet"};
        // Easy ones, whose duels last long enough to copy the match often.
        for (PlayerSettings &p : s.players)
            p.computer = 1;
        s.options.dor = s.options.cur = s.options.bul = s.options.krv = s.options.fly = true;
        MatchFolder::loadPlayers(gs, s);
        gs.rng.seed(11);
        ASSERT_TRUE(setupMatch(gs, s, host));
        session = std::make_unique<MatchSession>(gs, host);
        session->letComputersPlay(s);
    }
    void TearDown() override { QDir::setCurrent(previous); }

    static TickInput inputOf(int i)
    {
        TickInput input;
        input.lagCount = 16 + i % 3;
        input.drawable = true;
        if (i % 97 == 5)
            input.wheel = {-1};
        if (i % 97 == 40)
            input.wheel = {1};
        return input;
    }

    // Runs n ticks again from here, as a rollback does; the state hash after each.
    std::vector<std::uint64_t> run(int n, int from = 0)
    {
        std::vector<std::uint64_t> hashes;
        for (int i = from; i < from + n; ++i) {
            if (session->rerun(inputOf(i)).outcome == StepResult::Outcome::ending)
                break;
            hashes.push_back(matchStateHash(gs));
        }
        return hashes;
    }

    QString previous = QDir::currentPath();
    GameState gs;
    RecordingHost host;
    std::unique_ptr<MatchSession> session;
};

} // namespace

TEST_F(SnapshotTest, ARestoredMatchGoesOnExactlyAsBefore)
{
    int sprites = 0, now = 0;
    for (const int from : {0, 60, 120, 180}) {
        run(from - now);
        now = from;
        ASSERT_FALSE(gs.matchOver) << "the duel ended before tick " << from;
        const SessionSnapshot saved = session->snapshot();
        const std::uint64_t at = matchStateHash(gs);
        const std::vector<std::uint64_t> first = run(60);
        for (int again = 0; again < 2; ++again) {
            session->restore(saved);
            EXPECT_EQ(matchStateHash(gs), at) << from;
            EXPECT_EQ(run(60), first) << "from tick " << from << ", restore " << again + 1;
        }
        now += int(first.size());
        sprites = std::max(sprites, saved.match.world->spriteCount());
    }
    EXPECT_GT(sprites, 40); // shots, marks and objects were copied, not only the players
}

// A flame counts in its owner's flames in flight while it lives; a copy of it, or a flame thrown
// away by a restore, does not give its count back.
TEST_F(SnapshotTest, CopiesAndDiscardedSpritesLeaveTheWorldAlone)
{
    int flames = 0;
    for (int i = 0; i < 2000 && flames == 0; ++i) {
        run(1);
        flames = gs.player1->flamesInFlight;
    }
    ASSERT_GT(flames, 0);
    {
        const SessionSnapshot saved = session->snapshot();
        EXPECT_EQ(gs.player1->flamesInFlight, flames);
        run(5);
        session->restore(saved);
        EXPECT_EQ(gs.player1->flamesInFlight, flames);
    }
    EXPECT_EQ(gs.player1->flamesInFlight, flames); // the snapshot's copies went quietly
}

// At every tick of a whole duel of computer players: a snapshot, k ticks, the snapshot restored
// and the same k ticks again (k from 1 to 8) give the same state hashes, and the match then goes
// on from the restored snapshot as if nothing had happened.
TEST_F(SnapshotTest, EveryTickRunsAgainAlikeFromItsSnapshot)
{
    std::mt19937 pick(7);
    std::vector<std::uint64_t> played;
    int tick = 0;
    for (; tick < 1500 && !gs.matchOver; ++tick) {
        const int k = int(pick() % 8) + 1;
        const SessionSnapshot saved = session->snapshot();
        const std::vector<std::uint64_t> first = run(k, tick);
        session->restore(saved);
        ASSERT_EQ(run(k, tick), first) << "tick " << tick << ", k " << k;
        session->restore(saved);
        run(1, tick);
        played.push_back(matchStateHash(gs));
    }
    // The same duel without any of it, from a fresh start.
    static_cast<MatchValues &>(gs) = MatchValues();
    SetUp();
    for (int i = 0; i < tick; ++i) {
        run(1, i);
        ASSERT_EQ(matchStateHash(gs), played[std::size_t(i)]) << "tick " << i;
    }
}
