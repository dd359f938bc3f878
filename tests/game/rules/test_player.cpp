// The player's move and collision response.

#include "game/rules/sprites/tstaticsprite.h"
#include "game/rules/weapons.h"
#include "platform/core/units.h"
#include "tests/game/rules/test_player_fixture.h"

#include <cmath>

using zk3::Tstaticsprite;

using fixture::World;

namespace {

// Makes a square static object at (x, y). water, supported and hurt keep the constructor's values
// unless a test sets them. Left as made, an object hurts by one and plays "fall" on each move of
// contact.
Tstaticsprite *object(World &w, double x, double y, int size = 100)
{
    auto *o = w.game.engine.create<Tstaticsprite>(w.game);
    o->setX(x);
    o->setY(y);
    o->setWidth(size);
    o->setHeight(size);
    return o;
}

} // namespace

// The flight trail is on. Five moves of 10 raise mana from 97 to the cap of 100, add 50 to clock
// and leave one mark per move. Each mark lies inside the player's width and has lifetime 500, fall
// 20 and width 4. lastMoveCount records the latest move count.
TEST(PlayerMove, StandingStillRegeneratesManaAndLeavesOneTrailMarkPerMove)
{
    World w;
    w.game.fly = true;
    Tplayer *p = w.player();
    p->mana = 97;
    for (int i = 0; i < 5; ++i)
        p->onMove(10);
    EXPECT_EQ(p->vx, 0);
    EXPECT_EQ(p->vy, 0);
    EXPECT_EQ(p->mana, 100); // capped at stats.mana
    EXPECT_EQ(w.count<Tbod>(), 5);
    EXPECT_EQ(p->clock, 50);
    EXPECT_EQ(w.game.lastMoveCount, 10);
    for (TSprite *s : w.game.engine.sprites())
        if (auto *mark = dynamic_cast<Tbod *>(s)) {
            EXPECT_GE(mark->x(), p->x());
            EXPECT_LT(mark->x(), p->x() + p->width());
            EXPECT_EQ(mark->lifetime, 500);
            EXPECT_EQ(mark->fall, 20);
            EXPECT_EQ(mark->width(), 4);
        }
}

// After onMove(5) the clock is 5 and there is no mark. One more millisecond makes 6, and the first
// mark appears.
TEST(PlayerMove, NoTrailBeforeFiveMillisecondsOfClock)
{
    World w;
    w.game.fly = true;
    Tplayer *p = w.player();
    p->onMove(5);
    EXPECT_EQ(w.count<Tbod>(), 0);
    p->onMove(1);
    EXPECT_EQ(w.count<Tbod>(), 1);
}

// With Up held, each move adds thrust * speed * moveCount / 15 to vx and then damps by 0.95. The
// default speed of 1 is what gives 10/15 on the first move. Thrust then decays to 0.9, but holding
// Up restores the full push each move. The fixed point v = (v + 10/15) * 0.95 is v = 0.95 *
// (10/15) / 0.05 = 19 * 10 / 15, about 12.67.
TEST(PlayerMove, SteadyThrustSettlesNearNineteenFifteenthsOfSpeedTimesMoveCount)
{
    World w;
    Tplayer *p = w.player();
    w.keys.set(KeyState::Up, true);
    p->onMove(10);
    // First move: thrust 1.0 gives 10/15 pixels per move, then damping 0.95.
    EXPECT_NEAR(p->vx, 10.0 / 15 * 0.95, 1e-9);
    EXPECT_NEAR(p->thrust, 0.9, 1e-12);
    for (int i = 0; i < 300; ++i)
        p->onMove(10);
    EXPECT_NEAR(p->vx, 19.0 * 10 / 15, 0.01); // 12.67
    EXPECT_NEAR(p->vy, 0, 1e-9);
}

// Down sets thrust to -1/3 and takes precedence over Up. With speed 3 and move count 15 the push
// is -1/3 * 3 * 15 / 15 = -1, which is -0.95 after damping.
TEST(PlayerMove, DownGivesAThirdReverseAndWinsOverUp)
{
    World w;
    Tplayer *p = w.player();
    p->stats.speed = 3.0;
    w.keys.set(KeyState::Up, true);
    w.keys.set(KeyState::Down, true);
    p->onMove(15);
    EXPECT_NEAR(p->vx, -1.0 * 0.95, 1e-9);
}

// The angle changes by moveCount / 5 in integer division: 4 gives 0, 9 gives 1, 12 gives 2 and 100
// gives 20. Left is negative, right is positive, and both together cancel.
TEST(PlayerMove, TurningByMoveCountDivFive)
{
    struct Case
    {
        int mc;
        bool left, right;
        int angle;
    } cases[] = {
        {4, true, false, 0},  {4, false, true, 0}, {5, true, false, -1},    {9, false, true, 1},
        {12, false, true, 2}, {10, true, true, 0}, {100, true, false, -20},
    };
    for (const Case &c : cases) {
        World w;
        Tplayer *p = w.player();
        w.keys.set(KeyState::Left, c.left);
        w.keys.set(KeyState::Right, c.right);
        p->onMove(c.mc);
        EXPECT_EQ(p->angle, c.angle) << "mc " << c.mc;
    }
}

// lowPower counts down by the move count, so 5000 becomes 4995. While it runs, Up adds no thrust.
// The existing thrust still pushes and decays by 0.9 per move, and mana falls by 3 per move until
// it settles at 1.
TEST(PlayerMove, LowPowerIgnoresThrustKeysAndSettlesManaAtOne)
{
    World w;
    Tplayer *p = w.player();
    p->lowPower = 5000;
    p->thrust = 1.0; // the thrust already given still decays and pushes
    w.keys.set(KeyState::Up, true);
    p->onMove(10);
    EXPECT_EQ(p->mana, 97);
    EXPECT_EQ(p->lowPower, 4995);
    EXPECT_NEAR(p->thrust, 0.9, 1e-12);
    EXPECT_GT(p->vx, 0);
    for (int i = 0; i < 100; ++i)
        p->onMove(10);
    EXPECT_EQ(p->mana, 1);
    EXPECT_LT(p->thrust, 1e-3);
}

// castTime 500 minus a move of 400 leaves 100, so the telo2 body stays. A move of 5000 overshoots,
// yet the timer still ends at -1 and the body returns to telo0. The gun's reloadTime of 1000
// likewise ends at -1 in that move and refills ammo to 100.
TEST(PlayerMove, CountdownsThatOvershootStillEndInThatMove)
{
    World w;
    Tplayer *p = w.player();
    p->showBody("telo2");
    p->castTime = 500;
    p->weapons[1] = weapon::gun;
    p->reloadTime = 1000;
    p->onMove(400);
    EXPECT_EQ(p->castTime, 100);
    EXPECT_EQ(p->image->name(), "telo2");
    EXPECT_EQ(p->ammo, 0);
    p->onMove(5000);
    EXPECT_EQ(p->castTime, -1);
    EXPECT_EQ(p->image->name(), "telo0");
    EXPECT_EQ(p->ammo, 100);
    EXPECT_EQ(p->reloadTime, -1);
}

// images must be set before the move, because ending the zero cast timer shows "telo0" from that
// list.
TEST(PlayerMove, ConstructorStartsCastTimerAtZeroSoTheFirstMoveIdlesIt)
{
    World w;
    Tplayer *p = w.game.engine.create<Tplayer>(w.game);
    EXPECT_TRUE(p->collides);
    EXPECT_EQ(p->mana, 100);
    EXPECT_EQ(p->life, 100);
    EXPECT_EQ(p->hurtTime, 101);
    EXPECT_EQ(p->reloadTime, -1);
    EXPECT_EQ(p->castTime, 0);
    p->images = &w.game.pllist1;
    p->onMove(0);
    EXPECT_EQ(p->castTime, -1);
    EXPECT_EQ(p->image->name(), "telo0");
}

// With krv on and a move count of 0, hurtTime still rises by one per move. It brings back telo0 on
// reaching 100 and stops at 101. It leaves one blood mark for each of the 100 values 1 to 100.
TEST(PlayerMove, HurtCounterBleedsForHundredMovesAndRestoresBody)
{
    World w;
    w.game.krv = true;
    Tplayer *p = w.player();
    p->showBody("telo1");
    p->castTime = -1; // idle, so only the hurt counter restores the body
    p->hurtTime = 0;
    for (int i = 0; i < 99; ++i)
        p->onMove(0);
    EXPECT_EQ(p->image->name(), "telo1");
    p->onMove(0);
    EXPECT_EQ(p->hurtTime, 100);
    EXPECT_EQ(p->image->name(), "telo0");
    p->onMove(0);
    p->onMove(0);
    EXPECT_EQ(p->hurtTime, 101);
    EXPECT_EQ(w.count<Tbod>(), 100); // one per move while hurtTime counts 1 .. 100
}

// Holding Button1 with slide in slot 0 damps vx by 0.999 per move instead of 0.95. It also leaves
// thrust untouched and stops mana from regenerating. The slide sound starts once across two moves,
// and releasing the button stops it and gives back 1 mana.
TEST(PlayerMove, SlideGlidesWithoutThrustOrManaAndStartsItsSoundOnce)
{
    World w;
    Tplayer *p = w.player();
    p->weapons[0] = weapon::slide;
    p->vx = 10;
    p->thrust = 1;
    p->mana = 50;
    w.keys.set(KeyState::Button1, true);
    p->onMove(10);
    p->onMove(10);
    EXPECT_NEAR(p->vx, 10 * 0.999 * 0.999, 1e-9);
    EXPECT_EQ(p->thrust, 1);
    EXPECT_EQ(p->mana, 50);
    EXPECT_TRUE(p->slideSoundOn);
    EXPECT_EQ(w.played, QStringList{"WaveList1:slide"});
    w.keys.set(KeyState::Button1, false);
    p->onMove(10);
    EXPECT_FALSE(p->slideSoundOn);
    EXPECT_EQ(p->mana, 51);
}

// The flame sound starts once while flames are in flight and stops when none remain.
TEST(PlayerMove, FlameSoundFollowsFlamesInFlight)
{
    World w;
    Tplayer *p = w.player();
    p->flamesInFlight = 2;
    p->onMove(10);
    p->onMove(10);
    EXPECT_TRUE(p->flameSoundOn);
    EXPECT_EQ(w.played, QStringList{"WaveList1:flame"});
    p->flamesInFlight = 0;
    p->onMove(10);
    EXPECT_FALSE(p->flameSoundOn);
}

// On entering the pool, the push of 10/15 is added and then damped by 0.7, and thrust is cut to
// 0.7. The entry leaves 41 splash marks of lifetime 500, each moving at speed 10. Two of them have
// the angles checked below. While the player is inside, no trail mark appears. Leaving gives
// another 41 splash marks plus one trail mark, and a second sound.
TEST(PlayerCollision, EnteringAndLeavingWaterSplashes)
{
    World w;
    w.game.fly = true;
    Tplayer *p = w.player(300, 300);
    Tstaticsprite *pool = object(w, 280, 280);
    pool->water = true;
    pool->hurt = 0;
    p->vx = 10;
    p->thrust = 1;
    p->clock = 100;
    p->onMove(10);
    EXPECT_TRUE(p->inWater);
    EXPECT_EQ(w.count<Tbod>(), 41); // splash only: no trail in water
    EXPECT_EQ(w.played, QStringList{"WaveList1:water"});
    EXPECT_NEAR(p->vx, (10 + 10.0 / 15) * 0.7, 1e-9);
    EXPECT_NEAR(p->thrust, 0.7, 1e-12);
    int angles = 0;
    for (TSprite *s : w.game.engine.sprites())
        if (auto *m = dynamic_cast<Tbod *>(s)) {
            EXPECT_EQ(m->image->name(), "splash");
            EXPECT_EQ(m->lifetime, 500);
            EXPECT_NEAR(std::hypot(m->vx, m->vy), 10, 1e-9);
            angles += m->angle == degreesToUnits(175) || m->angle == degreesToUnits(375);
        }
    EXPECT_EQ(angles, 2);
    p->onMove(10); // still in water: nothing new
    EXPECT_EQ(w.count<Tbod>(), 41);
    p->setX(600);
    p->onMove(10); // out again: splash and the trail returns
    EXPECT_EQ(w.count<Tbod>(), 41 + 41 + 1);
    EXPECT_EQ(w.played.size(), 2);
}

// The player has velocity 10, -4. A supported solid reverses both components at 1.5 times: -15, 6.
// An unsupported object keeps vx and sets vy to (-4 + lastMoveCount / 10) * 1.5 = (-4 + 2) * 1.5 =
// -3. Harmful water leaves the velocity alone. The life lost equals hurt, and "hit" plays only
// when life is lost.
TEST(PlayerCollision, ObjectsBounceDragAndHurt)
{
    struct Case
    {
        const char *what;
        bool water, supported;
        int hurt;
        double vx, vy; // after the collision test (the move then damps by 0.95 out of water)
        int lifeLost;
        bool fallSound;
    } cases[] = {
        {"resting solid", false, true, 1, -15, 6, 1, true},
        {"solid without harm", false, true, 0, -15, 6, 0, true},
        {"falling crate", false, false, 1, 10, (-4 + 20 / 10.0) * 1.5, 1, true},
        {"harmful water", true, true, 5, 10, -4, 5, false},
    };
    for (const Case &c : cases) {
        World w;
        Tplayer *p = w.player(300, 300);
        Tstaticsprite *o = object(w, 290, 290);
        o->water = c.water;
        o->supported = c.supported;
        o->hurt = c.hurt;
        p->vx = 10;
        p->vy = -4;
        // collide() reads the previous move count from the game state, so it is set before the
        // call.
        w.game.lastMoveCount = 20; // the previous player move's
        p->collide();
        EXPECT_NEAR(p->vx, c.vx, 1e-9) << c.what;
        EXPECT_NEAR(p->vy, c.vy, 1e-9) << c.what;
        EXPECT_EQ(p->life, 100 - c.lifeLost) << c.what;
        EXPECT_EQ(w.played.contains("WaveList1:fall"), c.fallSound) << c.what;
        EXPECT_EQ(w.played.contains("WaveList1:hit"), c.lifeLost > 0) << c.what;
    }
}

// An untouched object stays in contact for all three moves, costing 1 life and one "fall" each
// move.
TEST(PlayerCollision, ResidentObjectHitsOnEveryMoveOfContact)
{
    World w;
    Tplayer *p = w.player(300, 300);
    object(w, 290, 290);
    for (int i = 0; i < 3; ++i)
        p->onMove(10);
    EXPECT_EQ(p->life, 97);
    EXPECT_EQ(w.played.count("WaveList1:fall"), 3);
}

// The velocities change only when plc is on and player 1 runs collide(). In the other two cases
// they stay at 6 and -4. In the changing case player 2 ends at 1.5 * 6 = 9.
TEST(PlayerCollision, PlayersExchangeVelocitiesOnlyInPlayerOnesTest)
{
    struct Case
    {
        bool plc;
        bool player1Moves; // else player 2 runs its test
        double v1, v2;
    } cases[] = {
        {true, true, -6, 9},
        {true, false, 6, -4},
        {false, true, 6, -4},
    };
    for (const Case &c : cases) {
        World w;
        w.game.plc = c.plc;
        Tplayer *a = w.player(300, 300);
        Tplayer *b = w.player(320, 310, &w.game.pllist2, &w.game.WaveList2);
        w.game.player1 = a;
        w.game.player2 = b;
        a->vx = 6;
        b->vx = -4;
        (c.player1Moves ? a : b)->collide();
        EXPECT_DOUBLE_EQ(a->vx, c.v1) << c.plc << c.player1Moves;
        EXPECT_DOUBLE_EQ(b->vx, c.v2) << c.plc << c.player1Moves;
    }
}

// The decoy is a Tplayer that is not player2. Player 1 still takes 1.5 times its velocity: 1.5 * 2
// = 3.
TEST(PlayerCollision, PlayerOneExchangesWithADecoyToo)
{
    World w;
    Tplayer *a = w.player(300, 300);
    Tplayer *decoy = w.game.engine.create<Tplayer>(w.game);
    decoy->setX(310);
    decoy->setY(300);
    decoy->setSize(10, 10);
    w.game.player1 = a;
    decoy->vy = 2;
    a->collide();
    EXPECT_DOUBLE_EQ(a->vy, 3);
}
