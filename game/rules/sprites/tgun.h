#pragma once

#include "game/rules/sprites/spritekind.h"
#include "game/rules/sprites/tstrela.h"

// The machine-gun bullet: a fast arrow (thrust 0.7) that lives half as long and takes 2.
class Tgun : public Tstrela
{
public:
    static constexpr std::uint32_t kindBit = spritekind::gun;

    explicit Tgun(TSpriteEngine &engine);

    TSprite *clone() const override { return new Tgun(*this); }

    void onHit(TSprite &other) override;
    void onMove(int moveCount) override;
};
