#pragma once

#include "environment/envfile.h"

#include <QString>
#include <vector>

// Which names the game looks up in an arena's collections, where, and when. The game's match
// setup looks up the names of the arena step from this table as it reads the arena; the others
// are met later: at the setup step that builds what needs them, or only once the match runs.
// The editor's check lists all of them from the same table, so the two cannot disagree.
namespace arenanames {
inline const QString bulletLabel = QStringLiteral("Blabel");  // shown while time is slowed
inline const QString splash = QStringLiteral("splash");       // a player falling into water
inline const QString finisher = QStringLiteral("doraz");      // the finishers hunting players
inline const QString finisherTrail = QStringLiteral("drbod"); // the marks a finisher leaves
inline const QString deathSign = QStringLiteral("dead");      // beside a dead player, if present
} // namespace arenanames

// A name, the list the game looks it up in, and when.
struct NeededName
{
    enum class List { images, sounds };
    // When a missing name stops the game.
    enum class When {
        arena,     // setup, while the arena is read: the environment's message
        laterStep, // setup, at the later step that builds what uses it: the general error
        match,     // while the match runs: the tick that needs it fails
    };
    List list;
    QString name;
    // Where the name comes from: the file's key ("image", "onhit", "gibs", "img", "back" ...),
    // or empty for a picture the game itself takes from the arena's collection.
    QString key;
    When when = When::arena;

    bool operator==(const NeededName &) const = default;
};

// The match options that decide what the arena as a whole must hold.
struct ArenaNeeds
{
    bool bulletTime = true;  // the label of slowed time
    bool finishers = true;   // the players' finishers
    bool flightTrail = true; // the trail flying finishers leave
};

// The names looked up for the arena as a whole: the background and the pictures the game itself
// takes from the arena's collection for these options.
std::vector<NeededName> arenaNames(const EnvHeader &header, const ArenaNeeds &needs);
// The names looked up for one object: its picture, the sounds and debris of its material
// (unknown materials count as solid), what its function launches, and, for a function that
// launches finishers, their trail (met only in the match, and only with the flight trail on).
std::vector<NeededName> objectNames(const EnvObject &object);
// Pictures the game shows only when the collection has them: their absence fails nothing.
std::vector<NeededName> optionalNames();
