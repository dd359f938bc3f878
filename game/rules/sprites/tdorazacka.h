#pragma once

#include "game/rules/sprites/spritekind.h"
#include "platform/core/sprites.h"

struct GameState;
class Tplayer;

// A finisher: a homing sprite that chases its target and hurts any player it touches. An
// endless one (energy -25) lives for the whole match; the others shrink with their energy and
// die when it runs out.
class Tdorazacka : public TImageSpriteEx
{
public:
    static constexpr std::uint32_t kindBit = spritekind::dorazacka;

    Tdorazacka(TSpriteEngine &engine, GameState &game);

    TSprite *clone() const override { return new Tdorazacka(*this); }

    void onHit(TSprite &other) override;
    void onMove(int moveCount) override;

    static constexpr int endless = -25;

    SpriteRef<Tplayer> target; // the player it chases; none: it drifts on its last heading
    double vx = 0;             // pixels per move
    double vy = 0;
    int energy = 0;     // remaining energy, or `endless`
    int fullEnergy = 0; // energy at creation; the size scales by energy / fullEnergy

private:
    GameState &game;
};
