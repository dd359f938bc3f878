/*
 * Runs a wizard's life each move. onMove calls collideWithWorld, countDown, bleed, steer, the
 * weapon slots, fly and leaveTrail in that order. The collide() call in the first step feeds
 * onHit, which sets inWater and changes velocity before steering and thrust use them. Pictures and
 * sounds come from the player's own lists through ownImage and playSound. Drawing adds a status
 * display of four bars and an optional name, placed by statusAnchor so that it stays on the
 * surface.
 */
#include "game/rules/sprites/tplayer.h"

#include "game/rules/damage.h"
#include "game/rules/playerassets.h"
#include "game/rules/sprites/tbod.h"
#include "game/rules/sprites/tstaticsprite.h"
#include "game/rules/weapons.h"
#include "platform/core/error.h"
#include "platform/core/units.h"

#include <QFont>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

using zk3::Tstaticsprite;

Tplayer::Tplayer(TSpriteEngine &engine, GameState &game) : TImageSpriteEx(engine), game(game)
{
    addKind(kindBit);
    collides = true;
}

ImagePtr Tplayer::ownImage(const QString &name) const
{
    // A player without an image list throws with the requested name, as a missing picture would.
    if (!images)
        throw Error(QStringLiteral("Image '%1' not found").arg(name));
    return images->find(name);
}

void Tplayer::showBody(const QString &name)
{
    image = ownImage(name);
}

void Tplayer::playSound(const QString &name)
{
    if (!sounds)
        return;
    // With game sound on, the list itself plays the sound. With it off, only a wave the list holds
    // is touched, so a missing name is skipped.
    if (game.snd)
        sounds->play(name);
    else if (WavePtr wave = sounds->tryFind(name))
        wave->play();
}

void Tplayer::stopSound(const QString &name)
{
    if (!sounds)
        return;
    if (game.snd)
        sounds->stop(name);
    else if (WavePtr wave = sounds->tryFind(name))
        wave->stop();
}

void Tplayer::onHit(TSprite &other)
{
    if (auto *object = spriteAs<Tstaticsprite>(&other)) {
        // Water only marks the player as in water; collideWithWorld compares this with the
        // previous move to decide on a splash.
        if (object->water) {
            inWater = true;
            if (object->hurt > 0)
                hitPlayer(*this, object->hurt);
        } else {
            if (object->supported) {
                // A supported object bounces the player back at one and a half times its speed,
                // e.g. vx 2 becomes -3.
                vx = -vx * 1.5;
                vy = -vy * 1.5;
            } else {
                // A falling object drags the player down with it.
                vy = (vy + game.lastMoveCount / 10.0) * 1.5;
            }
            // The fall sound plays on each contact reported with a solid object, not only the
            // first.
            playSound(playersound::fall);
            if (object->hurt > 0)
                hitPlayer(*this, object->hurt);
        }
    }
    // Only player 1's own test exchanges, so a contact is resolved once per move.
    if (game.plc && this == game.player1) {
        if (auto *otherPlayer = spriteAs<Tplayer>(&other)) {
            // The players swap velocities, each boosted by 1.5: with vx 2 against 4, this player
            // ends at 6 and the other at 3.
            const double oldVx = vx, oldVy = vy;
            vx = otherPlayer->vx * 1.5;
            vy = otherPlayer->vy * 1.5;
            otherPlayer->vx = oldVx * 1.5;
            otherPlayer->vy = oldVy * 1.5;
        }
    }
}

void Tplayer::onDraw(QPainter &canvas)
{
    TImageSpriteEx::onDraw(canvas);
    if (game.hlt)
        drawStatus(canvas);
}

void Tplayer::splash()
{
    playSound(playersound::water);
    const ImagePtr picture = game.sys.find(QStringLiteral("splash"));
    // This makes 41 drops at 5-degree steps from 175 to 375 degrees, each at speed 10. The sine is
    // negative for most of these angles, so most drops start with a negative vy.
    for (int i = 35; i <= 75; ++i) {
        const double a = i * 5 * std::numbers::pi / 180;
        Tbod *mark = makeMark(game, picture, 500, 0);
        mark->vx = std::cos(a) * 10;
        mark->vy = std::sin(a) * 10;
        // The same angle in the engine's angle units, so each drop's picture faces along its
        // flight.
        mark->angle = degreesToUnits(i * 5);
        centreWithScatter(game, *mark, *this);
    }
}

void Tplayer::onMove(int moveCount)
{
    const int mc = moveCount;
    collideWithWorld();
    // Cleared before firing, so only a Slide fired in this move makes fly() glide.
    sliding = false;
    // Set after the collision pass, so onHit's falling drag in this move still uses the previous
    // move's count.
    game.lastMoveCount = mc;
    // Game time wraps after 24 days, as totalTime does; only differences of it count.
    clock = int(unsigned(clock) + unsigned(mc));
    countDown(mc);
    bleed();
    steer(mc);
    // Every slot whose button is held fires in the same move; fireWeapon checks readiness itself.
    for (std::size_t slot = 0; slot < weapons.size(); ++slot)
        if (held(fireKeys[slot]))
            fireWeapon(weapons[slot]);
    fly(mc);
    leaveTrail();
}

void Tplayer::collideWithWorld()
{
    // inWater is rebuilt by this pass's hits; a change either way, entering or leaving, splashes.
    wasInWater = inWater;
    inWater = false;
    collide();
    if (inWater != wasInWater)
        splash();
}

void Tplayer::countDown(int mc)
{
    // -1 means idle; when the time runs out, the casting picture gives way to the plain body.
    if (castTime != -1) {
        castTime -= mc;
        if (castTime <= 0) {
            castTime = -1;
            showBody(playerimage::telo0);
        }
    }
    if (reloadTime != -1) {
        reloadTime -= mc;
        const bool hasGun = std::find(weapons.begin(), weapons.end(), weapon::gun) != weapons.end();
        // Reload completes only while a gun sits in a slot; otherwise reloadTime keeps falling and
        // the magazine stays as it was.
        if (reloadTime <= 0 && hasGun) {
            ammo = stats.mana;
            reloadTime = -1;
        }
    }
    // hurtTime counts moves rather than move-count units, up to 101. At 100 the hurt picture is
    // replaced by the plain body.
    if (hurtTime <= 100) {
        ++hurtTime;
        if (hurtTime == 100)
            showBody(playerimage::telo0);
    }
}

void Tplayer::bleed()
{
    // A blood mark drops every move while a hit is recent, with the krv option on.
    if (game.krv && hurtTime <= 100) {
        Tbod *blood = makeMark(game, ownImage(playerimage::crbod), 800, 10);
        centreWithScatter(game, *blood, *this);
    }
}

void Tplayer::steer(int mc)
{
    if (held(KeyState::Left))
        angle = units::turned(angle, -units::div(mc, 5));
    if (held(KeyState::Right))
        angle = units::turned(angle, units::div(mc, 5));

    // Under low power the thrust keys do nothing and mana drains by 4 per move, floored at 0,
    // until lowPower runs out. Thrust already set still decays in fly().
    if (lowPower > 0) {
        if (mana > 0)
            mana -= 4;
        if (mana < 0)
            mana = 0;
        lowPower -= units::div(mc, 2);
    } else {
        // Down gives a third of the speed backwards; when both keys are held, Down wins because it
        // is applied last.
        if (held(KeyState::Up))
            thrust = stats.speed;
        if (held(KeyState::Down))
            thrust = -stats.speed / 3;
    }
}

void Tplayer::fly(int mc)
{
    // A slide ignores thrust and keeps the velocity with almost no damping, and mana does not
    // regenerate during it.
    if (sliding) {
        if (!slideSoundOn)
            playSound(playersound::slide);
        slideSoundOn = true;
        vx *= 0.999;
        vy *= 0.999;
    } else {
        const QPointF d = directionOf(angle);
        // Thrust adds along the facing, scaled by mc / 15: thrust 3 with mc 30 adds 6 pixels per
        // move along that direction.
        vx += d.x() * thrust * mc / 15;
        vy += d.y() * thrust * mc / 15;
        if (inWater) {
            thrust *= 0.7;
            vx *= 0.7;
            vy *= 0.7;
        } else {
            thrust *= 0.9;
            vx *= 0.95;
            vy *= 0.95;
        }
        if (slideSoundOn) {
            stopSound(playersound::slide);
            slideSoundOn = false;
        }
        // Mana regenerates by one per non-sliding move, up to stats.mana.
        if (mana < stats.mana)
            ++mana;
    }

    // The flame sound follows flamesInFlight, which the flames keep; flameSoundOn makes the start
    // and the stop happen once each.
    if (flamesInFlight > 0) {
        if (!flameSoundOn)
            playSound(playersound::flame);
        flameSoundOn = true;
    } else if (flameSoundOn) {
        stopSound(playersound::flame);
        flameSoundOn = false;
    }

    // Velocity is in pixels per move and is not scaled by the move count here.
    setX(x() + vx);
    setY(y() + vy);
}

void Tplayer::leaveTrail()
{
    // The comparison is unsigned, so a wrapped, negative clock still counts as past 5.
    if (!inWater && game.fly && unsigned(clock) > 5) {
        Tbod *trail = makeMark(game, ownImage(playerimage::plbod), 500, 20);
        trail->setX(x() + game.Random(width()));
        trail->setY(y() + game.Random(height()));
    }
}

QPoint Tplayer::statusAnchor() const
{
    const QRect surface = game.engine.surfaceRect();
    const int W = surface.width(), H = surface.height();
    int h = 0, v = 0;
    // The vertical-edge checks come after the horizontal ones and overwrite them. The clamps then
    // pull both coordinates inside, e.g. a player at (-50, -80) ends at (30, 30).
    if (x() < 0) {
        h = 30;
        v = Round(y());
    }
    if (x() > W) {
        h = W - 30;
        v = Round(y());
    }
    if (y() < 0) {
        v = 30;
        h = Round(x());
    }
    if (y() > H) {
        v = H - 30;
        h = Round(x());
    }
    if (h < 0)
        h = 30;
    // In 64 bits: a wizard far off the surface has a rounded place at the edge of the range.
    if (qint64(h) + width() > W)
        h = W - 30;
    if (v < 0)
        v = 30;
    if (qint64(v) + height() > H)
        v = H - 30;
    // Inside the surface the anchor is the player's own rounded top-left corner.
    if (0 < x() && x() < W && 0 < y() && y() < H) {
        h = 0;
        v = 0;
    }
    if (h == 0 && v == 0) {
        h = Round(x());
        v = Round(y());
    }
    return {h, v};
}

namespace {

// A one-pixel column from row `base` to `end`, the end row itself left out (as a line drawn
// from base to end), upward or downward.
void drawBar(QPainter &canvas, int column, int base, int end, QColor colour)
{
    // Equal rows draw nothing. Otherwise the bar covers the distance between them, e.g. base 50
    // and end 40 fill rows 41 to 50.
    if (end == base)
        return;
    const int top = end < base ? end + 1 : base;
    const int bottom = end < base ? base : end - 1;
    canvas.fillRect(QRect(column, top, 1, bottom - top + 1), colour);
}

} // namespace

void Tplayer::drawStatus(QPainter &canvas)
{
    const QPoint anchor = statusAnchor();
    const int h = anchor.x(), v = anchor.y();
    struct Bar
    {
        int column;
        QColor colour;
        int value;
        int max;
    };
    // Bars sit in columns 3 pixels apart around h, and each is drawn two pixels wide. Shield is
    // measured against 100, the others against the player's maxima.
    const Bar bars[] = {
        {h + 3, QColor(128, 128, 128), ammo, stats.mana},
        {h, QColor(255, 0, 0), life, stats.life},
        {h - 3, QColor(0, 0, 255), mana, stats.mana},
        {h - 6, QColor(0, 0, 128), shield, 100},
    };
    for (const Bar &bar : bars) {
        // Each bar runs from the anchor row v to the row that barEnd gives for its value and
        // maximum.
        const int end = barEnd(bar.max, bar.value, v);
        drawBar(canvas, bar.column, v, end, bar.colour);
        drawBar(canvas, bar.column - 1, v, end, bar.colour);
    }
    if (game.nam) {
        // save and restore keep the font, pen and background-mode changes from reaching later
        // drawing on the same painter.
        canvas.save();
        QFont font = canvas.font();
        font.setPointSize(8);
        canvas.setFont(font);
        canvas.setPen(Qt::black);
        canvas.setBackgroundMode(Qt::TransparentMode);
        canvas.drawText(QRect(h - 5, v + 1, 1000, 100), Qt::AlignLeft | Qt::AlignTop, playerName);
        canvas.restore();
    }
}
