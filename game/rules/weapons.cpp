/*
 * Maps weapon names to the codes a slot stores and back, and applies the six weapon lists of match
 * setup to the two players' slots. The name table is built once from weaponTable, indexed by code
 * minus one, and lookups scan it. initWeapons routes each list through zbran11Change, which picks
 * the player and the slot from the list's position.
 */
#include "game/rules/weapons.h"

#include "game/rules/gamestate.h"
#include "game/rules/sprites/tplayer.h"

#include <algorithm>

namespace {

// Index = code - 1.
const std::array<QString, weapon::count> &names()
{
    // The lambda runs only on the first call; later calls return the same table.
    static const std::array<QString, weapon::count> table = [] {
        std::array<QString, weapon::count> t;
        for (const WeaponInfo &w : weaponTable)
            t[std::size_t(w.code - 1)] = QString::fromUtf8(w.name);
        return t;
    }();
    return table;
}

} // namespace

int weaponCode(const QString &text)
{
    const auto &table = names();
    for (int i = 0; i < weapon::count; ++i) {
        if (table[i] == text) // QString comparison is exact and case-sensitive
            return i + 1;
    }
    // Unknown text falls back to the arrow rather than failing.
    return weapon::arrow;
}

QString weaponName(int code)
{
    if (code < 1 || code > weapon::count)
        return {};
    return names()[code - 1];
}

QStringList offeredWeaponNames()
{
    QStringList offered;
    for (const WeaponInfo &w : weaponTable)
        if (w.offered)
            offered << QString::fromUtf8(w.name);
    // The lists keep their items sorted; by code point "Štít" comes after "Strela", as in Slovak.
    std::sort(offered.begin(), offered.end());
    return offered;
}

void setWeaponSlot(Tplayer &player, int slot, const QString &text)
{
    // A slot number outside the player's slots changes nothing.
    if (slot >= 1 && slot <= int(player.weapons.size()))
        player.weapons[std::size_t(slot - 1)] = std::uint8_t(weaponCode(text));
}

void zbran11Change(GameState &game, WeaponList list, const QString &text)
{
    const int index = int(list);
    // For zbran22, index 4 selects player 2 and 4 % 3 + 1 gives slot 2.
    Tplayer *player = index < 3 ? game.player1 : game.player2;
    if (player)
        setWeaponSlot(*player, index % 3 + 1, text);
}

void initWeapons(GameState &game, const std::array<QString, 6> &texts)
{
    for (int i = 0; i < 6; ++i)
        zbran11Change(game, WeaponList(i), texts[i]);
}
