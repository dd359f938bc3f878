#pragma once

#include "game/rules/sprites/spritekind.h"
#include "game/rules/sprites/tstrela.h"

// The pulse: flies straight, fades as it ages, passes through shields, and instead of taking
// life drains the target's mana (low power). A target already drained is freed and the drain
// jumps back to the shooter.
class Tpulz : public Tstrela
{
public:
    static constexpr std::uint32_t kindBit = spritekind::pulz;

    explicit Tpulz(TSpriteEngine &engine);

    TSprite *clone() const override { return new Tpulz(*this); }

    void onHit(TSprite &other) override;
    void onMove(int moveCount) override;

    static constexpr int lowPowerTime = 5000;
};
