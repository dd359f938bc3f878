#include "game/rules/envinstance.h"

#include "environment/arenanames.h"
#include "environment/envfile.h"
#include "game/rules/gamestate.h"
#include "game/rules/sprites/tfunct.h"
#include "game/rules/sprites/tstaticsprite.h"
#include "platform/core/ini.h"

using zk3::Tfunct;
using zk3::Tstaticsprite;

namespace {

// The names an object's rules will look up later, checked now so that a broken arena fails
// as it is read and not in the middle of the match; the table is the one the editor checks
// with. The water's hit sound is played only if present, and a launched finisher's trail is
// looked up only as it flies.
void checkNames(const GameState &game, const EnvObject &object)
{
    for (const NeededName &n : objectNames(object))
        if (n.when == NeededName::When::arena)
            lookUpArenaName(game, n);
}

void applySprite(GameState &game, Tstaticsprite &o, const EnvSprite &s)
{
    o.setMaterial(materialFromFile(s.material));
    o.alpha = s.alpha;
    o.live = s.live;
    o.onhit = s.onhit;
    o.onbrake = s.onbrake;
    o.gibs = s.gibs;
    o.hurt = s.hurt;
    o.tiled = s.tiled;
    o.push = s.push;
    o.image = game.sys.find(s.image);
    o.setWidth(s.width.value_or(o.image->width()));
    o.setHeight(s.height.value_or(o.image->height()));
    o.setX(s.x);
    o.setY(s.y);
    o.setZ(s.z);
    o.angle = s.angle;
}

void applyFunct(Tfunct &t, const EnvFunct &f)
{
    t.setX(f.x);
    t.setY(f.y);
    t.spin = f.spin;
    t.spinmin = f.spinmin;
    t.spinmax = f.spinmax;
    t.interval = f.interval;
    t.atcinterval = f.atcinterval;
    t.pwr = f.pwr;
    t.xsp = f.xsp;
    t.ysp = f.ysp;
    t.liv = f.liv;
    t.img = f.img;
    t.snd = f.snd;
    t.allowmain = f.allowmain != 0;
    t.tleft = f.tleft;
    t.ttop = f.ttop;
    t.tbottom = f.tbottom;
    t.tright = f.tright;
    t.attackKind = attackKindFromFile(f.atack);
    t.rottospr = f.rottospr != 0;
    t.rotmain = f.rotmain != 0;
    t.fire = f.fire != 0;
    t.active = f.active != 0;
}

} // namespace

Tstaticsprite *instantiateObject(GameState &game, const EnvObject &fromFile)
{
    // Whatever the file says, the rules compute only with numbers that cannot overflow.
    const EnvObject object = withinPlayLimits(fromFile);
    checkNames(game, object);
    auto *o = game.engine.create<Tstaticsprite>(game);
    applySprite(game, *o, object.sprite);
    if (object.funct) {
        auto *t = game.engine.create<Tfunct>(game);
        o->funct = t;
        t->owner = o;
        applyFunct(*t, *object.funct);
    }
    return o;
}

int instantiateEnvironment(GameState &game, const IniFile &ini)
{
    int n = 0;
    while (const std::optional<EnvObject> object = readEnvObject(ini, n + 1)) {
        instantiateObject(game, *object);
        ++n;
    }
    return n;
}

void lookUpArenaName(const GameState &game, const NeededName &name)
{
    if (name.list == NeededName::List::images)
        game.sys.find(name.name);
    else
        game.envwave.find(name.name);
}

void playEnvironmentSound(GameState &game, const QString &name)
{
    if (!name.isEmpty())
        game.envwave.find(name)->play();
}

void playEnvironmentSoundIfPresent(GameState &game, const QString &name)
{
    if (name.isEmpty())
        return;
    if (const WavePtr wave = game.envwave.tryFind(name))
        wave->play();
}
