// Fuzz target: a settings file (zarkul.ini) on any bytes, read by the settings model, then
// through the stats of its skills, player creation with its names, options and weapons, and a
// short match in a small arena of a wall, a block that breaks, water and a turret.
#include "environment/envfile.h"
#include "fuzz/fuzzworld.h"
#include "game/rules/envinstance.h"
#include "game/rules/settingsfile.h"
#include "platform/core/ini.h"

#include <cstdint>

namespace {

std::vector<EnvObject> arena()
{
    std::vector<EnvObject> objects(4);
    const struct
    {
        const char *image;
        int x, y, material;
    } places[] = {
        {"stena", 60, 100, 1}, {"debna", 140, 60, 2}, {"jazero", 120, 160, 3}, {"vez", 250, 20, 1}};
    for (int i = 0; i < 4; ++i) {
        EnvSprite &s = objects[i].sprite;
        s.image = QLatin1String(places[i].image);
        s.x = places[i].x;
        s.y = places[i].y;
        s.material = places[i].material;
        s.gibs = QStringLiteral("trieska");
        s.onhit = QStringLiteral("kamen");
        s.live = 3;
    }
    EnvFunct turret;
    turret.img = QStringLiteral("sip");
    turret.snd = QStringLiteral("kusa");
    turret.x = 258;
    turret.y = 28;
    turret.xsp = 4;
    turret.ysp = 4;
    turret.pwr = 3;
    turret.atcinterval = 200;
    turret.tleft = -100;
    turret.ttop = -100;
    turret.tright = 500;
    turret.tbottom = 400;
    objects[3].funct = turret;
    return objects;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const std::vector<EnvObject> objects = arena();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Settings settings = readSettings(IniFile(bytes, QStringLiteral("zarkul.ini")));
    GameState &gs = fuzzworld::game();
    fuzzworld::Match match(gs, settings.options);
    for (const EnvObject &o : objects)
        instantiateObject(gs, o);
    match.createPlayers(settings);
    fuzzworld::play(match, 48);
    return 0;
}
