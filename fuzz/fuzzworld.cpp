#include "fuzz/fuzzworld.h"

#include "environment/envfile.h"
#include "game/rules/envinstance.h"
#include "game/rules/gameloop.h"
#include "game/rules/matchsetup.h"
#include "game/rules/players.h"
#include "game/rules/settingsfile.h"
#include "game/rules/skills.h"
#include "game/rules/sprites/tplayer.h"
#include "game/rules/weapons.h"
#include "platform/core/collection.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdio>

namespace fuzzworld {

namespace {

constexpr int maxSprites = 300;

QImage picture(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A tenth of a second of a quiet square wave, as a mono 16-bit WAV.
QByteArray wav()
{
    const int samples = 800;
    QByteArray data(samples * 2, '\0');
    for (int i = 0; i < samples; ++i)
        qToLittleEndian(qint16((i / 20) % 2 ? 1000 : -1000), data.data() + 2 * i);
    QByteArray out = "RIFF";
    const auto u32 = [&out](quint32 v) {
        char c[4];
        qToLittleEndian(v, c);
        out.append(c, 4);
    };
    const auto u16 = [&out](quint16 v) {
        char c[2];
        qToLittleEndian(v, c);
        out.append(c, 2);
    };
    u32(36 + data.size());
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    out += "data";
    u32(data.size());
    return out + data;
}

void loadSounds(WaveList &list, const QStringList &names, const QString &path)
{
    std::vector<SoundRecord> records;
    for (const QString &name : names)
        records.push_back({name, wav(), QStringLiteral("a.wav"), 100, 0, 0,
                           name == QLatin1String("flame") || name == QLatin1String("slide")});
    writeSoundCollection(path, records);
    list.loadFromFile(path);
}

void makeWorld(GameState &gs)
{
    QTemporaryDir dir;
    for (ImageList *list : {&gs.pllist1, &gs.pllist2}) {
        const QRgb colour = list == &gs.pllist1 ? qRgb(0, 0, 255) : qRgb(0, 255, 0);
        for (const QString &name : matchsetup::requiredImageNames())
            list->append(std::make_shared<const ImageEntry>(
                name, picture(name.startsWith(QLatin1String("telo")) ? 24 : 8, 16, colour)));
    }
    QStringList playerSounds = matchsetup::requiredSoundNames();
    playerSounds << QStringLiteral("reload");
    loadSounds(gs.WaveList1, playerSounds, dir.filePath(QStringLiteral("p1.zks")));
    loadSounds(gs.WaveList2, playerSounds, dir.filePath(QStringLiteral("p2.zks")));

    // The pictures of the default arenas and of the seeds, and what setup and the match look up.
    const struct
    {
        const char *name;
        int w, h;
    } arena[] = {{"back", 64, 48},   {"Blabel", 40, 8},  {"splash", 10, 10}, {"doraz", 12, 12},
                 {"drbod", 3, 3},    {"dead", 10, 12},   {"stena", 64, 10},  {"stenav", 10, 64},
                 {"stlp", 16, 16},   {"balvan", 13, 13}, {"debna", 12, 12},  {"sud", 10, 10},
                 {"jazero", 95, 50}, {"vez", 16, 16},    {"sip", 8, 2},      {"krystal", 16, 16},
                 {"vlna", 9, 9},     {"strom", 42, 42},  {"kvety", 30, 20},  {"runa", 50, 50},
                 {"trieska", 4, 2},  {"kamienok", 3, 3}, {"wall", 25, 25},   {"block", 10, 10},
                 {"bolt", 8, 2}};
    for (const auto &p : arena)
        gs.sys.append(std::make_shared<const ImageEntry>(QLatin1String(p.name),
                                                         picture(p.w, p.h, qRgb(128, 100, 60))));
    for (int i = 0; i < 5; ++i) // the bullet-time pictures: unnamed, last
        gs.sys.append(std::make_shared<const ImageEntry>(
            QString(), picture(64, 48, qRgb(255, 255 - 40 * i, 255))));
    loadSounds(gs.envwave, {"kusa", "kamen", "drevo", "rozbitie", "boom"},
               dir.filePath(QStringLiteral("env.zks")));
    gs.backgroundImage = gs.sys.find(QStringLiteral("back"));
}

} // namespace

void ensureApplication()
{
    static QGuiApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("ALSOFT_DRIVERS", "null");
        static int argc = 1;
        static char name[] = "fuzz";
        static char *argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

GameState &game()
{
    static GameState *gs = [] {
        ensureApplication();
        auto *made = new GameState;
        makeWorld(*made);
        return made;
    }();
    return *gs;
}

Match::Match(GameState &gs, const Options &options) : gs_(gs), session_(gs, host_)
{
    gs.screenWidth = 320;
    gs.screenHeight = 240;
    resetForMatch(gs, options);
    host_.startDrawing();
    // Trails and blood are decoration that no file value steers, yet their marks' collisions
    // would cost most of every run: without them the fuzzer tries ten times the inputs.
    gs.fly = false;
    gs.krv = false;
    // Every input starts from the same clocks and draws, whatever the one before left.
    gs.desktopMode = false;
    gs.timeDivisor = 1;
    gs.totalTime = 0;
    gs.bulletStart = 0;
    gs.lastMoveCount = 0;
    gs.tickFailed = false;
    gs.tickError.clear();
    gs.warningText.clear();
    gs.rng.seed(1);
    createBackground(gs);
}

void Match::createPlayers(const Settings &settings)
{
    createMatchPlayers(gs_, settings);
    session_.letComputersPlay(settings);
}

Match::~Match()
{
    clearMatch(gs_);
}

void addWall(GameState &gs)
{
    EnvObject wall;
    wall.sprite.image = QStringLiteral("stena");
    wall.sprite.material = 1;
    wall.sprite.x = 100;
    wall.sprite.y = 100;
    instantiateObject(gs, wall);
}

void play(Match &match, int ticks)
{
    GameState &gs = match.session().state();
    for (int t = 0; t < ticks; ++t) {
        TickInput input;
        input.lagCount = 16;
        for (int p = 0; p < 2; ++p) {
            // Seven keys, each held in its own rhythm.
            const unsigned pattern = unsigned(t * (p ? 37 : 53) + p * 11);
            for (int k = 0; k < 7; ++k)
                input.keys[p].set(KeyState(k), (pattern >> k) & 1);
        }
        if (t % 16 == 15)
            input.wheel = {std::int8_t(t % 32 == 15 ? -1 : 1)};
        // A player the settings give to the computer thinks over the same match.
        const StepResult result = match.session().advance(input, false);
        if (result.outcome == StepResult::Outcome::ending)
            break;
        // Every sprite tests every other each move: a crowd of debris and arrows costs the
        // instrumented build seconds per input and teaches the fuzzer nothing new.
        if (gs.engine.spriteCount() > maxSprites)
            break;
        if (t % 4 == 3)
            match.session().drawFrame(input.lagCount);
    }
    // For whoever tends the corpora: did an input reach the match, and what did it do?
    static const bool verbose = qEnvironmentVariableIsSet("ZK3_FUZZ_VERBOSE");
    if (verbose)
        std::fprintf(stderr, "  played: %d sprites, lives %d and %d, time %d\n",
                     gs.engine.spriteCount(), gs.player1 ? gs.player1->life : 0,
                     gs.player2 ? gs.player2->life : 0, gs.totalTime);
}

} // namespace fuzzworld
