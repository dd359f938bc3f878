#pragma once

#include "game/rules/options.h"
#include "platform/core/images.h"
#include "platform/core/keyboard.h"
#include "platform/core/sound.h"
#include "platform/core/spriteengine.h"

#include <array>
#include <cstdint>
#include <optional>
#include <random>

#include <QString>
#include <qnamespace.h>

class Tplayer;
class Tsipka;

// The stat record of a player: maxima and constants for one match.
struct Tstats
{
    int mana = 0;       // maximum mana, also the machine-gun magazine size
    int life = 0;       // life at creation and the healing limit
    int resist = 0;     // subtracted from every unshielded hit
    double speed = 0.0; // the thrust the Up key sets
};

// What a match uses without changing it: the collections of the players and of the environment,
// and the sound device. Loaded by the settings window (the players') and by match setup (the
// environment's, with the bullet-time pictures); shared, never copied, by snapshots.
struct MatchResources
{
    // Collections of the two players and of the environment.
    ImageList pllist1, pllist2;
    ImageList sys; // the environment's pictures plus the bullet-time pictures
    WaveList WaveList1, WaveList2;
    WaveList envwave;
    // Opened by match setup when `snd` is on; until then play and stop do nothing.
    SoundOutput Sound;

    // What match setup read of the environment, for the replay: the file's fingerprint
    // (iniFingerprint) and its collections as it names them.
    QByteArray envFingerprint;
    QString envImagesPath, envSoundsPath;
};

// What a match is, apart from its sprite world: every value a tick reads or changes, a plain
// value that a snapshot copies whole. The thirteen options are copied in from the settings
// window at match setup and read, as `gs.dor` and so on, at the moment they matter.
struct MatchValues : Options
{
    Tstats defaultStats{100, 100, 0, 1.0}; // the stats when extended skills are off
    Tstats stats1, stats2;

    int totalTime = 0; // milliseconds of game time
    int lastMoveCount = 0;
    int timeDivisor = 1; // move count = lag count div timeDivisor; never below 1
    int bulletStart = 0;
    bool bulletActive = false;
    bool matchOver = false;
    bool desktopMode = false; // set by the hidden option, never cleared
    bool tickFailed = false;
    QString tickError; // the text of the last failure inside a tick, for a log or a warning line
    QString warningText;

    // The sprites other parts refer to; valid only during a match (endMatch clears the world).
    // References, not pointers: a restored snapshot holds the same sprites in new places.
    SpriteRef<Tplayer> player1;
    SpriteRef<Tplayer> player2;
    SpriteRef<Tsipka> cursor1;
    SpriteRef<Tsipka> cursor2;
    SpriteRef<TBackgroundSprite> background;
    SpriteRef<TImageSprite> bulletLabel; // only while this match has the bullet-time pictures
    ImagePtr backgroundImage;            // the entry of sys the background shows normally

    // The keyboard readers of player 1 (arrows) and player 2 (W A S D): each tick's input sets
    // their states, which the players read.
    KeyboardReader input{KeyboardReader::KeyMap{Qt::Key_Up, Qt::Key_Down, Qt::Key_Left,
                                                Qt::Key_Right, Qt::Key_Shift, Qt::Key_Space,
                                                Qt::Key_Return}};
    KeyboardReader input1{KeyboardReader::KeyMap{Qt::Key_W, Qt::Key_S, Qt::Key_A, Qt::Key_D,
                                                 Qt::Key_Q, Qt::Key_Tab, Qt::Key_E}};

    // Size of the primary screen in pixels: the size of the arena.
    int screenWidth = 1024, screenHeight = 768;

    // Drawn by match setup from a copy of `rng` for the computer players' own generators.
    std::array<std::uint32_t, 2> computerSeeds{};

    // Every Random(n) of the game draws from this one generator (seeded by the runner).
    std::mt19937 rng{1};
    // A uniform integer in 0 .. n - 1; 0 when n is not positive.
    int Random(int n) { return n > 0 ? int(rng() % unsigned(n)) : 0; }
};

// The state of the game: one per run (tests and the headless runner make their own), a match's
// resources and its values beside its sprite world, whose sprites refer to it.
struct GameState : MatchResources, MatchValues
{
    TSpriteEngine engine;
};
