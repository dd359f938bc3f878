#pragma once

#include <QString>
#include <QStringList>

// Every picture and sound the game looks up in a player's own collections. The match refers to
// them only through these names, and match setup tests a collection against the same tables,
// so a name the match uses can never be missing from the test.
namespace playerimage {
inline const QString telo0 = QStringLiteral("telo0");     // the body at rest
inline const QString telo1 = QStringLiteral("telo1");     // the body hurt
inline const QString telo2 = QStringLiteral("telo2");     // the body casting
inline const QString strela0 = QStringLiteral("strela0"); // an arrow, and its two worn looks
inline const QString strela1 = QStringLiteral("strela1");
inline const QString strela2 = QStringLiteral("strela2");
inline const QString plamen1 = QStringLiteral("plamen1"); // a flame as it ages
inline const QString plamen2 = QStringLiteral("plamen2");
inline const QString plamen3 = QStringLiteral("plamen3");
inline const QString duch = QStringLiteral("duch"); // the ghost, also the finisher ghost
inline const QString mine = QStringLiteral("mine");
inline const QString sipka = QStringLiteral("sipka"); // the edge cursor
inline const QString plbod = QStringLiteral("plbod"); // a trail mark
inline const QString crbod = QStringLiteral("crbod"); // a blood mark
inline const QString shield = QStringLiteral("shield");
inline const QString axe = QStringLiteral("axe");
inline const QString gun = QStringLiteral("gun"); // a machine-gun bullet
inline const QString pulz = QStringLiteral("pulz");
} // namespace playerimage

namespace playersound {
inline const QString fall = QStringLiteral("fall"); // bouncing off an object
inline const QString slide = QStringLiteral("slide");
inline const QString shieldOn = QStringLiteral("shield on");
inline const QString shieldOff = QStringLiteral("shield off");
inline const QString shieldHit = QStringLiteral("shield hit");
inline const QString hit = QStringLiteral("hit");
inline const QString flame = QStringLiteral("flame");
inline const QString ghost = QStringLiteral("ghost");
inline const QString fire = QStringLiteral("fire"); // an arrow leaves
inline const QString mine = QStringLiteral("mine");
inline const QString dead = QStringLiteral("dead");
inline const QString cure = QStringLiteral("cure");
inline const QString gun = QStringLiteral("gun");
inline const QString lowpwr = QStringLiteral("lowpwr"); // a pulse drains the player
inline const QString water = QStringLiteral("water");
inline const QString reload = QStringLiteral("reload");
} // namespace playersound

// A name of a player's collection and whether match setup tests for it.
struct PlayerAssetName
{
    const QString &name;
    bool tested;
};

// In the order match setup tests them.
inline const PlayerAssetName playerImageNames[] = {
    {playerimage::telo0, true},   {playerimage::telo1, true},   {playerimage::telo2, true},
    {playerimage::strela0, true}, {playerimage::strela1, true}, {playerimage::strela2, true},
    {playerimage::plamen1, true}, {playerimage::plamen2, true}, {playerimage::plamen3, true},
    {playerimage::duch, true},    {playerimage::mine, true},    {playerimage::sipka, true},
    {playerimage::plbod, true},   {playerimage::crbod, true},   {playerimage::shield, true},
    {playerimage::axe, true},     {playerimage::gun, true},     {playerimage::pulz, true},
};

// "reload" is played but has never been part of the test.
inline const PlayerAssetName playerSoundNames[] = {
    {playersound::fall, true},      {playersound::slide, true},     {playersound::shieldOn, true},
    {playersound::shieldOff, true}, {playersound::shieldHit, true}, {playersound::hit, true},
    {playersound::flame, true},     {playersound::ghost, true},     {playersound::fire, true},
    {playersound::mine, true},      {playersound::dead, true},      {playersound::cure, true},
    {playersound::gun, true},       {playersound::lowpwr, true},    {playersound::water, true},
    {playersound::reload, false},
};

// The names of a table that match setup tests, in order.
template <std::size_t N> QStringList testedNames(const PlayerAssetName (&table)[N])
{
    QStringList names;
    for (const PlayerAssetName &entry : table)
        if (entry.tested)
            names << entry.name;
    return names;
}
