#pragma once

#include "platform/core/sprites.h"

#include <cstdint>

// One bit for each of the game's sprite classes, which each class adds to its sprite's kinds;
// a subclass's sprite carries its bases' bits too.
namespace spritekind {
enum : std::uint32_t {
    player = 1u << 0,
    strela = 1u << 1,
    axe = 1u << 2,
    gun = 1u << 3,
    plamen = 1u << 4,
    pulz = 1u << 5,
    bod = 1u << 6,
    dorazacka = 1u << 7,
    ghost = 1u << 8,
    mine = 1u << 9,
    staticsprite = 1u << 10,
    stit = 1u << 11,
    sipka = 1u << 12,
    funct = 1u << 13,
};
} // namespace spritekind

// The sprite as a T when it is one (or of a class derived from T), otherwise null: what
// dynamic_cast answers for the game's sprite classes, at the cost of one test.
template <class T> T *spriteAs(TSprite *sprite)
{
    return sprite && (sprite->kindBits() & T::kindBit) ? static_cast<T *>(sprite) : nullptr;
}
template <class T> const T *spriteAs(const TSprite *sprite)
{
    return sprite && (sprite->kindBits() & T::kindBit) ? static_cast<const T *>(sprite) : nullptr;
}
