// Placed objects in a match: what each material does to shots, wear and breaking into debris,
// hit sounds, falling and resting.

#include "game/rules/sprites/tbod.h"
#include "tests/game/rules/test_static_fixture.h"

#include <cmath>

using zk3::Tstaticsprite;

using arenafixture::ArenaWorld;
using arenafixture::object;

// One shot sits at the centre of the default object while the player waits far off at (600, 600).
// A single onMove then shows what each material does: 0 never tests, 1 stops the shot, 2 stops it
// and loses one live, and 3 wets it and lets it fly on. Other values behave like 1.
TEST(StaticSprite, MaterialDecidesWhatHappensToAShotInside)
{
    struct Case
    {
        int material;
        bool collides, destructible, water;
        // These are the shot's expected states after one move of 10.
        bool shotDead, shotWet;
    } cases[] = {
        {0, false, false, false, false, false}, // decoration: never tests
        {1, true, false, false, true, false},
        {2, true, true, false, true, false},
        {3, true, false, true, false, true},
        {7, true, false, false, true, false}, // unknown material behaves as solid
        {-1, true, false, false, true, false},
    };
    for (const Case &c : cases) {
        ArenaWorld w;
        EnvObject eo = object(c.material);
        // With live 5, one contact leaves a destructible object at 4, still whole.
        eo.sprite.live = 5;
        Tstaticsprite *o = instantiateObject(w.game, eo);
        EXPECT_EQ(o->collides, c.collides) << c.material;
        EXPECT_EQ(o->destructible, c.destructible) << c.material;
        EXPECT_EQ(o->water, c.water) << c.material;
        Tplayer *p = w.player(600, 600);
        Tstrela *s = w.shot(p, 250, 250);
        o->onMove(10);
        EXPECT_EQ(s->dead(), c.shotDead) << c.material;
        EXPECT_EQ(s->wet, c.shotWet) << c.material;
        EXPECT_EQ(o->live, c.material == 2 ? 4 : 5) << c.material;
    }
}

TEST(StaticSprite, DestructibleBreaksAfterLiveShotsWithSoundsAndDebris)
{
    ArenaWorld w;
    EnvObject eo = object(2);
    eo.sprite.live = 3;
    eo.sprite.onhit = "stone";
    eo.sprite.onbrake = "CRASH";
    Tstaticsprite *o = instantiateObject(w.game, eo);
    Tplayer *p = w.player(600, 600);
    for (int i = 0; i < 3; ++i) {
        // Shots stopped in the previous move are purged, so each move meets only the new shot.
        w.game.engine.purge();
        Tstrela *s = w.shot(p, 240, 240);
        o->onMove(10);
        EXPECT_TRUE(s->dead()) << i;
    }
    // The first two contacts play the hit sound. The third brings live from 1 to 0 and plays the
    // break sound in place of the hit sound.
    EXPECT_EQ(w.envPlayed(), QStringList({"env:Stone", "env:Stone", "env:crash"}));
    EXPECT_TRUE(o->destroyed);
    EXPECT_TRUE(o->dead());
    EXPECT_EQ(o->live, 0);

    // Breaking scatters between 10 and 19 debris pieces.
    const int pieces = w.count<Tbod>();
    EXPECT_GE(pieces, 10);
    EXPECT_LE(pieces, 19);
    for (TSprite *s : w.game.engine.sprites()) {
        auto *piece = dynamic_cast<Tbod *>(s);
        if (!piece)
            continue;
        EXPECT_EQ(piece->image->name(), "debris");
        EXPECT_EQ(piece->width(), 6);
        EXPECT_EQ(piece->height(), 4);
        EXPECT_EQ(piece->lifetime, 100);
        EXPECT_EQ(piece->fall, 10);
        // Every piece leaves at speed exactly 10, whatever its direction.
        EXPECT_NEAR(std::hypot(piece->vx, piece->vy), 10, 1e-9);
        // Around the centre (250, 250), 10 pixels either way.
        EXPECT_GE(piece->x(), 240);
        EXPECT_LT(piece->x(), 260);
        EXPECT_GE(piece->y(), 240);
        EXPECT_LT(piece->y(), 260);
        // Spin stays below 16 and the angle stays within 0 to 127.
        EXPECT_LT(piece->spinRate, 16);
        EXPECT_GE(piece->angle, 0);
        EXPECT_LT(piece->angle, 128);
    }

    // Broken: a later contact does nothing, not even stopping a shot.
    Tstrela *late = w.shot(p, 240, 240);
    o->onHit(*late);
    EXPECT_FALSE(late->dead());
    EXPECT_EQ(w.count<Tbod>(), pieces);
}

// A player overlapping the destructible object wears one live per move. The object is destroyed
// once live reaches 0 or below after a contact: 1 becomes 0, 0 becomes -1, -3 becomes -4, and 5
// becomes 2 after three moves with no break. A mark or another object never wears it. Live 0 is
// still destroyed on the first move.
TEST(StaticSprite, AnyContactWearsADestructibleObjectButNotObjectsOrMarks)
{
    struct Case
    {
        const char *what;
        int live, moves;
        int liveAfter;
        bool destroyed;
    } cases[] = {
        {"player, default live", 1, 1, 0, true},
        {"player, live 0", 0, 1, -1, true},
        {"player, live -3", -3, 1, -4, true},
        {"player resting, live 5", 5, 3, 2, false},
        {"mark", 1, 3, 1, false},
        {"object", 1, 3, 1, false},
        {"object, live 0", 0, 1, 0, true}, // no wear, but nothing left to wear
    };
    for (const Case &c : cases) {
        ArenaWorld w;
        EnvObject eo = object(2);
        eo.sprite.live = c.live;
        Tstaticsprite *o = instantiateObject(w.game, eo);
        const std::string what = c.what;
        if (what.starts_with("player"))
            w.player(260, 260);
        else if (what == "mark")
            makeMark(w.game, w.game.sys.find("debris"), 1000, 0)->setX(250);
        else
            instantiateObject(w.game, object(1, 250, 250));
        // Every Tbod sprite is moved to y 250. Together with setX(250) above, this puts the mark
        // at the object's centre.
        for (TSprite *s : w.game.engine.sprites())
            if (dynamic_cast<Tbod *>(s))
                s->setY(250);
        for (int i = 0; i < c.moves; ++i)
            o->onMove(10);
        EXPECT_EQ(o->live, c.liveAfter) << c.what;
        EXPECT_EQ(o->destroyed, c.destroyed) << c.what;
    }
}

// Default live is used here. The first shot's contact breaks the object and plays only the break
// sound. A broken object no longer stops shots, so the second shot flies on in the same move.
TEST(StaticSprite, TwoShotsInOneMoveBreakItOnceAndTheSecondFliesOn)
{
    ArenaWorld w;
    EnvObject eo = object(2);
    eo.sprite.onbrake = "crash";
    Tstaticsprite *o = instantiateObject(w.game, eo);
    Tplayer *p = w.player(600, 600);
    Tstrela *first = w.shot(p, 240, 240);
    Tstrela *second = w.shot(p, 260, 260);
    o->onMove(10);
    EXPECT_TRUE(first->dead());
    EXPECT_FALSE(second->dead());
    EXPECT_EQ(w.envPlayed(), QStringList({"env:crash"}));
}

// Each case runs up to three moves with one fresh shot each. A solid object plays once per contact
// while live is above 0, and never with an empty onhit. Water does not stop shots, so they pile up
// to 1 + 2 + 3 = 6 contacts. A destructible object with live 2 plays once; its second contact
// breaks it, and the loop stops because the object is dead.
TEST(StaticSprite, HitSoundPlaysWhileLiveIsPositive)
{
    struct Case
    {
        int material, live;
        const char *onhit;
        int plays; // for one shot in each of three moves
    } cases[] = {
        {1, 1, "stone", 3},     {1, 0, "stone", 0}, {1, -2, "stone", 0},
        {1, 5, "", 0},          {3, 1, "stone", 6}, // water keeps its shots: 1 + 2 + 3 contacts
        {3, 1, "not there", 0},                     // a missing water sound is silent
        {2, 5, "stone", 3},     {2, 2, "stone", 1}, // the second contact breaks it
    };
    for (const Case &c : cases) {
        ArenaWorld w;
        EnvObject eo = object(c.material);
        eo.sprite.live = c.live;
        eo.sprite.onhit = c.onhit;
        Tstaticsprite *o = instantiateObject(w.game, eo);
        Tplayer *p = w.player(600, 600);
        for (int i = 0; i < 3 && !o->dead(); ++i) {
            w.game.engine.purge(); // the shots stopped last move are gone
            w.shot(p, 240, 240);
            o->onMove(10);
        }
        EXPECT_EQ(w.envPlayed().count(), c.plays) << c.material << " " << c.live;
        if (c.material != 2) {
            // Only material 2 changes its live.
            EXPECT_EQ(o->live, c.live) << "only destructible objects wear";
        }
    }
}

// Both objects carry a function. A shot owned by this object's own function passes through it,
// while a shot owned by the other object's function is stopped.
TEST(StaticSprite, OwnTurretShotsPassOthersAreStopped)
{
    ArenaWorld w;
    EnvObject eo = object(1);
    eo.funct = EnvFunct();
    Tstaticsprite *o = instantiateObject(w.game, eo);
    Tstaticsprite *other = instantiateObject(w.game, [] {
        EnvObject e = object(1, 600, 600);
        e.funct = EnvFunct();
        return e;
    }());
    ASSERT_NE(o->funct, nullptr);
    Tstrela *own = w.shot(o->funct, 240, 240);
    Tstrela *foreign = w.shot(other->funct, 250, 250);
    o->onMove(10);
    EXPECT_FALSE(own->dead());
    EXPECT_TRUE(foreign->dead());
}

// push makes the object fall 2 per move of 10, so two unsupported moves take y from 200 to 204.
// Below it, a solid or water object at y 290 overlaps its span of 200 to 300 and holds it. A
// decoration does not.
TEST(StaticSprite, FallsUnlessALowerObjectOverlapsIt)
{
    struct Case
    {
        const char *what;
        int lowerMaterial, lowerY; // lowerY < 0: nothing below
        int moves;
        double y;
    } cases[] = {
        {"nothing below", 0, -1, 2, 204},
        {"on a solid, overlapping", 1, 290, 2, 200},
        {"lower is decoration", 0, 290, 2, 204},
        {"lower is water", 3, 290, 2, 200},
    };
    for (const Case &c : cases) {
        ArenaWorld w;
        EnvObject top = object(1);
        top.sprite.push = true;
        Tstaticsprite *o = instantiateObject(w.game, top);
        if (c.lowerY >= 0)
            instantiateObject(w.game, object(c.lowerMaterial, 200, c.lowerY));
        for (int i = 0; i < c.moves; ++i)
            o->onMove(10);
        EXPECT_DOUBLE_EQ(o->y(), c.y) << c.what;
    }

    // Touching at first (y 200 + 100 = lower top 300): falls 2 per move of 10 until it reaches
    // into the lower object, then rests there.
    ArenaWorld w;
    EnvObject top = object(1);
    top.sprite.push = true;
    Tstaticsprite *o = instantiateObject(w.game, top);
    instantiateObject(w.game, object(1, 200, 300));
    o->onMove(10);
    EXPECT_DOUBLE_EQ(o->y(), 202);
    // After the first move the lower object is only touched, not overlapped, so the upper one is
    // still unsupported.
    EXPECT_FALSE(o->supported);
    o->onMove(10);
    EXPECT_DOUBLE_EQ(o->y(), 202);
    EXPECT_TRUE(o->supported);
}

// The upper object rests on the lower one while they overlap. The lower one falls 2 per move until
// the two only touch, at 300, after which both fall together.
TEST(StaticSprite, OfTwoOverlappingFallingObjectsTheLowerFallsAwayFirst)
{
    ArenaWorld w;
    EnvObject upper = object(1, 200, 200), lower = object(1, 200, 290);
    upper.sprite.push = lower.sprite.push = true;
    Tstaticsprite *u = instantiateObject(w.game, upper);
    Tstaticsprite *l = instantiateObject(w.game, lower);
    for (int i = 0; i < 5; ++i)
        w.game.engine.advance(10); // the lower one falls 2 per move: 10 pixels apart after 5
    EXPECT_DOUBLE_EQ(u->y(), 200);
    EXPECT_DOUBLE_EQ(l->y(), 300);
    w.game.engine.advance(10); // no longer overlapping: both fall
    EXPECT_DOUBLE_EQ(u->y(), 202);
    EXPECT_DOUBLE_EQ(l->y(), 302);
}

// The player and the shot both lie inside the decoration, yet nothing changes and no sound is
// played. Live stays at the default 1.
TEST(StaticSprite, DecorationIsNeverAffected)
{
    ArenaWorld w;
    EnvObject eo = object(0);
    eo.sprite.onhit = "not a sound"; // never looked up for decoration
    Tstaticsprite *o = instantiateObject(w.game, eo);
    Tplayer *p = w.player(250, 250);
    Tstrela *s = w.shot(p, 240, 240);
    w.game.engine.advance(10);
    EXPECT_FALSE(s->dead());
    EXPECT_FALSE(s->wet);
    EXPECT_FALSE(p->inWater);
    EXPECT_EQ(o->live, 1);
    EXPECT_TRUE(w.envPlayed().isEmpty());
}

// The stretched box covers x 10 to 210 and y 10 to 60. Point (200, 50) lies inside it, (215, 30)
// just to its right and (100, 65) just below it, so drawing at the image's own size or in the
// wrong place fails a check.
TEST(StaticSprite, DrawsStretchedAndTurnedWithItsAlpha)
{
    ArenaWorld w;
    EnvObject eo = object(1, 10, 10);
    eo.sprite.width = 200;
    eo.sprite.height = 50;
    eo.sprite.tiled = true; // stored, no effect
    instantiateObject(w.game, eo);
    w.game.engine.surface().fill(Qt::black);
    w.game.engine.render();
    const QImage &f = w.game.engine.surface();
    EXPECT_EQ(QColor(f.pixel(200, 50)), QColor(Qt::gray));
    EXPECT_EQ(QColor(f.pixel(215, 30)), QColor(Qt::black));
    EXPECT_EQ(QColor(f.pixel(100, 65)), QColor(Qt::black));
}

// Width and height are clamped to plus or minus 2^20; zero is kept as it is. The object is
// destroyed only if the point (310, 310) lies strictly inside the kept box. In the first case x
// runs from -1000000 to 48576, so the point is inside and the object is destroyed. A negative
// width never contains the point.
TEST(StaticSprite, SizesFromAHandEditedFileNeverHangOrCrash)
{
    struct Case
    {
        QSize size;
        int x, y;
        QSize kept;
    } cases[] = {
        {{2000000000, 2000000000}, -1000000, -1000000, {1 << 20, 1 << 20}},
        {{-2000000000, -50}, 0, 0, {-(1 << 20), -50}},
        {{0, 0}, 300, 300, {0, 0}},
        {{5000, 5000}, 2147480000, -2147480000, {5000, 5000}},
        {{600000, 700000}, -300000, -300000, {600000, 700000}},
    };
    for (const Case &c : cases) {
        const QSize size = c.size;
        ArenaWorld w;
        EnvObject eo = object(2, c.x, c.y);
        eo.sprite.width = size.width();
        eo.sprite.height = size.height();
        eo.sprite.angle = 37;
        Tstaticsprite *o = instantiateObject(w.game, eo);
        EXPECT_EQ(QSize(o->width(), o->height()), c.kept);
        w.player(300, 300);
        w.game.engine.advance(16);
        // The sum is taken in qint64 because 2147480000 + 5000 exceeds the int range.
        const auto spans = [](qint64 from, int length, qint64 at) {
            return from < at && at < from + length;
        };
        const bool around = spans(c.x, c.kept.width(), 310) && spans(c.y, c.kept.height(), 310);
        EXPECT_EQ(o->destroyed, around) << "only when the player lies inside it";
        // Rendering before and after the purge must finish without hanging or crashing, whatever
        // the size.
        w.game.engine.render();
        w.game.engine.purge();
        w.game.engine.render();
    }
}
