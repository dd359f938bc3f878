// The fire buttons: each weapon is used for what it is good for, when it would work now.
#include "game/rules/ai/tactics.h"

#include "game/rules/weapons.h"
#include "platform/core/units.h"

#include <algorithm>
#include <cmath>

namespace ai {

namespace {

// The order in which the weapons are considered in one move: defence first, then the casts
// that decide a fight, then the cheap shots, healing last.
constexpr int priority[] = {weapon::shield, weapon::pulse, weapon::axe,
                            weapon::mine,   weapon::ghost, weapon::gun,
                            weapon::arrow,  weapon::flame, weapon::healing};

// The player's mana, clock and cooldown as the move will find them at the fire buttons.
struct Purse
{
    int mana;
    int clock;
    int lastShot;
    bool ready(const WeaponInfo &w) const
    {
        if (w.cooldown > 0 && clock - lastShot < w.cooldown)
            return false;
        return w.minimumMana <= 0 || mana >= w.minimumMana;
    }
    void spend(const WeaponInfo &w)
    {
        mana -= w.cost;
        if (w.cooldown > 0)
            lastShot = clock;
    }
};

bool foeHasRangedHarm(const Actor &foe)
{
    for (int code : foe.weapons)
        if (code == weapon::arrow || code == weapon::gun || code == weapon::axe ||
            code == weapon::flame)
            return true;
    return false;
}

} // namespace

std::array<bool, 3> chooseButtons(const Scene &scene, const Forecast &fc, const Intent &intent,
                                  const Profile &profile, const TacticMemory &memory, Steer steer,
                                  double danger)
{
    const Actor &me = scene.me, &foe = scene.foe;
    const int mc = scene.moveCount;
    Purse purse{std::max(me.mana - (me.lowPower > 0 ? 4 : 0), 0), me.clock + mc, me.lastShot};
    // The shot leaves along the angle after this move's turn; the player believes it faces
    // where it wants to, which is off by its aim error.
    const int angle = me.flight.angle + steer.turn * units::div(mc, 5);
    const int believed = angle - int(std::lround(memory.aimNoise));
    const QPointF at = me.centre();
    const double distance = std::hypot(foe.flight.x - at.x(), foe.flight.y - at.y());

    std::array<bool, 3> press{};
    bool attacked = false;
    const auto wouldHit = [&](int code, int within) {
        ShotKind kind;
        if (!shotOf(code, kind))
            return false;
        const int life = std::min(movesLeft(kind, 0, false, mc), within);
        const ShotOutcome o = flyShot(kind, at, me.velocity(), believed, me.shotHalf[int(kind)],
                                      fc.foePath, foe.half, profile.slack, scene.blocks, mc, life);
        return o.hitMove >= 0;
    };

    // A shield turns arrows, bullets and axes back at their shooter and flames against theirs,
    // at 10 of its strength each: shots that come back are fired only from where there is time
    // to get out of their way (axes never: they kill).
    // A foe with a shield at hand may raise it while an axe is on its way, and the axe comes
    // back: no axes at such a foe unless it has been quiet.
    const bool mayShield = foe.has(weapon::shield) && !foe.shielded && foe.mana >= 80 &&
                           foe.lowPower <= 0 && scene.foeQuietMs < 3000;
    const auto reflected = [&](int code) {
        if (profile.planning >= 3 && mayShield && code == weapon::axe)
            return true;
        if (!foe.shielded || profile.planning < 2)
            return false;
        return code == weapon::axe || (code == weapon::flame && distance < 170) ||
               (code == weapon::arrow && distance < 300) || (code == weapon::gun && distance < 250);
    };
    for (int code : priority) {
        const int slot = me.slotOf(code);
        if (slot < 0 || reflected(code))
            continue;
        const WeaponInfo &w = *weaponInfo(code);
        bool fire = false;
        switch (code) {
        case weapon::shield:
            fire = !me.shielded && purse.ready(w) &&
                   (danger >= 4 || intent.wantShield || (scene.foeGhostActive && distance < 200) ||
                    (scene.foeMinesNear > 0 && danger > 0));
            break;
        case weapon::pulse:
            // Never at a foe already drained: a second pulse would free it and drain the
            // shooter.
            fire =
                purse.ready(w) && foe.lowPower <= 0 && !scene.myPulseFlying && wouldHit(code, 90);
            break;
        case weapon::axe:
            fire = purse.ready(w) && wouldHit(code, 120);
            break;
        case weapon::mine: {
            if (!purse.ready(w))
                break;
            // Laid where the player is: worth it when the foe is on it or will run over it.
            const HalfSize mine = me.mineHalf;
            fire = intent.layMine;
            for (std::size_t k = 0; k < fc.foePath.size() && k <= 40 && !fire; k += 2)
                fire = overlaps(at, mine, fc.foePath[k], foe.half);
            break;
        }
        case weapon::ghost: {
            // Half the life for a ghost: only where it will reach the foe, one that cannot
            // fly away (drained), comes on anyway, or has nothing to shoot back with.
            const QPointF closing = foe.velocity() - me.velocity();
            const QPointF toMe = at - foe.centre();
            const bool coming = QPointF::dotProduct(closing, toMe) > 3 * distance;
            fire = !me.ghostActive && me.life >= 60 && distance < 240 &&
                   (foe.lowPower > 0 || coming || !foeHasRangedHarm(foe) ||
                    scene.foeQuietMs > 3000 || intent.primary == weapon::ghost);
            break;
        }
        case weapon::gun:
            if (me.ammo == 0 && me.reloadTime == -1) {
                // An empty magazine reloads first (50 mana, a second), best while out of reach.
                fire = purse.mana >= 50 && (danger < 4 || !me.has(weapon::shield));
                if (fire)
                    purse.mana -= 50;
                break;
            }
            fire = me.ammo > 0 && me.reloadTime == -1 && purse.ready(w) && wouldHit(code, 90);
            break;
        case weapon::arrow:
            fire = purse.ready(w) && wouldHit(code, 120);
            break;
        case weapon::flame:
            fire = purse.ready(w) && wouldHit(code, 45);
            break;
        case weapon::healing:
            fire = !attacked && me.life < 100 && me.life < me.maxLife && purse.ready(w) &&
                   (purse.mana >= 60 || (me.life < 40 && purse.mana >= 20)) &&
                   (intent.urgency < 0.5 || me.life < 40);
            break;
        default:
            break;
        }
        if (!fire)
            continue;
        press[std::size_t(slot)] = true;
        if (code != weapon::gun || me.ammo > 0)
            purse.spend(w);
        if (code != weapon::shield && code != weapon::healing)
            attacked = true;
    }
    return press;
}

} // namespace ai
