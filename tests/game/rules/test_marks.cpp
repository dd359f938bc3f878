// Marks: fading, sinking, spinning, drifting, and being pushed.

#include "game/rules/sprites/tdorazacka.h"
#include "game/rules/sprites/tghost.h"
#include "game/rules/sprites/tstrela.h"
#include "tests/game/rules/test_player_fixture.h"

using fixture::World;

namespace {

// Builds a mark with a square picture of the given side, lifetime and fall, placed at (100, 100).
// The collision tests then put 5 x 5 sprites at (98, 98) so that they overlap it.
Tbod *mark(World &w, int lifetime, int fall, int size = 6)
{
    Tbod *m = makeMark(w.game, fixture::picture("m", size, size), lifetime, fall);
    m->setX(100);
    m->setY(100);
    return m;
}

} // namespace

// Each onMove(1) adds one to age. The cases fit alpha = round(256 - 256 * age / lifetime): age 50
// of 100 gives 128, and 99 gives 256 - 253.44, which rounds to 3. The mark dies only once age
// passes lifetime, so age 100 still lives with alpha 0 and age 101 is dead at -3. A zero lifetime
// ends the mark after one move.
TEST(Mark, FadesOverItsLifetimeAndEndsWhenAgePassesIt)
{
    struct Case
    {
        int lifetime, moves;
        int alpha;
        bool dead;
    } cases[] = {
        {100, 50, 128, false}, {100, 99, 3, false},    {100, 100, 0, false},
        {100, 101, -3, true},  {300, 100, 171, false}, // 256 - 85.33
        {0, 1, 0, true}, // no lifetime: gone at once, no division by zero
    };
    for (const Case &c : cases) {
        World w;
        Tbod *m = mark(w, c.lifetime, 0);
        for (int i = 0; i < c.moves; ++i)
            m->onMove(1);
        EXPECT_EQ(m->age, c.moves);
        EXPECT_EQ(m->alpha, c.alpha) << c.lifetime << " " << c.moves;
        EXPECT_EQ(m->dead(), c.dead) << c.lifetime << " " << c.moves;
    }
}

// A mark with no spin, drift or fall stays at (100, 100). A fall of 10 over a move count of 25
// sinks it 2.5 pixels. In the third case one call moves x by the whole vx of 2 and turns the angle
// by the whole spinRate of 3, although the move count is 10. A one-pixel mark never turns.
TEST(Mark, SinksDriftsAndSpins)
{
    struct Case
    {
        int fall, spin, size, mc;
        double vx, vy;
        double x, y;
        int angle;
    } cases[] = {
        {10, 0, 6, 25, 0, 0, 100, 102.5, 0},
        {0, 0, 6, 25, 0, 0, 100, 100, 0},
        {20, 3, 6, 10, 2, -1, 102, 99.5, 3},
        {0, 5, 1, 10, 0, 0, 100, 100, 0},
    };
    for (const Case &c : cases) {
        World w;
        Tbod *m = mark(w, 1000, c.fall, c.size);
        m->spinRate = c.spin;
        m->vx = c.vx;
        m->vy = c.vy;
        m->onMove(c.mc);
        EXPECT_DOUBLE_EQ(m->x(), c.x);
        EXPECT_DOUBLE_EQ(m->y(), c.y);
        EXPECT_EQ(m->angle, c.angle);
    }
}

// Turning is blocked while either side is one pixel, here width 1 with height 5. Once both sides
// are 5, one move turns the mark by spinRate.
TEST(Mark, OnePixelWideOrHighNeverTurns)
{
    World w;
    Tbod *m = mark(w, 1000, 0);
    m->spinRate = 4;
    m->setWidth(1);
    m->setHeight(5);
    m->onMove(1);
    EXPECT_EQ(m->angle, 0);
    m->setWidth(5);
    m->onMove(1);
    EXPECT_EQ(m->angle, 4);
}

// A touching shot or finisher replaces the mark's velocity with twice its own: 7, -3 gives 14, -6,
// and 0.5, 2 gives 1, 4. A touching ghost sets it to zero. Each pusher is killed and purged before
// the next one is made, so only one sprite touches the mark at a time.
TEST(Mark, ShotsAndFinishersPushItGhostsStopIt)
{
    World w;
    Tbod *m = mark(w, 1000, 0);
    m->vx = 1;
    m->vy = 1;

    auto *shot = w.game.engine.create<Tstrela>();
    shot->setX(98);
    shot->setY(98);
    shot->setSize(5, 5);
    shot->vx = 7;
    shot->vy = -3;
    m->collide();
    EXPECT_EQ(m->vx, 14);
    EXPECT_EQ(m->vy, -6);
    shot->kill(); // killed sprites are still found until the purge
    w.game.engine.purge();

    auto *finisher = w.game.engine.create<Tdorazacka>(w.game);
    finisher->setX(98);
    finisher->setY(98);
    finisher->setSize(5, 5);
    finisher->vx = 0.5;
    finisher->vy = 2;
    m->collide();
    EXPECT_EQ(m->vx, 1);
    EXPECT_EQ(m->vy, 4);

    auto *ghost = w.game.engine.create<Tghost>();
    ghost->setX(98);
    ghost->setY(98);
    ghost->setSize(5, 5);
    finisher->kill();
    w.game.engine.purge();
    m->collide();
    EXPECT_EQ(m->vx, 0);
    EXPECT_EQ(m->vy, 0);
}

// The player overlaps the mark but has vx 5, and the mark keeps its vx of 1.
TEST(Mark, PlayersDoNotPushIt)
{
    World w;
    Tbod *m = mark(w, 1000, 0);
    Tplayer *p = w.player(90, 90);
    p->vx = 5;
    m->vx = 1;
    m->collide();
    EXPECT_EQ(m->vx, 1);
}
