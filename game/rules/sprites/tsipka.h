#pragma once

#include "game/rules/sprites/spritekind.h"
#include "platform/core/sprites.h"

struct GameState;
class Tplayer;

// A cursor: an arrow at the edge of the display showing where its player went off it, pointing
// the way the player faces, and (with `dcr`) growing with the player's distance.
class Tsipka : public TImageSpriteEx
{
public:
    static constexpr std::uint32_t kindBit = spritekind::sipka;

    Tsipka(TSpriteEngine &engine, GameState &game);

    TSprite *clone() const override { return new Tsipka(*this); }

    void onMove(int moveCount) override;

    SpriteRef<Tplayer> player; // the player it belongs to

private:
    GameState &game;
};
