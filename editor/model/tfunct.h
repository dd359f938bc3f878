#pragma once

#include "editor/model/tstaticsprite.h"
#include "environment/envfile.h"

#include <QRect>

// What the markers draw. By default only the selected object's marker shows its reach; with
// everyReach set, the marker of every active function shows it too, the selected one stronger.
struct MarkerStyle
{
    bool everyReach = false;
};

namespace editor {

// The function marker of a placed object: the values of its turret function, with the launch
// point as the sprite's position. It has no picture and no size, so a click never finds it; it
// draws the trigger box, the launch point and the aim of its owner while the owner is selected.
class Tfunct : public TImageSprite
{
public:
    Tfunct(TSpriteEngine &engine, const MarkerStyle &style);
    void onDraw(QPainter &canvas) override;

    // Integers as typed; the booleans too (any value but 0 is true for the game).
    int spinmin = 0;
    int spinmax = 0;
    int spin = 0;     // starting aim, 256 units per turn
    int interval = 0; // move counts per unit of rotation; 0 = none
    int tleft = 0;    // trigger box in world pixels
    int ttop = 0;
    int tright = 0;
    int tbottom = 0;
    int atack = 0; // 1 arrow, 2 axe, 3 pulse, 4 finisher
    int rottospr = 0;
    int fire = 0;
    int active = 0;
    int atcinterval = 0; // least milliseconds between launches
    int allowmain = 0;
    int rotmain = 0;
    QString img; // picture of what it launches
    QString snd; // sound at each launch
    int pwr = 0;
    int xsp = 0;
    int ysp = 0;
    SpriteRef<Tstaticsprite> owner;
    int liv = 0;

    // The values as the file keeps them; the launch point rounded.
    EnvFunct values() const;
    void setValues(const EnvFunct &values);

    // The world rectangle the reach drawing can touch (for skipping markers out of view).
    QRect reachBounds() const;

private:
    // strong: the selected object's marker, in the full colours; else a faint one.
    void drawReach(QPainter &canvas, bool strong) const;

    const MarkerStyle &style_;
};

} // namespace editor
