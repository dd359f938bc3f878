// Weapon codes, the weapon choice of match setup, and the firing routine.

#include "game/rules/sprites/taxe.h"
#include "game/rules/sprites/tdorazacka.h"
#include "game/rules/sprites/tghost.h"
#include "game/rules/sprites/tgun.h"
#include "game/rules/sprites/tmine.h"
#include "game/rules/sprites/tplamen.h"
#include "game/rules/sprites/tpulz.h"
#include "game/rules/sprites/tstit.h"
#include "tests/game/rules/test_weapon_fixture.h"

using fixture::WeaponWorld;

// weaponCode matches whole names exactly, including case and the accents of "Štít". An empty name,
// another spelling, surrounding spaces or an unknown name all fall back to 1, the arrow. So the
// empty sixth slot in the next test also becomes an arrow.
TEST(WeaponCode, NamesMapExactlyAndEverythingElseIsTheArrow)
{
    const struct
    {
        QString text;
        int code;
    } cases[] = {
        {"Strela", 1}, {"Mina", 2},  {"Duch", 3},   {"Plamen", 4},   {"Ozdravovanie", 5},
        {"Slide", 6},  {"Štít", 7},  {"Turbo", 8},  {"Stop", 9},     {"Small", 10},
        {"Big", 11},   {"Fake", 12}, {"Duchs", 13}, {"Gulomet", 14}, {"Sekera", 15},
        {"Pulz", 16},  {"", 1},      {"mina", 1},   {"MINA", 1},     {"Stit", 1},
        {"štít", 1},   {" Mina", 1}, {"Mina ", 1},  {"Duchs2", 1},   {"Nonsense", 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(weaponCode(c.text), c.code) << c.text.toStdString();
    // This is a round trip over every code from 1 to weapon::count: each name that weaponName
    // gives must map back to the same code.
    for (int code = 1; code <= weapon::count; ++code)
        EXPECT_EQ(weaponCode(weaponName(code)), code);
    // Codes outside 1..16 have no name, so 0 and 17 give an empty string.
    EXPECT_TRUE(weaponName(0).isEmpty());
    EXPECT_TRUE(weaponName(17).isEmpty());
    // Match setup offers a list of ten of the sixteen names, in a fixed order that starts with
    // "Duch" and ends with "Štít".
    const QStringList offered = offeredWeaponNames();
    EXPECT_EQ(offered.size(), 10);
    EXPECT_EQ(offered.first(), "Duch");
    EXPECT_EQ(offered.last(), "Štít");
}

// initWeapons deals the six names in order: the first three go to player 1's slots 0 to 2 and the
// last three to player 2's. For example, "Gulomet", "" and "Štít" become 14, 1 and 7 for player 2.
TEST(WeaponCode, SixListsFillBothPlayersSlotsInOrder)
{
    WeaponWorld w;
    w.game.player1 = w.player(100, 100);
    // Player 2 gets the second image list and the second sound list, so its sounds are recorded
    // under "WaveList2".
    w.game.player2 = w.player(600, 100, &w.game.pllist2, &w.game.WaveList2);
    initWeapons(w.game, {"Strela", "Turbo", "Pulz", "Gulomet", "", "Štít"});
    EXPECT_EQ(w.game.player1->weapons[0], 1);
    EXPECT_EQ(w.game.player1->weapons[1], 8);
    EXPECT_EQ(w.game.player1->weapons[2], 16);
    EXPECT_EQ(w.game.player2->weapons[0], 14);
    EXPECT_EQ(w.game.player2->weapons[1], 1);
    EXPECT_EQ(w.game.player2->weapons[2], 7);
    // A missing player is skipped without harm.
    w.game.player2 = nullptr;
    // With player 2 gone, a change to one of its slots must be ignored. The following change to
    // player 1's first slot still takes effect: "Mina" becomes 2.
    zbran11Change(w.game, WeaponList::zbran23, "Mina");
    zbran11Change(w.game, WeaponList::zbran11, "Mina");
    EXPECT_EQ(w.game.player1->weapons[0], 2);
}

// Every weapon's condition is tested before its cost: one point of mana short (or the other
// condition unmet) does nothing at all, no cost, no sprite, no sound, no casting picture.
TEST(FireWeapon, UnmetConditionsDoNothing)
{
    // Each row sets a single condition one step short of its threshold, leaving every other
    // condition met. For example, the arrow needs 20 mana and 175 of clock since the last shot, so
    // 19/1000 and 100/174 must both fail. sinceShot is measured back from a clock of 5000, and
    // prepare adjusts the player for conditions that are not about mana or time.
    const struct
    {
        int code;
        int mana;
        int sinceShot;
        void (*prepare)(Tplayer &);
    } cases[] = {
        {weapon::arrow, 19, 1000, nullptr},
        {weapon::arrow, 100, 174, nullptr},
        {weapon::mine, 74, 1000, nullptr},
        {weapon::mine, 100, 99, nullptr},
        {weapon::flame, 7, 1000, nullptr},
        {weapon::flame, 100, 14, nullptr},
        {weapon::healing, 9, 0, [](Tplayer &p) { p.life = 50; }},
        {weapon::healing, 100, 0, [](Tplayer &p) { p.stats.life = 225; }},
        {weapon::shield, 99, 0, nullptr},
        {weapon::shield, 200, 0, [](Tplayer &p) { p.shielded = true; }},
        {weapon::turbo, 19, 0, nullptr},
        {weapon::stop, 19, 0, nullptr},
        {weapon::small, 59, 0, nullptr},
        {weapon::big, 59, 0, nullptr},
        {weapon::fake, 99, 0, nullptr},
        {weapon::finisher, 99, 0, nullptr},
        {weapon::gun, 100, 49, nullptr},
        {weapon::gun, 49, 1000, nullptr},
        {weapon::axe, 49, 1000, nullptr},
        {weapon::axe, 100, 299, nullptr},
        {weapon::pulse, 79, 1000, nullptr},
        {weapon::pulse, 100, 299, nullptr},
        {weapon::ghost, 100, 0, [](Tplayer &p) { p.ghostActive = true; }},
    };
    // A fresh world per row keeps sprites, sounds and the player's state from leaking between
    // cases.
    for (const auto &c : cases) {
        WeaponWorld w;
        Tplayer *p = w.player();
        w.game.player1 = p;
        // The mana maximum of 1000 lies above every row's mana, so only the row's own value can be
        // short.
        p->stats.mana = 1000;
        p->mana = c.mana;
        p->clock = 5000;
        p->lastShot = 5000 - c.sinceShot;
        // A nonzero velocity lets the test notice a weapon that stops the player even though its
        // condition failed.
        p->vx = 1.5;
        if (c.prepare)
            c.prepare(*p);
        const int sprites = w.game.engine.spriteCount();
        const int life = p->life, width = p->width();
        p->fireWeapon(c.code);
        const std::string what = weaponName(c.code).toStdString() + " at " +
                                 std::to_string(c.mana) + "/" + std::to_string(c.sinceShot);
        EXPECT_EQ(p->mana, c.mana) << what;
        EXPECT_EQ(p->life, life) << what;
        EXPECT_EQ(p->width(), width) << what;
        EXPECT_EQ(p->vx, 1.5) << what;
        EXPECT_EQ(p->lastShot, 5000 - c.sinceShot) << what;
        // reloadTime stays at -1 unless a gun reload has begun, so a gun row must not start one
        // either.
        EXPECT_EQ(p->reloadTime, -1) << what;
        EXPECT_EQ(w.game.engine.spriteCount(), sprites) << what;
        EXPECT_TRUE(w.played.isEmpty()) << what;
        // A successful cast switches the picture to "telo2", so "telo0" here proves nothing was
        // cast.
        EXPECT_EQ(p->image->name(), "telo0") << what;
    }
}

// What each weapon costs, which sprite it leaves and which sound it plays when it fires.
TEST(FireWeapon, SuccessfulCastsCostTheirManaAndPlayTheirSound)
{
    // manaLeft gives each cost: for example, the mine costs 49 (1000 to 951) and the ghost costs
    // half of 1000. Timed weapons stamp lastShot with the clock of 5000, while the others leave it
    // at 0.
    const struct
    {
        int code;
        int manaLeft; // from 1000
        const char *sound;
        bool timed;
    } cases[] = {
        {weapon::arrow, 980, "fire", true},   {weapon::mine, 951, "mine", true},
        {weapon::flame, 992, nullptr, true},  {weapon::shield, 900, "shield on", false},
        {weapon::turbo, 980, nullptr, false}, {weapon::stop, 980, nullptr, false},
        {weapon::small, 940, nullptr, false}, {weapon::big, 940, nullptr, false},
        {weapon::fake, 900, nullptr, false},  {weapon::finisher, 900, nullptr, false},
        {weapon::axe, 950, nullptr, true},    {weapon::pulse, 920, nullptr, true},
        {weapon::ghost, 500, "ghost", false},
    };
    for (const auto &c : cases) {
        WeaponWorld w;
        Tplayer *p = w.player();
        w.game.player1 = p;
        // A second player is present so the finisher has someone to target.
        w.game.player2 = w.player(700, 300, &w.game.pllist2, &w.game.WaveList2);
        w.game.lastMoveCount = 15;
        p->stats.mana = 1000;
        p->mana = 1000;
        p->clock = 5000;
        p->fireWeapon(c.code);
        const std::string what = weaponName(c.code).toStdString();
        EXPECT_EQ(p->mana, c.manaLeft) << what;
        EXPECT_EQ(p->lastShot, c.timed ? 5000 : 0) << what;
        // A weapon with a sound plays exactly one and no other; silent weapons play nothing.
        EXPECT_EQ(w.played.size(), c.sound ? 1 : 0) << what;
        if (c.sound) {
            EXPECT_EQ(w.plays(QString("WaveList1:") + c.sound), 1) << what;
        }
        // Every successful cast, timed or not, shows the casting picture for a castTime of 500.
        EXPECT_EQ(p->image->name(), "telo2") << what;
        EXPECT_EQ(p->castTime, 500) << what;
    }
}

TEST(FireWeapon, LaunchedSpritesAreCentredLayeredAndOwned)
{
    WeaponWorld w;
    Tplayer *p = w.player(300, 200); // 40 x 30
    w.game.player1 = p;
    Tplayer *enemy = w.player(700, 300, &w.game.pllist2, &w.game.WaveList2);
    w.game.player2 = enemy;
    p->stats.mana = 5000;
    p->mana = 5000;
    p->angle = 64;
    p->vx = 2;
    p->vy = -1;
    w.game.lastMoveCount = 30;
    // Advancing the clock by 1000 before each shot clears every timed weapon's interval. The mana
    // of 5000 covers all seven costs.
    for (int code : {weapon::arrow, weapon::mine, weapon::flame, weapon::shield, weapon::axe,
                     weapon::pulse, weapon::finisher}) {
        p->clock += 1000;
        p->fireWeapon(code);
    }
    auto *arrow = w.first<Tstrela>();
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->owner(), p);
    EXPECT_EQ(arrow->ownerPlayer(), p);
    // Sprites are centred on the player's centre (320, 215). The 16 x 4 arrow therefore lands at
    // 312, 213, the 20 x 16 mine at 310, 207 and the 60 x 50 shield at 290, 190.
    EXPECT_EQ(arrow->x(), 300 + 20 - 8);
    EXPECT_EQ(arrow->y(), 200 + 15 - 2);
    EXPECT_EQ(arrow->z(), 2);
    EXPECT_EQ(arrow->angle, 64);
    EXPECT_EQ(arrow->damage, 4);
    // The arrow inherits the player's velocity of (2, -1) unchanged.
    EXPECT_EQ(arrow->vx, 2);
    EXPECT_EQ(arrow->vy, -1);
    EXPECT_EQ(arrow->image->name(), "strela0");

    auto *mine = w.first<Tmine>();
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->width(), 20);
    EXPECT_EQ(mine->height(), 16);
    EXPECT_EQ(mine->x(), 300 + 20 - 10);
    EXPECT_EQ(mine->y(), 200 + 15 - 8);
    // Mana after the cost: 5000 - 20 - 49 = 4931, life 100: 2465 + 50.
    EXPECT_EQ(mine->remaining, 2515);
    // The mine's duration starts equal to its remaining time, and it is fully opaque.
    EXPECT_EQ(mine->duration, 2515);
    EXPECT_EQ(mine->alpha, 255);

    auto *flame = w.first<Tplamen>();
    ASSERT_TRUE(flame);
    // The flame keeps the player's angle in heading while its own angle stays 0. The player counts
    // it in flamesInFlight.
    EXPECT_EQ(flame->heading, 64);
    EXPECT_EQ(flame->angle, 0);
    EXPECT_EQ(flame->vx, 2);
    EXPECT_EQ(p->flamesInFlight, 1);

    auto *shield = w.first<Tstit>();
    ASSERT_TRUE(shield);
    EXPECT_EQ(shield->owner, p);
    // The shield sprite's strength of 100 is also copied to the player's shield, and the player is
    // marked as shielded.
    EXPECT_EQ(shield->strength, 100);
    EXPECT_EQ(shield->x(), 300 + 20 - 30);
    EXPECT_EQ(shield->y(), 200 + 15 - 25);
    EXPECT_TRUE(p->shielded);
    EXPECT_EQ(p->shield, 100);

    // Thrown at speed 5 along 90 degrees, scaled by the move count 30: the player's own
    // velocity is not added.
    for (Tstrela *thrown : {(Tstrela *)w.first<Taxe>(), (Tstrela *)w.first<Tpulz>()}) {
        ASSERT_TRUE(thrown);
        EXPECT_NEAR(thrown->vx, 0, 1e-12);
        EXPECT_DOUBLE_EQ(thrown->vy, 10);
        EXPECT_EQ(thrown->angle, 64);
    }

    auto *finisher = w.first<Tdorazacka>();
    ASSERT_TRUE(finisher);
    // The finisher sits at the player's corner, not at its centre, unlike the other sprites.
    EXPECT_EQ(finisher->x(), 300);
    EXPECT_EQ(finisher->y(), 200);
    EXPECT_EQ(finisher->energy, 1000);
    EXPECT_EQ(finisher->fullEnergy, 1000);
    // Each finisher targets the other player. The second call shows this from player 2's side with
    // exactly the 100 mana it costs.
    EXPECT_EQ(finisher->target, enemy);
    EXPECT_EQ(finisher->width(), 32);

    // Player 2's finisher hunts player 1.
    enemy->mana = 100;
    enemy->fireWeapon(weapon::finisher);
    EXPECT_EQ(w.all<Tdorazacka>().back()->target, p);
}

TEST(FireWeapon, ArrowCadenceFollowsClockAndMana)
{
    const struct
    {
        // clocks lists the player clock after each tick in which the number of live arrows grew.
        int mana;
        std::vector<int> clocks; // when arrows leave, holding the button at moves of 25
    } cases[] = {
        {1000, {175, 350, 525, 700, 875, 1050, 1225, 1400}},
        // Mana regenerates by 1 per move below its maximum; the arrow waits for 20, then leaves
        // at once.
        {45, {175, 350, 550, 1050}},
    };
    for (const auto &c : cases) {
        WeaponWorld w;
        Tplayer *p = w.player();
        w.game.player1 = p;
        p->stats.mana = c.mana;
        p->mana = c.mana;
        p->weapons[0] = weapon::arrow;
        w.keys.set(KeyState::Button1, true);
        std::vector<int> fired;
        int arrows = 0;
        // Button 1 stays held, so every tick may fire. A fired arrow is detected by the growing
        // count of live sprites.
        while (p->clock < 1400) {
            w.tick(25);
            const int now = int(w.all<Tstrela>().size());
            if (now > arrows)
                fired.push_back(p->clock);
            arrows = now;
        }
        EXPECT_EQ(fired, c.clocks) << c.mana;
    }
}

TEST(FireWeapon, TimedWeaponsShareOneLastShot)
{
    WeaponWorld w;
    Tplayer *p = w.player();
    w.game.player1 = p;
    p->stats.mana = 1000;
    p->mana = 1000;
    p->weapons[0] = weapon::arrow;
    p->weapons[1] = weapon::pulse;
    w.keys.set(KeyState::Button1, true);
    w.keys.set(KeyState::Button2, true);
    std::vector<std::pair<int, int>> events; // (clock, arrows + 100 * pulses)
    int last = 0;
    while (p->clock < 1000) {
        w.tick(25);
        // all<Tstrela> finds every sprite that dynamic_casts to Tstrela. Pulses are therefore
        // subtracted from it and counted separately, in hundreds.
        const int now =
            int(w.all<Tstrela>().size() - w.all<Tpulz>().size()) + 100 * int(w.all<Tpulz>().size());
        if (now != last)
            events.push_back({p->clock, now});
        last = now;
    }
    // The arrow fires first (button 1) and holds the pulse back: the pulse needs 300 since
    // the last arrow, which never comes while arrows keep firing every 175.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), std::make_pair(175, 1));
    EXPECT_EQ(w.all<Tpulz>().size(), 0u);
    // With the arrow button released the pulse fires 300 after the last arrow.
    w.keys.set(KeyState::Button1, false);
    // Pulse and arrow read the same lastShot. The pulse can leave only once 300 of clock have
    // passed since the final arrow.
    const int lastArrow = p->lastShot;
    // With only button 2 held, the loop ticks until the first pulse appears.
    while (w.all<Tpulz>().empty())
        w.tick(25);
    EXPECT_EQ(p->lastShot, lastArrow + 300);
}

TEST(FireWeapon, MineNeedsSeventyFiveAndCostsFortyNine)
{
    for (int mana : {74, 75}) {
        WeaponWorld w;
        Tplayer *p = w.player();
        p->mana = mana;
        p->clock = 100;
        p->fireWeapon(weapon::mine);
        // A trace: 75 mana minus the cost of 49 leaves 26. At 74 the mine is refused and the mana
        // is untouched.
        EXPECT_EQ(p->mana, mana == 75 ? 26 : 74);
        EXPECT_EQ(w.all<Tmine>().size(), mana == 75 ? 1u : 0u);
        if (mana == 75) {
            EXPECT_EQ(w.first<Tmine>()->remaining, 13 + 50); // 26 div 2 + 100 div 2
        }
    }
}

TEST(FireWeapon, GhostHalvesManaAndLifeAndOnlyOneAtATime)
{
    WeaponWorld w;
    Tplayer *p = w.player();
    p->mana = 100;
    p->life = 80;
    // The ghost takes half the mana (100 to 50) and half the life (80 to 40).
    p->fireWeapon(weapon::ghost);
    ASSERT_EQ(w.all<Tghost>().size(), 1u);
    Tghost *g = w.first<Tghost>();
    EXPECT_EQ(g->remaining, 90);
    EXPECT_EQ(g->duration, 90);
    EXPECT_EQ(g->alpha, 100);
    EXPECT_EQ(g->owner, p);
    EXPECT_EQ(p->mana, 50);
    EXPECT_EQ(p->life, 40);
    EXPECT_TRUE(p->ghostActive);
    // While ghostActive is set, a second ghost is refused at no cost.
    p->fireWeapon(weapon::ghost);
    EXPECT_EQ(w.all<Tghost>().size(), 1u);
    EXPECT_EQ(p->mana, 50);
}

TEST(FireWeapon, HealingStopsAtOneHundredUnlessShielded)
{
    const struct
    {
        const char *what;
        int life, statsLife;
        bool shielded;
        int shield;
        int manaAfter, lifeAfter, shieldAfter;
        bool cured;
    } cases[] = {
        {"full life, high maximum", 100, 225, false, 0, 50, 100, 0, false},
        {"at its own maximum", 99, 99, false, 0, 40, 99, 0, true},
        {"at its maximum, shielded", 99, 99, true, 50, 40, 99, 51, true},
        {"below maximum", 60, 100, false, 0, 40, 61, 0, true},
        {"reaches maximum shielded", 99, 100, true, 80, 40, 100, 81, true},
        {"shielded above 100", 150, 225, true, 50, 40, 151, 50, true},
        {"shielded, shield full", 150, 225, true, 100, 50, 150, 100, false},
    };
    for (const auto &c : cases) {
        WeaponWorld w;
        Tplayer *p = w.player();
        p->mana = 50;
        p->life = c.life;
        p->stats.life = c.statsLife;
        p->shielded = c.shielded;
        p->shield = c.shield;
        p->fireWeapon(weapon::healing);
        EXPECT_EQ(p->mana, c.manaAfter) << c.what;
        EXPECT_EQ(p->life, c.lifeAfter) << c.what;
        EXPECT_EQ(p->shield, c.shieldAfter) << c.what;
        EXPECT_EQ(w.plays("WaveList1:cure"), c.cured ? 1 : 0) << c.what;
    }
}

TEST(FireWeapon, MachineGunReloadsOnFirstPressThenFiresRounds)
{
    WeaponWorld w;
    Tplayer *p = w.player();
    w.game.player1 = p;
    p->weapons[2] = weapon::gun;
    p->clock = 50;
    // With an empty magazine, the first press starts a reload of 1000 instead of firing. The mana
    // drops to 50, no round leaves, and the picture stays "telo0".
    p->fireWeapon(weapon::gun);
    EXPECT_EQ(p->mana, 50);
    EXPECT_EQ(p->reloadTime, 1000);
    EXPECT_EQ(p->ammo, 0);
    EXPECT_EQ(w.plays("WaveList1:reload"), 1);
    EXPECT_TRUE(w.all<Tgun>().empty());
    EXPECT_EQ(p->image->name(), "telo0"); // a reload is no cast
    // The player's own move runs the reload down; it fills the magazine to stats.mana.
    while (p->reloadTime != -1)
        w.tick(20);
    EXPECT_EQ(p->ammo, 100);
    EXPECT_EQ(p->clock, 1050);
    // Held, it fires one round per 50 of clock, 5 mana each.
    const int mana = p->mana;
    w.keys.set(KeyState::Button3, true);
    // Ten ticks of 25 give 250 of clock, which makes five rounds at one per 50. That costs 25 mana
    // while ten moves of regeneration give back 10.
    for (int i = 0; i < 10; ++i)
        w.tick(25);
    EXPECT_EQ(w.all<Tgun>().size(), 5u);
    EXPECT_EQ(p->ammo, 95);
    EXPECT_EQ(p->mana, mana - 25 + 10);
    EXPECT_EQ(w.plays("WaveList1:gun"), 5);
    EXPECT_EQ(p->image->name(), "telo2");
}

TEST(FireWeapon, CastingPictureOnlyWithoutLowPower)
{
    // A nonzero lowPower suppresses only the casting picture and castTime. Turbo's thrust of 3 is
    // applied either way.
    for (int lowPower : {0, 300}) {
        WeaponWorld w;
        Tplayer *p = w.player();
        p->lowPower = lowPower;
        p->castTime = -1;
        p->fireWeapon(weapon::turbo);
        EXPECT_DOUBLE_EQ(p->thrust, 3.0);
        EXPECT_EQ(p->image->name(), lowPower ? "telo0" : "telo2");
        EXPECT_EQ(p->castTime, lowPower ? -1 : 500);
    }
}

TEST(FireWeapon, StopShrinkAndGrow)
{
    WeaponWorld w;
    Tplayer *p = w.player(); // telo0 is 40 x 30
    p->mana = 1000;
    p->vx = 3;
    p->vy = 4;
    p->thrust = 1;
    // Stop zeroes velocity and thrust together.
    p->fireWeapon(weapon::stop);
    EXPECT_EQ(p->vx, 0);
    EXPECT_EQ(p->vy, 0);
    EXPECT_EQ(p->thrust, 0);
    // Small cuts the 40 x 30 picture to a third with truncation: 13 x 10.
    p->fireWeapon(weapon::small);
    EXPECT_EQ(p->width(), 13);
    EXPECT_EQ(p->height(), 10);
    // The size comes from the current picture, the casting one by now (also 40 x 30).
    p->fireWeapon(weapon::big);
    EXPECT_EQ(p->width(), 80);
    EXPECT_EQ(p->height(), 60);
}

TEST(FireWeapon, SlideActsTogetherWithAnotherSlot)
{
    WeaponWorld w;
    Tplayer *p = w.player();
    w.game.player1 = p;
    p->weapons[0] = weapon::slide;
    p->weapons[1] = weapon::arrow;
    p->mana = 50;
    p->vx = 10;
    p->clock = 200;
    w.keys.set(KeyState::Button1, true);
    w.keys.set(KeyState::Button2, true);
    // One tick runs both held slots: the slide starts and the arrow fires from the same 50 mana.
    w.tick(10);
    EXPECT_TRUE(p->sliding);
    EXPECT_EQ(w.all<Tstrela>().size(), 1u);
    // Only the arrow's 20 is paid. The slide is free, and sliding suspends the regeneration of 1
    // per move.
    EXPECT_EQ(p->mana, 30);              // no regeneration while sliding
    EXPECT_DOUBLE_EQ(p->vx, 10 * 0.999); // gliding, not damped
    EXPECT_EQ(w.plays("WaveList1:slide"), 1);
    EXPECT_EQ(p->image->name(), "telo2"); // the arrow was a cast; the slide is not
    // Slide alone is no cast.
    WeaponWorld v;
    Tplayer *q = v.player();
    // Without another slot firing, the slide leaves mana at 100 and the picture at "telo0".
    q->fireWeapon(weapon::slide);
    EXPECT_TRUE(q->sliding);
    EXPECT_EQ(q->mana, 100);
    EXPECT_EQ(q->image->name(), "telo0");
}

TEST(FireWeapon, DecoyCopiesThePlayerAndObeysTheSameKeys)
{
    WeaponWorld w;
    Tplayer *p = w.player(300, 200);
    w.game.player1 = p;
    p->angle = 40;
    p->weapons[0] = weapon::fake;
    p->weapons[1] = weapon::arrow;
    p->weapons[2] = weapon::mine;
    p->mana = 100;
    p->fireWeapon(weapon::fake);
    // The decoy costs all 100 mana, but the copy is made with the mana from before the cost.
    EXPECT_EQ(p->mana, 0);
    auto players = w.all<Tplayer>();
    ASSERT_EQ(players.size(), 2u);
    Tplayer *d = players[1];
    EXPECT_EQ(d->x(), 300);
    EXPECT_EQ(d->y(), 200 + 60);
    EXPECT_EQ(d->z(), 2);
    EXPECT_EQ(d->angle, 40);
    EXPECT_EQ(d->image->name(), "telo0"); // the picture before the cast changed it
    EXPECT_EQ(d->width(), 40);
    EXPECT_EQ(d->keys, p->keys);
    EXPECT_EQ(d->images, p->images);
    EXPECT_EQ(d->sounds, p->sounds);
    // The copy takes over the fake's weapon slots 1 and 2, keeps no name, and has a speed of 0.
    EXPECT_EQ(d->weapons[1], weapon::arrow);
    EXPECT_EQ(d->weapons[2], weapon::mine);
    EXPECT_EQ(d->mana, 100);
    EXPECT_EQ(d->life, 100);
    EXPECT_EQ(d->stats.speed, 0);
    EXPECT_TRUE(d->playerName.isEmpty());

    // Same keys: it turns and fires with its own mana, but cannot thrust.
    w.keys.set(KeyState::Right, true);
    w.keys.set(KeyState::Up, true);
    w.keys.set(KeyState::Button2, true);
    // A clock of 165 plus a move of 10 reaches the arrow's 175 since lastShot 0. Button 2, which
    // holds slot 1's arrow, therefore fires and takes 100 down to 80, while Right turns the angle
    // 40 to 42. Up adds no velocity because the speed is 0.
    d->clock = 165;
    d->onMove(10);
    EXPECT_EQ(d->angle, 42);
    EXPECT_EQ(d->mana, 80);
    EXPECT_EQ(d->vx, 0);
    EXPECT_EQ(d->vy, 0);
    w.keys.clear();

    // Player 1 exchanges velocities with it on contact.
    d->setX(p->x() + 5);
    d->setY(p->y() + 5);
    p->vx = 2;
    d->vx = -4;
    p->onHit(*d);
    EXPECT_EQ(p->vx, -6);
    EXPECT_EQ(d->vx, 3);
}
