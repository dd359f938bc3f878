#pragma once

#include "environment/envfile.h"

#include <QString>
#include <vector>

// Which names the game looks up in an arena's collections, and where. Match setup looks every
// one of them up before a match starts, so that a missing one fails the start and never a tick;
// the editor's check lists the same ones. Both read this table, so they cannot disagree.
namespace arenanames {
inline const QString bulletLabel = QStringLiteral("Blabel");  // shown while time is slowed
inline const QString splash = QStringLiteral("splash");       // a player falling into water
inline const QString finisher = QStringLiteral("doraz");      // the finishers hunting players
inline const QString finisherTrail = QStringLiteral("drbod"); // the marks a finisher leaves
inline const QString deathSign = QStringLiteral("dead");      // beside a dead player, if present
} // namespace arenanames

// A name and the list the game looks it up in.
struct NeededName
{
    enum class List { images, sounds };
    List list;
    QString name;
    // Where the name comes from: the file's key ("image", "onhit", "gibs", "img", "back" ...),
    // or empty for a picture the game itself takes from the arena's collection.
    QString key;

    bool operator==(const NeededName &) const = default;
};

// The match options that decide what the arena as a whole must hold.
struct ArenaNeeds
{
    bool bulletTime = true; // the label of slowed time
    bool finishers = true;  // the finishers and their trail
};

// The names setup looks up for the arena as a whole: the background and the pictures the game
// itself takes from the arena's collection for these options.
std::vector<NeededName> arenaNames(const EnvHeader &header, const ArenaNeeds &needs);
// The names setup looks up for one object: its picture, the sounds and debris of its material
// (unknown materials count as solid), and what its function launches.
std::vector<NeededName> objectNames(const EnvObject &object);
// Pictures the game shows only when the collection has them: their absence fails nothing.
std::vector<NeededName> optionalNames();
