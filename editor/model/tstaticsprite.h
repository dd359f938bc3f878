#pragma once

#include "platform/core/sprites.h"

#include <QString>
#include <cstdint>

// Identifies a placed object for as long as the editor runs, also after it has been deleted
// and brought back by an undo: commands name objects by it, never by address.
using ObjectId = std::uint64_t;

namespace editor {

class Tfunct;

// The editor's placed object: a picture at a place, with the values the environment file keeps
// for it. It is a picture of the arena, not a simulation: it never moves by itself.
class Tstaticsprite : public TImageSpriteEx
{
public:
    Tstaticsprite(TSpriteEngine &engine, ObjectId id);

    int live = 0;            // hits before it breaks
    QString onhit;           // sound when a shot strikes it
    QString onbrake;         // sound when it breaks
    QString gibs;            // picture of its debris
    bool push = false;       // gravity acts on it
    int hurt = 0;            // taken from a player who runs into it
    int material = 0;        // the file's value as typed: 0 intangible ... 3 water
    bool selected = false;   // this is the selected object
    SpriteRef<Tfunct> funct; // its function marker, always present
    // The place it was last given (by the file, the panel or a command), which may lie beyond
    // the bounds its position is kept within: written back as long as it has not moved.
    int givenX = 0, givenY = 0;

    const ObjectId id;
};

} // namespace editor
