// Shots: flight, ageing, pictures by age, water, and what they do to the players they touch.

#include "game/rules/sprites/taxe.h"
#include "game/rules/sprites/tgun.h"
#include "game/rules/sprites/tplamen.h"
#include "game/rules/sprites/tpulz.h"
#include "game/rules/sprites/tstaticsprite.h"
#include "tests/game/rules/test_weapon_fixture.h"

#include <cmath>

using fixture::WeaponWorld;

namespace {

// A shot of class T at (x, y) with the owner's picture of that name.
template <class T>
T *shot(WeaponWorld &w, TSprite *owner, const char *image, double x = 100, double y = 100)
{
    // Each shot takes its picture from pllist1 whoever its owner is, and its size from that
    // picture. setOwner records the owner, which may be a player or any other sprite.
    T *s = w.game.engine.create<T>();
    s->setOwner(owner);
    s->image = w.game.pllist1.find(image);
    s->setWidth(s->image->width());
    s->setHeight(s->image->height());
    s->setX(x);
    s->setY(y);
    return s;
}

} // namespace

TEST(Shot, ArrowAcceleratesAgesAndEnds)
{
    WeaponWorld w;
    Tplayer *p = w.player(500, 500);
    p->clock = 175;
    p->fireWeapon(weapon::arrow); // angle 0, at rest
    Tstrela *a = w.first<Tstrela>();
    ASSERT_TRUE(a);
    const double x0 = a->x();
    // The arrow's vx grows by 0.2 per move of 10, so the distance covered sums as 0.2, then 0.2 +
    // 0.4, then 0.6 + 0.6.
    const double expected[] = {0.2, 0.6, 1.2};
    for (double dx : expected) {
        a->onMove(10);
        EXPECT_NEAR(a->x() - x0, dx, 1e-9);
    }
    EXPECT_NEAR(a->vx, 0.6, 1e-12);
    EXPECT_EQ(a->y(), 500 + 15 - 2);
    // Age grows by half the move's count, 5 per move of 10, so three moves give 15.
    EXPECT_EQ(a->age, 15);
    int move = 3;
    while (a->image->name() == "strela0") {
        a->onMove(10);
        ++move;
    }
    // The picture turns to strela1 on move 281, at age 1405, the first age past 1400 in steps of
    // 5. The size stays that of strela0.
    EXPECT_EQ(move, 281);
    EXPECT_EQ(a->image->name(), "strela1");
    EXPECT_EQ(a->width(), 16); // drawn in its old size
    while (a->image->name() == "strela1") {
        a->onMove(10);
        ++move;
    }
    // strela1 lasts through age 1800 and the next picture shows at 1805. The arrow dies at 2005,
    // the first age past its limit of 2000, on move 401.
    EXPECT_EQ(a->age, 1805);
    while (!a->dead()) {
        a->onMove(10);
        ++move;
    }
    EXPECT_EQ(move, 401);
    EXPECT_EQ(a->age, 2005);
}

TEST(Shot, EndsAtItsClassLimitWhenPastIt)
{
    // (class, limit): alive at exactly the limit, dead one unit past it.
    WeaponWorld w;
    Tplayer *p = w.player(900, 700);
    // onMove(2) adds 1 to age, so an age of limit - 1 reaches exactly the limit and the shot
    // lives; the next move passes the limit and ends it.
    auto check = [&](Tstrela *s, int limit) {
        s->age = limit - 1;
        s->onMove(2); // +1
        EXPECT_FALSE(s->dead()) << limit;
        s->onMove(2);
        EXPECT_TRUE(s->dead()) << limit;
    };
    check(shot<Tstrela>(w, p, "strela0"), 2000);
    check(shot<Tgun>(w, p, "gun"), 1000);
    check(shot<Taxe>(w, p, "axe"), 2000);
    check(shot<Tpulz>(w, p, "pulz"), 1000);
    // A flame at its limit of 600 shows its last picture, plamen3.
    Tplamen *f = shot<Tplamen>(w, p, "plamen1");
    check(f, 600);
    EXPECT_EQ(f->image->name(), "plamen3");
}

TEST(Shot, WaterSlowsTheArrowAndBulletButNotTheFlame)
{
    WeaponWorld w;
    Tplayer *p = w.player(900, 700);
    const struct
    {
        Tstrela *shot;
        int angle;
        double dryGain, wetGain; // vx after one move of 15, dry then wet
    } cases[] = {
        {shot<Tstrela>(w, p, "strela0"), 0, 0.3, 0.3 * 15 / 40},
        {shot<Tgun>(w, p, "gun"), 0, 0.7, 0.7 * 15 / 40},
        {shot<Tplamen>(w, p, "plamen1"), 0, 0.3, 0.3},
    };
    // Dry, vx grows per move of 15 by 0.3 for the arrow and flame and by 0.7 for the bullet. Wet,
    // the arrow and bullet gain only 15/40 of that, 0.1125 and 0.2625, while the flame gains as
    // before.
    for (const auto &c : cases) {
        c.shot->angle = c.angle;
        c.shot->onMove(15);
        EXPECT_NEAR(c.shot->vx, c.dryGain, 1e-12);
        c.shot->wet = true;
        c.shot->onMove(15);
        EXPECT_NEAR(c.shot->vx, c.dryGain + c.wetGain, 1e-12);
    }
    // A wet flame stops ageing: its age is 300 before every increment.
    auto *f = dynamic_cast<Tplamen *>(cases[2].shot);
    // The wet move set age to 300 and then added 7, half of 15 rounded down. Each move of 600 then
    // ends at exactly 600, the limit, so the flame lives; a move of 602 gives 300 + 301 = 601 and
    // ends it.
    EXPECT_EQ(f->age, 307);
    for (int i = 0; i < 100; ++i)
        f->onMove(600);
    EXPECT_FALSE(f->dead());
    EXPECT_EQ(f->age, 600);
    f->onMove(602);
    EXPECT_TRUE(f->dead());
}

TEST(Shot, FlameThrustsAlongHeadingAndStaysUnturned)
{
    WeaponWorld w;
    Tplayer *p = w.player(900, 700);
    Tplamen *f = shot<Tplamen>(w, p, "plamen1");
    // With 128 units to a half turn, heading 64 is a quarter turn toward positive y. The 0.3
    // thrust goes wholly into vy, while the drawn angle stays 0.
    f->heading = 64;
    f->onMove(15);
    EXPECT_NEAR(f->vx, 0, 1e-12);
    EXPECT_NEAR(f->vy, 0.3, 1e-12);
    EXPECT_EQ(f->angle, 0);
    // Twenty-seven moves of 15 bring age to 189 and plamen1 remains. A move of 30 adds 15 to reach
    // 204, past the point where plamen2 takes over.
    for (int i = 0; i < 26; ++i)
        f->onMove(15); // age 7 per move: 189
    EXPECT_EQ(f->image->name(), "plamen1");
    f->onMove(30); // 204
    EXPECT_EQ(f->image->name(), "plamen2");
}

TEST(Shot, AxeFliesAnArcAndSpins)
{
    WeaponWorld w;
    Tplayer *p = w.player(500, 300);
    w.game.lastMoveCount = 15;
    p->clock = 300;
    p->fireWeapon(weapon::axe);
    Taxe *a = w.first<Taxe>();
    ASSERT_TRUE(a);
    EXPECT_DOUBLE_EQ(a->vx, 5);
    EXPECT_DOUBLE_EQ(a->vy, 0);
    const double x0 = a->x(), y0 = a->y();
    a->onMove(15);
    EXPECT_NEAR(a->x() - x0, 12.375, 1e-12);
    EXPECT_NEAR(a->y() - y0, 0.375, 1e-12);
    EXPECT_EQ(a->angle, 30);
    double lastDrop = a->y() - y0;
    // Each drop must exceed the last, since gravity adds to vy in every move.
    for (int i = 0; i < 5; ++i) {
        const double before = a->y();
        a->onMove(15);
        EXPECT_GT(a->y() - before, lastDrop); // falls ever faster
        lastDrop = a->y() - before;
    }
    // In water: drag 0.6, half the gravity, 1.5 times the velocity, slower spin.
    a->wet = true;
    const double vx = a->vx, vy = a->vy, x = a->x(), y = a->y();
    const int angle = a->angle;
    a->onMove(15);
    EXPECT_NEAR(a->x() - x, vx * 0.6 * 1.5, 1e-9);
    EXPECT_NEAR(a->y() - y, (vy + 0.075) * 1.5, 1e-9);
    EXPECT_EQ(a->angle, angle + 7);
}

TEST(Shot, PulseFadesAndFliesStraight)
{
    WeaponWorld w;
    Tplayer *p = w.player(900, 700);
    Tpulz *s = shot<Tpulz>(w, p, "pulz");
    s->vx = 3;
    s->wet = true; // water changes nothing
    s->onMove(20);
    EXPECT_EQ(s->alpha, 256);
    // The pulse moves by vx once per move whatever the count: 3 units for a count of 20. Being wet
    // changes nothing.
    EXPECT_EQ(s->x(), 103);
    s->age = 500;
    s->onMove(20);
    // At age 510 the alpha is half of 256.
    EXPECT_EQ(s->alpha, 128);
    EXPECT_EQ(s->x(), 106);
}

TEST(Shot, DamagePerOverlappingMove)
{
    const struct
    {
        const char *what;
        int life; // of the enemy after three moves inside it
    } expected[] = {{"arrow", 88}, {"flame", 94}, {"bullet", 94}, {"axe", 10}};
    for (const auto &e : expected) {
        WeaponWorld w;
        Tplayer *p = w.player(100, 600);
        Tplayer *enemy = w.player(500, 300, &w.game.pllist2, &w.game.WaveList2);
        Tstrela *s = nullptr;
        const std::string what = e.what;
        if (what == "arrow") {
            s = shot<Tstrela>(w, p, "strela0", 510, 310);
            s->damage = 4;
        } else if (what == "flame") {
            s = shot<Tplamen>(w, p, "plamen1", 510, 310);
        } else if (what == "bullet") {
            s = shot<Tgun>(w, p, "gun", 510, 310);
        } else {
            s = shot<Taxe>(w, p, "axe", 510, 310);
        }
        // Three overlapping moves each deal the shot's damage: 4 for the arrow (100 to 88), 2 for
        // the flame and the bullet (94), and 30 for the axe (10). The shot survives each hit, and
        // WaveList2 plays hit once per move, since the enemy uses that list.
        for (int i = 0; i < 3; ++i) {
            s->setX(510); // keep it inside
            s->setY(310);
            s->onMove(2);
        }
        EXPECT_EQ(enemy->life, e.life) << e.what;
        EXPECT_EQ(p->life, 100) << e.what; // never its owner
        EXPECT_FALSE(s->dead()) << e.what;
        EXPECT_EQ(w.plays("WaveList2:hit"), 3) << e.what;
    }
}

TEST(Shot, ReflectedFlameHurtsItsOwnerToo)
{
    WeaponWorld w;
    Tplayer *p = w.player(500, 300);
    Tplamen *f = shot<Tplamen>(w, p, "plamen1", 510, 310);
    // A flame that has not been reflected passes its owner; once reflected, it takes 2 life from
    // the owner as from anyone else.
    f->onMove(2);
    EXPECT_EQ(p->life, 100);
    f->reflected = true;
    f->setX(510);
    f->onMove(2);
    EXPECT_EQ(p->life, 98);
}

TEST(Shot, FunctionSpriteShotsHurtBothPlayersAndKeepTheirPicture)
{
    WeaponWorld w;
    TSprite *turret = w.game.engine.create<TSprite>();
    Tplayer *p1 = w.player(500, 300);
    Tplayer *p2 = w.player(520, 310, &w.game.pllist2, &w.game.WaveList2);
    Tstrela *a = shot<Tstrela>(w, turret, "strela0", 525, 315);
    // A shot owned by a plain sprite has no owner player, so it hurts every player it overlaps,
    // here both players at 7 each.
    EXPECT_EQ(a->ownerPlayer(), nullptr);
    a->damage = 7;
    a->age = -500; // launched with liv 500: lives 500 longer
    a->onMove(2);
    EXPECT_EQ(p1->life, 93);
    EXPECT_EQ(p2->life, 93);
    // Age 1900 + 1 is past the 1400 at which a player's arrow changes picture, yet this arrow
    // keeps strela0.
    a->age = 1900;
    a->onMove(2);
    EXPECT_EQ(a->image->name(), "strela0");
}

TEST(Shot, PulseDrainsOrFreesAndJumpsBack)
{
    const struct
    {
        const char *what;
        bool fromTurret;
        int targetBefore;
        int targetAfter, shooterAfter;
        const char *sound; // which list plays "lowpwr"
    } cases[] = {
        {"fresh target", false, 0, 5000, 0, "WaveList2:lowpwr"},
        {"drained target", false, 1200, 0, 5000, "WaveList1:lowpwr"},
        {"turret, fresh target", true, 0, 5000, 0, "WaveList2:lowpwr"},
        {"turret, drained target", true, 1200, 0, 0, nullptr},
    };
    // A target with no lowPower gets 5000 and hears it on its own list. A drained target is freed
    // and the 5000 jumps back to a player shooter, heard on list 1. From a turret, the freed
    // target sends nothing back and no sound plays. In every case the pulse dies on contact and
    // takes no life.
    for (const auto &c : cases) {
        WeaponWorld w;
        TSprite *turret = w.game.engine.create<TSprite>();
        Tplayer *shooter = w.player(100, 600);
        Tplayer *target = w.player(500, 300, &w.game.pllist2, &w.game.WaveList2);
        target->lowPower = c.targetBefore;
        Tpulz *s = shot<Tpulz>(w, c.fromTurret ? turret : shooter, "pulz", 505, 305);
        s->onMove(2);
        EXPECT_EQ(target->lowPower, c.targetAfter) << c.what;
        EXPECT_EQ(shooter->lowPower, c.shooterAfter) << c.what;
        EXPECT_EQ(target->life, 100) << c.what;
        EXPECT_TRUE(s->dead()) << c.what;
        EXPECT_EQ(w.played.size(), c.sound ? 1 : 0) << c.what;
        if (c.sound) {
            EXPECT_EQ(w.plays(c.sound), 1) << c.what;
        }
    }
}

TEST(Shot, PulseBetweenTwoPlayersActsOnBoth)
{
    WeaponWorld w;
    TSprite *turret = w.game.engine.create<TSprite>();
    Tplayer *p1 = w.player(500, 300);
    Tplayer *p2 = w.player(510, 300, &w.game.pllist2, &w.game.WaveList2);
    // A turret's pulse overlapping both players drains each of them in the same move.
    Tpulz *s = shot<Tpulz>(w, turret, "pulz", 505, 305);
    s->onMove(2);
    EXPECT_EQ(p1->lowPower, 5000);
    EXPECT_EQ(p2->lowPower, 5000);
}

TEST(Shot, FlameGivesBackItsCountWhateverEndsIt)
{
    WeaponWorld w;
    Tplayer *p = w.player(100, 600);
    w.game.player1 = p;
    p->mana = 1000;
    p->stats.mana = 1000;
    // Each shot advances the clock by 100 first, and the mana of 1000 pays for all four flames.
    // The newest flame is the last in all().
    auto fire = [&] {
        p->clock += 100;
        p->fireWeapon(weapon::flame);
        return w.all<Tplamen>().back();
    };
    Tplamen *expiring = fire();
    Tplamen *walled = fire();
    Tplamen *killedPlainly = fire();
    Tplamen *flying = fire();
    EXPECT_EQ(p->flamesInFlight, 4);

    expiring->age = 600;
    // Age 601 is past the flame's 600, so this move ends it and gives one count back.
    expiring->onMove(2);
    EXPECT_EQ(p->flamesInFlight, 3);
    expiring->onMove(2); // moved again while dead: counted once
    EXPECT_EQ(p->flamesInFlight, 3);

    walled->stopShot(); // a wall stops it: at once
    EXPECT_TRUE(walled->dead());
    EXPECT_EQ(p->flamesInFlight, 2);

    // Killed without a word: its next move, or the purge, gives the count back.
    killedPlainly->kill();
    // kill() alone leaves the count as it was; the purge that frees the flame gives the count
    // back.
    w.game.engine.purge();
    EXPECT_EQ(p->flamesInFlight, 1);

    // The end of the match frees the rest.
    (void)flying;
    w.game.engine.clear();
    // The player is gone too; nothing was touched after it was freed (ASan watches this).
}

TEST(Shot, FlameSoundFollowsTheFlames)
{
    WeaponWorld w;
    Tplayer *p = w.player(100, 600);
    w.game.player1 = p;
    p->weapons[0] = weapon::flame;
    // Holding Button1 for one tick of 20 fires one flame and starts the flame sound on WaveList1.
    w.keys.set(KeyState::Button1, true);
    w.tick(20);
    EXPECT_EQ(p->flamesInFlight, 1);
    EXPECT_EQ(w.plays("WaveList1:flame"), 1);
    w.keys.set(KeyState::Button1, false);
    // Up to 70 ticks of 20 wait for every flame to end. The sound goes off only on the tick after
    // the count reaches zero.
    for (int i = 0; i < 70 && p->flamesInFlight > 0; ++i)
        w.tick(20);
    EXPECT_EQ(p->flamesInFlight, 0);
    w.tick(20);
    EXPECT_FALSE(p->flameSoundOn);
}

TEST(Shot, NewShotsLieBeneathOlderOnesOfLayerTwo)
{
    WeaponWorld w;
    Tplayer *p = w.player(100, 600);
    p->mana = 1000;
    p->clock = 1000;
    p->fireWeapon(weapon::arrow);
    Tstrela *older = w.first<Tstrela>();
    p->clock = 2000;
    p->fireWeapon(weapon::arrow);
    Tstrela *newer = w.all<Tstrela>().back();
    // Earlier in drawList lies beneath, so a new shot is placed before older shots and before the
    // player that fired it.
    const auto &order = w.game.engine.drawList();
    const auto at = [&](TSprite *s) { return std::find(order.begin(), order.end(), s); };
    EXPECT_LT(at(newer), at(older));
    EXPECT_LT(at(newer), at(p));
}
