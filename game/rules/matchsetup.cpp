#include "game/rules/matchsetup.h"

#include "environment/arenanames.h"
#include "environment/envfile.h"
#include "game/rules/blend.h"
#include "game/rules/envinstance.h"
#include "game/rules/gameloop.h"
#include "game/rules/gamestate.h"
#include "game/rules/playerassets.h"
#include "game/rules/players.h"
#include "game/rules/settingsfile.h"
#include "game/rules/skills.h"
#include "game/rules/weapons.h"
#include "platform/core/error.h"
#include "platform/core/fingerprint.h"
#include "platform/core/ini.h"
#include "platform/core/paths.h"

#include <QFileInfo>
#include <QPainter>
#include <array>
#include <memory>
#include <random>

namespace matchsetup {

const QStringList &requiredImageNames()
{
    static const QStringList names = testedNames(playerImageNames);
    return names;
}

const QStringList &requiredSoundNames()
{
    static const QStringList names = testedNames(playerSoundNames);
    return names;
}

} // namespace matchsetup

namespace {

// The text of a failure with the file it concerns, for the details of a message.
QString inFile(const QString &file, const std::exception &e)
{
    const auto *error = dynamic_cast<const Error *>(&e);
    const QString reason = error ? error->text() : QString::fromUtf8(e.what());
    return QStringLiteral("%1: %2").arg(file, reason);
}

// Every name the match will look up in the players' collections; any missing one throws,
// naming the collection's file.
void testCollections(const GameState &gs, const Settings &settings)
{
    const auto test = [](const auto &list, const QStringList &names, const QString &file) {
        try {
            for (const QString &name : names)
                list.find(name);
        } catch (const std::exception &e) {
            throw Error(inFile(file, e));
        }
    };
    test(gs.pllist1, matchsetup::requiredImageNames(), settings.players[0].image);
    test(gs.pllist2, matchsetup::requiredImageNames(), settings.players[1].image);
    if (!gs.snd)
        return;
    test(gs.WaveList1, matchsetup::requiredSoundNames(), settings.players[0].sound);
    test(gs.WaveList2, matchsetup::requiredSoundNames(), settings.players[1].sound);
}

// The environment file, opened for reading: it must exist and be readable.
std::unique_ptr<IniFile> openEnvironment(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        throw Error(QStringLiteral("súbor neexistuje"));
    if (!info.isFile())
        throw Error(QStringLiteral("nie je to súbor"));
    if (!info.isReadable())
        throw Error(QStringLiteral("súbor sa nedá čítať"));
    return std::make_unique<IniFile>(path);
}

// Desktop mode: the background becomes a copy of the whole screen at screen size.
ImagePtr desktopPicture(const GameState &gs, MatchHost &host, const ImagePtr &background)
{
    QImage picture(gs.screenWidth, gs.screenHeight, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::black);
    const QImage screen = host.grabScreen();
    if (!screen.isNull()) {
        QPainter p(&picture);
        p.drawImage(0, 0, screen);
    }
    return std::make_shared<const ImageEntry>(background->name(), picture);
}

// The five bullet-time pictures (white, then the background 0.8 .. 0.2 toward white), appended
// to sys, and the label centred on the screen.
void buildBulletTime(GameState &gs, MatchHost &host)
{
    static const char *const percent[] = {"0%", "20%", "40%", "60%", "80%"};
    const QImage source = gs.backgroundImage->picture();
    for (int i = 0; i < bullettime::pictureCount; ++i) {
        host.showProgress(QStringLiteral("Vytváram sekvenciu boolet time... ") +
                          QLatin1String(percent[i]));
        gs.sys.append(std::make_shared<const ImageEntry>(
            QString(), blendBitmap(source, qRgb(255, 255, 255), matchsetup::bulletFactors[i]),
            gs.backgroundImage->patternWidth(), gs.backgroundImage->patternHeight()));
    }
    host.showProgress(QStringLiteral("Vytváram sekvenciu boolet time... 100%"));

    TImageSprite *label = gs.engine.create<TImageSprite>();
    gs.bulletLabel = label;
    label->setZ(2);
    label->image = gs.sys.find(arenanames::bulletLabel);
    label->setWidth(label->image->width());
    label->setHeight(label->image->height());
    label->visible = false;
    label->setX((gs.screenWidth - label->width()) / 2.0);
    label->setY((gs.screenHeight - label->height()) / 2.0);
}

// The environment: its collections, background and objects, all one failure unit.
void buildEnvironment(GameState &gs, MatchHost &host, const QString &path)
{
    host.showProgress(QStringLiteral("Vytváram pozadie..."));
    // A file that is missing or cannot be read fails here, as its keys would all be missing.
    const std::unique_ptr<IniFile> file = openEnvironment(path);
    const IniFile &ini = *file;
    const EnvHeader header = readEnvHeader(ini, EnvHeader::gameDefaults());
    gs.envFingerprint = iniFingerprint(ini);
    // As the lists find them: an installed game may find them beyond the working folder.
    gs.envImagesPath = locateFile(header.source);
    gs.envSoundsPath = locateFile(header.sound);
    gs.sys.loadFromFile(header.source);
    gs.backgroundImage = gs.sys.find(header.back);
    if (gs.desktopMode)
        gs.backgroundImage = desktopPicture(gs, host, gs.backgroundImage);
    if (gs.bul && !gs.desktopMode)
        buildBulletTime(gs, host);
    // 256-colour tables matter only on palette displays; there are none here.
    gs.envwave.loadFromFile(header.sound);

    createBackground(gs);

    host.showProgress(QStringLiteral("Vytváram prostredie..."));
    instantiateEnvironment(gs, ini);
}

// The players, with the setup window's progress.
void buildPlayers(GameState &gs, const Settings &settings, MatchHost &host)
{
    createMatchPlayers(gs, settings, [&host](const QString &text) { host.showProgress(text); });
}

void startSound(GameState &gs)
{
    gs.Sound.start();
    for (WaveList *list : {&gs.WaveList1, &gs.WaveList2, &gs.envwave})
        list->prepare(gs.Sound);
}

} // namespace

void resetForMatch(GameState &gs, const Options &options)
{
    clearMatch(gs);
    gs.matchOver = false;
    static_cast<Options &>(gs) = options;
    // Bullet time never carries over from the last match; a divisor set with the wheel does.
    if (gs.bulletActive) {
        gs.bulletActive = false;
        gs.timeDivisor = 1;
    }
    gs.engine.setSurfaceSize(QSize(gs.screenWidth, gs.screenHeight));
}

void createBackground(GameState &gs)
{
    TBackgroundSprite *background = gs.engine.create<TBackgroundSprite>();
    gs.background = background;
    background->image = gs.backgroundImage;
    background->tiled = true;
    background->collides = false;
    background->setZ(-2);
}

void createMatchPlayers(GameState &gs, const Settings &settings, const SetupProgress &progress)
{
    if (gs.ski) {
        gs.stats1 = statsFromSkills(settings.players[0].skills);
        gs.stats2 = statsFromSkills(settings.players[1].skills);
    } else {
        gs.stats1 = gs.defaultStats;
        gs.stats2 = gs.defaultStats;
    }
    createPlayers(gs, matchName(settings.players[0]), matchName(settings.players[1]), progress);
    if (gs.cur)
        createCursors(gs, progress);
    if (gs.dor)
        createFinishers(gs, progress);

    if (progress)
        progress(QStringLiteral("Inicializujem zbrane..."));
    const auto &w1 = settings.players[0].weapons, &w2 = settings.players[1].weapons;
    initWeapons(gs, {w1[0], w1[1], w1[2], w2[0], w2[1], w2[2]});
    // Seeds for the computer players (a match session starts them), from a copy of the
    // match's generator: not one draw is taken from the match.
    std::mt19937 copy = gs.rng;
    const std::uint32_t a = copy(), b = copy();
    gs.computerSeeds = {a, b};
}

bool setupMatch(GameState &gs, const Settings &settings, MatchHost &host)
{
    resetForMatch(gs, settings.options);

    host.showProgress(QStringLiteral("Testujem kolekcie..."));
    try {
        testCollections(gs, settings);
    } catch (const Error &e) {
        host.failed(matchsetup::collectionFailed, e.text());
        host.hideProgress();
        return false;
    }

    try {
        buildEnvironment(gs, host, settings.env);
    } catch (const std::exception &e) {
        clearMatch(gs);
        host.failed(matchsetup::environmentFailed, inFile(settings.env, e));
        host.hideProgress();
        return false;
    }

    bool matchMode = false;
    try {
        buildPlayers(gs, settings, host);

        host.showProgress(QStringLiteral("Upravujem formulár..."));
        host.enterMatchMode();
        matchMode = true;
        if (gs.snd && host.playsSound()) {
            host.showProgress(QStringLiteral("Inicializujem rozhranie DirectX (DxSound)..."));
            startSound(gs);
        }
        host.showProgress(QStringLiteral("Inicializujem rozhranie DirectX (DxDraw)..."));
        host.startDrawing();

        host.showProgress(QStringLiteral("Hotovo."));
        gs.engine.render();
        host.present();

        for (const char *count : {"*3*", "*2*", "*1*"}) {
            host.showProgress(QString::fromUtf8(count));
            host.wait(1000);
        }
        host.showProgress(QStringLiteral("*Štart*"));
        host.wait(100);
        host.hideProgress();
    } catch (...) {
        // The error goes on to the standard error box; the window must still be usable.
        clearMatch(gs);
        if (matchMode) {
            host.stopTimer();
            host.leaveMatchMode();
        }
        host.hideProgress();
        throw;
    }
    return true;
}
