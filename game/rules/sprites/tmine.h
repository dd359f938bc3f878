#pragma once

#include "game/rules/sprites/spritekind.h"
#include "game/rules/sprites/tghost.h"

// The mine: lies where it was laid, spins and fades, and hurts the opponent on contact until
// its time runs out or a shield destroys it.
class Tmine : public Tghost
{
public:
    static constexpr std::uint32_t kindBit = spritekind::mine;

    explicit Tmine(TSpriteEngine &engine);

    TSprite *clone() const override { return new Tmine(*this); }

    void onMove(int moveCount) override;
};
