// The damage routine, death, and the status display.

#include "game/rules/damage.h"
#include "tests/game/rules/test_player_fixture.h"

#include <QPainter>
#include <climits>
#include <cmath>
#include <numbers>

using fixture::World;

// Each case sets shield, mana and resistance, hits once and checks the outcome. A shielded hit
// lowers shield by the damage and costs three mana per point: 10 damage costs 30, so mana 50
// leaves 20, and mana 20 falls short by 10, which comes off life (100 to 90). An unshielded hit
// takes damage minus resistance from life: 4 - (-1) = 5 gives 95, and 2 - 3 = -1 heals to 101.
TEST(HitPlayer, ShieldAndResistanceArithmetic)
{
    struct Case
    {
        const char *what;
        bool shielded;
        int damage, mana, resist;
        int shield, manaAfter, lifeAfter;
        bool hitEffects;
    } cases[] = {
        {"shield, mana short", true, 10, 20, 0, -10, 0, 90, false},
        {"shield, mana enough", true, 10, 50, 0, -10, 20, 100, false},
        {"shield, mana exactly", true, 10, 30, 0, -10, 0, 100, false},
        {"negative resistance", false, 4, 100, -1, 0, 100, 95, true},
        {"resistance above damage heals", false, 2, 100, 3, 0, 100, 101, true},
        {"plain hit", false, 30, 100, 1, 0, 100, 71, true},
    };
    for (const Case &c : cases) {
        World w;
        w.game.exl = true;
        Tplayer *p = w.player();
        p->shielded = c.shielded;
        p->mana = c.mana;
        p->stats.resist = c.resist;
        hitPlayer(*p, c.damage);
        EXPECT_EQ(p->shield, c.shield) << c.what;
        EXPECT_EQ(p->mana, c.manaAfter) << c.what;
        EXPECT_EQ(p->life, c.lifeAfter) << c.what;
        // The sound, the body picture, the hurt timer and the blood marks all follow one rule:
        // they appear only for an unshielded hit, even one that heals.
        EXPECT_EQ(w.played.contains("WaveList1:hit"), c.hitEffects) << c.what;
        EXPECT_EQ(p->image->name(), c.hitEffects ? "telo1" : "telo0") << c.what;
        // A shielded hit leaves hurtTime at 101; an unshielded one resets it to 0.
        EXPECT_EQ(p->hurtTime, c.hitEffects ? 0 : 101) << c.what;
        EXPECT_EQ(w.count<Tbod>() > 0, c.hitEffects) << c.what;
        EXPECT_FALSE(w.game.matchOver) << c.what;
    }
}

// A burst is made even for zero damage. Every hit adds between 9 and 18 Tbod marks, and the newest
// sprite in the engine is the last mark of the last burst.
TEST(HitPlayer, BurstHasNineToEighteenMarksRoundToThreeHundredForty)
{
    World w;
    w.game.exl = true;
    Tplayer *p = w.player(500, 400);
    for (int hit = 0; hit < 20; ++hit) {
        const int before = w.count<Tbod>();
        hitPlayer(*p, 0);
        const int made = w.count<Tbod>() - before;
        EXPECT_GE(made, 9);
        EXPECT_LE(made, 18);
    }
    // The last mark of every burst flies at 340 degrees.
    const auto *last = dynamic_cast<Tbod *>(w.game.engine.sprites().back());
    ASSERT_TRUE(last);
    // atan2 returns -20 degrees, which is 340 brought into the range -180 to 180.
    EXPECT_NEAR(std::atan2(last->vy, last->vx) * 180 / std::numbers::pi, -20, 1e-9);
    EXPECT_EQ(last->lifetime, 800);
    EXPECT_EQ(last->fall, 0);
    EXPECT_EQ(last->image->name(), "crbod");
    // Centred with scatter: within 10 pixels of the player's centre (520, 415).
    EXPECT_GE(last->x(), 510);
    EXPECT_LT(last->x(), 530);
    EXPECT_GE(last->y(), 405);
    EXPECT_LT(last->y(), 425);
}

// A second hit while hurtTime is still 40 resets it again and plays the sound again, so hits
// within one move are not merged.
TEST(HitPlayer, TwoHitsInOneMoveEachPlayTheHitSound)
{
    World w;
    Tplayer *p = w.player();
    hitPlayer(*p, 1);
    p->hurtTime = 40;
    hitPlayer(*p, 1);
    EXPECT_EQ(p->hurtTime, 0);
    EXPECT_EQ(w.played, (QStringList{"WaveList1:hit", "WaveList1:hit"}));
}

// With the bul option, an unshielded hit starts bullet time: the divisor becomes 6 and the start
// is the game's totalTime, 1234 here. A shielded hit keeps divisor 1 and start 0.
TEST(HitPlayer, UnshieldedHitStartsBulletTimeShieldedDoesNot)
{
    for (bool shielded : {true, false}) {
        World w;
        w.game.bul = true;
        w.game.totalTime = 1234;
        Tplayer *p = w.player();
        p->shielded = shielded;
        hitPlayer(*p, 5);
        EXPECT_EQ(w.game.bulletActive, !shielded);
        EXPECT_EQ(w.game.timeDivisor, shielded ? 1 : 6);
        EXPECT_EQ(w.game.bulletStart, shielded ? 0 : 1234);
    }
}

// 10 damage on a shield with no mana leaves a 30-mana shortfall, all of it taken from life: 10 -
// 30 = -20. Death is checked only on an unshielded hit, so the match ends with the next hit of 1.
TEST(Death, ShieldedPlayerBelowZeroLivesUntilAnUnshieldedHit)
{
    World w;
    Tplayer *p = w.player();
    p->shielded = true;
    p->mana = 0;
    p->life = 10;
    hitPlayer(*p, 10);
    EXPECT_EQ(p->life, -20);
    EXPECT_FALSE(w.game.matchOver);
    p->shielded = false;
    hitPlayer(*p, 1);
    EXPECT_TRUE(w.game.matchOver);
}

// INT_MAX minus a resistance of -10 would overflow an int. Life stops at -2^30 instead, and the
// match ends.
TEST(Death, HugeDamageSaturatesInsteadOfOverflowing)
{
    World w;
    Tplayer *p = w.player();
    // Life, shield and mana stop at -2^30, with room below for the shield's small steps.
    p->life = -(1 << 30) + 5;
    p->stats.resist = -10;
    hitPlayer(*p, INT_MAX);
    EXPECT_EQ(p->life, -(1 << 30));
    EXPECT_TRUE(w.game.matchOver);
    // Shielded, the same hit only pushes the shield to the same floor; life stays at the floor and
    // mana at 0.
    p->shielded = true;
    p->shield = -(1 << 30) + 1;
    hitPlayer(*p, INT_MAX);
    EXPECT_EQ(p->shield, -(1 << 30));
    EXPECT_EQ(p->life, -(1 << 30));
    EXPECT_EQ(p->mana, 0);
}

// A body off the 1024 x 768 surface is moved to its centre (512, 384), while the edges 1024 and
// 768 still count as on it. The dead sign goes 50 pixels right of the body and 10 above it, is 50
// x 20 at z 0, and the dead sound is the last one played.
TEST(Death, BodyMovesOnScreenAndTheSignHangsBesideIt)
{
    struct Case
    {
        double x, y;
        double bodyX, bodyY;
    } cases[] = {
        {300, 200, 300, 200}, {-5, 200, 512, 384}, {300, -1, 512, 384},
        {1025, 10, 512, 384}, {10, 769, 512, 384}, {1024, 768, 1024, 768},
    };
    for (const Case &c : cases) {
        World w;
        Tplayer *p = w.player(c.x, c.y);
        p->life = 3;
        hitPlayer(*p, 3);
        EXPECT_TRUE(w.game.matchOver);
        EXPECT_EQ(p->x(), c.bodyX);
        EXPECT_EQ(p->y(), c.bodyY);
        EXPECT_FALSE(p->dead()); // the body stays in the world for the final frame
        TImageSprite *sign = nullptr;
        // The sign is the last sprite that is a TImageSprite but not a TImageSpriteEx.
        for (TSprite *s : w.game.engine.sprites())
            if (auto *i = dynamic_cast<TImageSprite *>(s); i && !dynamic_cast<TImageSpriteEx *>(s))
                sign = i;
        ASSERT_TRUE(sign);
        EXPECT_EQ(sign->image->name(), "dead");
        EXPECT_EQ(sign->x(), c.bodyX + 40 + 10);
        EXPECT_EQ(sign->y(), c.bodyY - 10);
        EXPECT_EQ(sign->width(), 50);
        EXPECT_EQ(sign->height(), 20);
        EXPECT_EQ(sign->z(), 0);
        EXPECT_EQ(w.played.last(), "WaveList1:dead");
    }
}

// With sys emptied there is no dead picture. The hit must still not throw, the match still ends,
// and no sign sprite is added.
TEST(Death, WithoutADeadPictureTheMatchStillEnds)
{
    World w;
    w.game.sys.clear();
    Tplayer *p = w.player();
    p->life = 1;
    const int sprites = w.game.engine.spriteCount();
    EXPECT_NO_THROW(hitPlayer(*p, 5));
    EXPECT_TRUE(w.game.matchOver);
    EXPECT_EQ(w.game.engine.spriteCount(), sprites);
}

// Needs a working output, or the test is skipped. Death stops player 1's flame and player 2's
// slide, then plays dead once.
TEST(Death, StopsEverySoundOfBothPlayers)
{
    World w;
    SoundOutput output;
    try {
        output.start();
    } catch (const Error &) {
        GTEST_SKIP() << "no sound device, not even the null one";
    }
    w.game.WaveList1.prepare(output);
    w.game.WaveList2.prepare(output);
    w.game.WaveList1.play("flame");
    w.game.WaveList2.play("slide");
    EXPECT_EQ(w.game.WaveList1.find("flame")->playingCount(), 1);
    Tplayer *p = w.player();
    p->life = 1;
    hitPlayer(*p, 1);
    EXPECT_EQ(w.game.WaveList1.find("flame")->playingCount(), 0);
    EXPECT_EQ(w.game.WaveList2.find("slide")->playingCount(), 0);
    EXPECT_EQ(w.game.WaveList1.find("dead")->playingCount(), 1);
    // Released here while output still exists, since w is declared first and so outlives output.
    w.game.WaveList1.release();
    w.game.WaveList2.release();
}

// With sound off, a death with an empty sound collection passes. With sound on, the same hit
// throws Error, because the names it plays are missing.
TEST(Death, SoundOffToleratesASoundCollectionLackingNames)
{
    World w;
    w.game.snd = false;
    WaveList empty;
    Tplayer *p = w.player(300, 300, nullptr, &empty);
    p->life = 1;
    EXPECT_NO_THROW(hitPlayer(*p, 1));
    EXPECT_TRUE(w.game.matchOver);
    w.game.snd = true;
    EXPECT_THROW(hitPlayer(*p, 1), Error);
}

// barEnd subtracts 30 * value / max from base and rounds half to even, and a zero maximum returns
// base. Values above max or below zero are not clamped: -20 of 100 gives 300 + 6 = 306.
TEST(BarEnd, Values)
{
    struct Case
    {
        int max, value, base, end;
    } cases[] = {
        {100, 100, 300, 270}, {100, 0, 300, 300},   {100, 50, 300, 285},
        {100, 150, 300, 255}, {100, -20, 300, 306}, {225, 100, 300, 287}, // 13.33 -> 287
        {20, 1, 100, 98}, // 1.5 -> 98.5 -> 98 (half to even)
        {20, 3, 100, 96}, // 4.5 -> 95.5 -> 96
        {0, 100, 300, 300},   {0, 0, 300, 300},     {0, -7, 40, 40},
    };
    for (const Case &c : cases)
        EXPECT_EQ(barEnd(c.max, c.value, c.base), c.end) << c.max << " " << c.value;
}

// An anchor off the 1024 x 768 surface is clamped 30 pixels inside, to [30, 994] by [30, 738]. One
// on the surface is only rounded, as at (0, 300) and (300.6, 200.4).
TEST(StatusDisplay, Anchor)
{
    struct Case
    {
        double x, y;
        int h, v;
    } cases[] = {
        {-200, 300, 30, 300},   {1100, 300, 994, 300}, {500, -50, 500, 30},
        {500, 900, 500, 738},   {-200, -50, 30, 30},   {300.6, 200.4, 301, 200},
        {0, 300, 0, 300},       {-10, 745, 30, 738}, // too low for the bars: 30 inside
        {1010, 300, 1010, 300}, // on the surface it hangs at the corner even near the edge
    };
    for (const Case &c : cases) {
        World w;
        Tplayer *p = w.player(c.x, c.y);
        EXPECT_EQ(p->statusAnchor(), QPoint(c.h, c.v)) << c.x << "," << c.y;
    }
}

namespace {

// The rows of column `x` painted in `colour`.
int columnPixels(const QImage &image, int x, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        n += image.pixel(x, y) == colour;
    return n;
}

// Paints the player onto a white surface and returns a copy, so the result is not tied to the
// surface afterwards.
QImage drawn(World &w, Tplayer &p)
{
    w.game.engine.surface().fill(Qt::white);
    QPainter painter(&w.game.engine.surface());
    p.onDraw(painter);
    return w.game.engine.surface().copy();
}

} // namespace

// Thirty rows stand for a full maximum: shield 150 gives 45 rows and mana 50 gives 15, so the
// maxima here are 100. Ammo, life and shield are each checked in two columns, and column 31 holds
// no red.
TEST(StatusDisplay, BarsGrowUpwardThirtyPixelsAtFullValue)
{
    World w;
    Tplayer *p = w.player(-200, 300); // anchor (30, 300): bars clear of the body
    p->ammo = 100;
    p->shield = 150;
    p->mana = 50;
    const QImage image = drawn(w, *p);
    const QRgb grey = qRgb(128, 128, 128), red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255),
               navy = qRgb(0, 0, 128);
    EXPECT_EQ(columnPixels(image, 33, grey), 30);
    EXPECT_EQ(columnPixels(image, 32, grey), 30);
    EXPECT_EQ(columnPixels(image, 30, red), 30);
    EXPECT_EQ(columnPixels(image, 29, red), 30);
    EXPECT_EQ(columnPixels(image, 27, blue), 15);
    EXPECT_EQ(columnPixels(image, 24, navy), 45);
    EXPECT_EQ(columnPixels(image, 23, navy), 45);
    EXPECT_EQ(columnPixels(image, 31, red), 0);
    EXPECT_EQ(image.pixel(30, 300), red);                 // from the anchor row
    EXPECT_EQ(image.pixel(30, 270), qRgb(255, 255, 255)); // up to the end row, not onto it
}

// A player made directly in the engine has every maximum at 0, so its ammo and mana bars draw
// nothing. Life -10 of 100 gives an end of 303, so the red bar runs down from row 300 through 302,
// three rows.
TEST(StatusDisplay, ZeroMaximaAndNegativeValuesDrawSafely)
{
    World w;
    Tplayer *decoy = w.game.engine.create<Tplayer>(w.game); // zero stats, no collections
    decoy->setX(-200);
    decoy->setY(300);
    decoy->life = -10;
    decoy->stats.life = 100;
    const QImage image = drawn(w, *decoy);
    EXPECT_EQ(columnPixels(image, 33, qRgb(128, 128, 128)), 0); // ammo of 0 maximum
    EXPECT_EQ(columnPixels(image, 27, qRgb(0, 0, 255)), 0);
    EXPECT_EQ(columnPixels(image, 30, qRgb(255, 0, 0)), 3); // life -10 of 100 points down
    EXPECT_EQ(image.pixel(30, 302), qRgb(255, 0, 0));
}

// hlt off hides the bars and the name together; nam off hides only the name.
TEST(StatusDisplay, OptionsHideBarsAndName)
{
    struct Case
    {
        bool hlt, nam;
        bool bars, name;
    } cases[] = {{true, true, true, true}, {true, false, true, false}, {false, true, false, false}};
    for (const Case &c : cases) {
        World w;
        w.game.hlt = c.hlt;
        w.game.nam = c.nam;
        Tplayer *p = w.player(-200, 300);
        p->playerName = "Merlin";
        const QImage image = drawn(w, *p);
        EXPECT_EQ(columnPixels(image, 30, qRgb(255, 0, 0)) > 0, c.bars);
        int dark = 0; // the name is black text right of and below (25, 301)
        for (int y = 301; y < 320; ++y)
            for (int x = 25; x < 80; ++x)
                dark += qGray(image.pixel(x, y)) < 100;
        EXPECT_EQ(dark > 0, c.name) << c.hlt << c.nam;
    }
}
