#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

class Tplayer;
struct GameState;

// The byte a weapon slot holds. Only 1 to 16 are ever stored.
namespace weapon {
constexpr int arrow = 1;     // "Strela"
constexpr int mine = 2;      // "Mina"
constexpr int ghost = 3;     // "Duch"
constexpr int flame = 4;     // "Plamen"
constexpr int healing = 5;   // "Ozdravovanie"
constexpr int slide = 6;     // "Slide"
constexpr int shield = 7;    // "Štít"
constexpr int turbo = 8;     // "Turbo": thrust boost
constexpr int stop = 9;      // "Stop": full stop
constexpr int small = 10;    // "Small": shrink
constexpr int big = 11;      // "Big": grow
constexpr int fake = 12;     // "Fake": decoy
constexpr int finisher = 13; // "Duchs": finisher ghost
constexpr int gun = 14;      // "Gulomet": machine gun
constexpr int axe = 15;      // "Sekera"
constexpr int pulse = 16;    // "Pulz"
constexpr int count = 16;
} // namespace weapon

// What a weapon asks and costs. Cooldowns are in the player's clock (game milliseconds) since the
// last timed cast: every weapon with a cooldown starts it anew, so they all share one timer.
struct WeaponInfo
{
    int code;
    const char *name;    // UTF-8, as the lists show it and the settings keep it
    bool offered;        // one of the ten the weapon lists offer
    int cooldown;        // least clock since the last timed cast; 0 = none, and no timer started
    int minimumMana;     // least mana to cast; 0 = no mana condition
    int cost;            // mana a cast spends
    const char *picture; // the player's picture it launches ("" none)
    const char *sound;   // the player's sound of a cast ("" none)
};

inline constexpr std::array<WeaponInfo, weapon::count> weaponTable{{
    {weapon::arrow, "Strela", true, 175, 20, 20, "strela0", "fire"},
    {weapon::mine, "Mina", true, 100, 75, 49, "mine", "mine"},
    {weapon::ghost, "Duch", true, 0, 0, 0, "duch", "ghost"},
    // The flame's sound runs while flames fly, not per cast.
    {weapon::flame, "Plamen", true, 15, 8, 8, "plamen1", ""},
    {weapon::healing, "Ozdravovanie", true, 0, 10, 10, "", "cure"},
    {weapon::slide, "Slide", true, 0, 0, 0, "", ""},
    {weapon::shield, "Štít", true, 0, 100, 100, "shield", "shield on"},
    {weapon::turbo, "Turbo", false, 0, 20, 20, "", ""},
    {weapon::stop, "Stop", false, 0, 20, 20, "", ""},
    {weapon::small, "Small", false, 0, 60, 60, "", ""},
    {weapon::big, "Big", false, 0, 60, 60, "", ""},
    {weapon::fake, "Fake", false, 0, 100, 100, "", ""},
    {weapon::finisher, "Duchs", false, 0, 100, 100, "duch", ""},
    {weapon::gun, "Gulomet", true, 50, 5, 5, "gun", "gun"},
    {weapon::axe, "Sekera", true, 300, 50, 50, "axe", ""},
    {weapon::pulse, "Pulz", true, 300, 80, 80, "pulz", ""},
}};

// The machine gun's magazine: an empty one reloads first, which is no cast.
namespace gunreload {
constexpr int cost = 50;       // mana, also the least mana to start it
constexpr int duration = 1000; // clock until the magazine is full again
} // namespace gunreload

// The table's row of a code, or null outside 1..16.
constexpr const WeaponInfo *weaponInfo(int code)
{
    return code >= 1 && code <= weapon::count ? &weaponTable[std::size_t(code - 1)] : nullptr;
}

// Exact, case-sensitive match against the sixteen names; any other text, the empty one
// included, is the arrow.
int weaponCode(const QString &text);
// The name of a code, or an empty text outside 1..16.
QString weaponName(int code);
// The ten names the weapon lists offer, in their sorted order; the six others are only
// understood when typed into an editable list.
QStringList offeredWeaponNames();

// Stores the weapon the text names in slot 1, 2 or 3 of the player (another slot number
// changes nothing).
void setWeaponSlot(Tplayer &player, int slot, const QString &text);

// The six weapon lists in the order match setup reads them: zbran11, zbran12, zbran13 feed
// player 1's slots 1..3, zbran21, zbran22, zbran23 player 2's.
enum class WeaponList { zbran11, zbran12, zbran13, zbran21, zbran22, zbran23 };

// The weapon choice of one list: maps its text and stores the code in the slot it feeds. A
// player that does not exist yet is left alone.
void zbran11Change(GameState &game, WeaponList list, const QString &text);

// Weapon initialisation of match setup: zbran11Change for the six texts, in list order.
void initWeapons(GameState &game, const std::array<QString, 6> &texts);
