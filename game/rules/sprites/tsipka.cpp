/*
 * Each move, keeps a player's cursor on the surface edge. When the player's top-left corner leaves
 * the surface, the cursor moves to the crossed edge at the player's row or column and is shown. It
 * is then clamped inside and turned to the player's angle.
 */
#include "game/rules/sprites/tsipka.h"

#include "game/rules/gamestate.h"
#include "game/rules/sprites/tplayer.h"
#include "platform/core/units.h"

#include <cmath>

Tsipka::Tsipka(TSpriteEngine &engine, GameState &game) : TImageSpriteEx(engine), game(game)
{
    addKind(kindBit);
    collides = false;
}

void Tsipka::onMove(int)
{
    if (!player)
        return;
    const Tplayer &p = *player;
    const QRect surface = game.engine.surfaceRect();
    const int W = surface.width(), H = surface.height();
    if (p.x() < 0) {
        setX(0);
        setY(p.y());
    }
    if (p.x() > W) {
        setX(W - width());
        setY(p.y());
    }
    if (p.y() < 0) {
        setY(0);
        setX(p.x());
    }
    if (p.y() > H) {
        setY(H - height());
        setX(p.x());
    }
    // Only the player's top-left corner counts.
    visible = !(0 < p.x() && p.x() < W && 0 < p.y() && p.y() < H);
    if (x() < 0)
        setX(0);
    if (x() + width() > W)
        setX(W - width());
    if (y() < 0)
        setY(0);
    if (y() + height() > H)
        setY(H - height());
    angle = p.angle;
    // With dcr on, the size is the picture's size times the distance over 1000, but never below
    // half the picture. At distance 400, a 40-pixel picture would be 16 wide and is raised to 20.
    if (game.dcr && image) {
        const double d = std::hypot(p.x() - x(), p.y() - y());
        setWidth(Round(image->pictureWidth() * d / 1000));
        setHeight(Round(image->pictureHeight() * d / 1000));
        setWidth(std::max(width(), units::div(image->pictureWidth(), 2)));
        setHeight(std::max(height(), units::div(image->pictureHeight(), 2)));
    }
}
