/*
 * Keeps a turret function's values on a sprite that has no picture, with the launch point held as
 * the sprite's position rather than as fields. values and setValues copy field by field to and
 * from EnvFunct, rounding the position on the way out. drawReach paints the trigger box, the
 * launch dot and a 100-pixel aim line, and reachBounds returns a rectangle covering all of that.
 * Every coordinate passes through limited first, so that both agree and extreme file values stay
 * within the painter's range.
 */
#include "editor/model/tfunct.h"

#include "platform/core/units.h"

#include <QPainter>
#include <algorithm>

namespace {

// Values of a hand-edited file may lie anywhere in the int range; the painter's arithmetic
// must not overflow on them. Far beyond any screen at every zoom.
constexpr int drawLimit = 1 << 24;

// Clamps to ±16777216 (2^24), so that adding the aim length or the margins cannot overflow an int.
int limited(int v)
{
    return std::clamp(v, -drawLimit, drawLimit);
}

constexpr int aimLength = 100; // pixels

} // namespace

namespace editor {

Tfunct::Tfunct(TSpriteEngine &engine, const MarkerStyle &style)
    : TImageSprite(engine), style_(style)
{
}

EnvFunct Tfunct::values() const
{
    EnvFunct f;
    f.active = active;
    f.allowmain = allowmain;
    f.atack = atack;
    f.atcinterval = atcinterval;
    f.fire = fire;
    f.img = img;
    f.interval = interval;
    f.pwr = pwr;
    f.rottospr = rottospr;
    f.snd = snd;
    f.spin = spin;
    f.spinmax = spinmax;
    f.spinmin = spinmin;
    f.tbottom = tbottom;
    f.tleft = tleft;
    f.tright = tright;
    f.ttop = ttop;
    // The position is floating point; positions set by setValues are whole numbers, so they come
    // back unchanged.
    f.x = Round(x());
    f.xsp = xsp;
    f.y = Round(y());
    f.ysp = ysp;
    f.liv = liv;
    f.rotmain = rotmain;
    return f;
}

void Tfunct::setValues(const EnvFunct &f)
{
    active = f.active;
    allowmain = f.allowmain;
    atack = f.atack;
    atcinterval = f.atcinterval;
    fire = f.fire;
    img = f.img;
    interval = f.interval;
    pwr = f.pwr;
    rottospr = f.rottospr;
    snd = f.snd;
    spin = f.spin;
    spinmax = f.spinmax;
    spinmin = f.spinmin;
    tbottom = f.tbottom;
    tleft = f.tleft;
    tright = f.tright;
    ttop = f.ttop;
    // x and y go to the sprite's position, not to fields, so they move the marker itself.
    setPosition(f.x, f.y);
    xsp = f.xsp;
    ysp = f.ysp;
    liv = f.liv;
    rotmain = f.rotmain;
}

QRect Tfunct::reachBounds() const
{
    const QPoint launch(limited(Round(x())), limited(Round(y())));
    // normalized() makes swapped edges still give a box; for example, tleft 100 and tright 20
    // cover x from 20 to 100.
    const QRect box =
        QRect(QPoint(limited(tleft), limited(ttop)), QPoint(limited(tright), limited(tbottom)))
            .normalized();
    // This square holds the aim line in any direction, plus the 2-pixel dot radius.
    const QRect around(launch - QPoint(aimLength + 2, aimLength + 2),
                       launch + QPoint(aimLength + 2, aimLength + 2));
    // The extra 2 pixels allow for the 2-pixel pen.
    return box.united(around).adjusted(-2, -2, 2, 2);
}

void Tfunct::drawReach(QPainter &canvas, bool strong) const
{
    const int alpha = strong ? 255 : 110;
    const QColor navy(0, 0, 128, alpha);
    canvas.save();
    // The thicker pen is used only when every reach is shown, to set the selected marker apart
    // from the faint ones.
    canvas.setPen(QPen(navy, strong && style_.everyReach ? 2 : 1));
    // The box covers [tleft, tright) x [ttop, tbottom), as a rectangle between two corners does.
    const QRect box =
        QRect(QPoint(limited(tleft), limited(ttop)), QPoint(limited(tright), limited(tbottom)))
            .normalized();
    canvas.setBrush(QBrush(QColor(0, 0, 255, alpha), Qt::DiagCrossPattern));
    canvas.drawRect(box.adjusted(0, 0, -1, -1));

    const QPoint launch(limited(Round(x())), limited(Round(y())));
    canvas.setBrush(QColor(255, 0, 0, alpha));
    canvas.drawEllipse(QRect(launch - QPoint(2, 2), launch + QPoint(2, 2)).adjusted(0, 0, -1, -1));

    const QPointF d = directionOf(spin);
    // The line runs from the launch point along spin's direction scaled by aimLength, with its end
    // rounded to whole pixels.
    canvas.drawLine(launch, launch + QPoint(Round(d.x() * aimLength), Round(d.y() * aimLength)));
    canvas.restore();
}

void Tfunct::onDraw(QPainter &canvas)
{
    // The owner may be null. An unselected owner's marker draws only with everyReach and a nonzero
    // active, and otherwise draws nothing.
    const Tstaticsprite *o = owner;
    const bool selectedOwner = o && o->selected;
    if (selectedOwner)
        drawReach(canvas, true);
    else if (style_.everyReach && active != 0)
        drawReach(canvas, false);
}

} // namespace editor
