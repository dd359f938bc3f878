#pragma once

#include "game/rules/sprites/spritekind.h"
#include "game/rules/sprites/tstrela.h"

// The axe: thrown, it flies an arc (drag on x, gravity on y), spins, and takes 30 per
// overlapping move.
class Taxe : public Tstrela
{
public:
    static constexpr std::uint32_t kindBit = spritekind::axe;

    explicit Taxe(TSpriteEngine &engine);

    TSprite *clone() const override { return new Taxe(*this); }

    void onHit(TSprite &other) override;
    void onMove(int moveCount) override;
};
