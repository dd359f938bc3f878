#pragma once

// What the fuzz targets share: a headless Qt application and one sprite world whose
// collections (the players', the arena's) are made once, so that every input costs only its own
// reading and a short match.

#include "game/rules/gamestate.h"
#include "game/rules/quiethost.h"
#include "game/rules/session.h"

struct Settings;

namespace fuzzworld {

// Starts the offscreen Qt application the first time; pictures and fonts need one.
void ensureApplication();

// The world, made on first use: both players' collections with every name the game looks up,
// the arena's pictures and sounds (the names of the default arenas and of the seed files) and
// the five bullet-time pictures after them.
GameState &game();

// A match in the world for one input: made empty with everything a match changes put back
// (time, divisor, bullet time, the random generator, the options from `options` but trails and
// blood, a 320 x 240 screen with its background), and emptied again when the input is done, so that
// an input frees what it made and the fuzzer's leak check sees a balanced run.
class Match
{
public:
    Match(GameState &gs, const Options &options);
    ~Match();
    Match(const Match &) = delete;
    Match &operator=(const Match &) = delete;

    // Match setup after the environment, as the game's: stats, players, cursors and finishers
    // as the options ask, the six weapon texts; the computer plays whom the settings give it.
    void createPlayers(const Settings &settings);
    // The ticks go through the session, as every match's do.
    MatchSession &session() { return session_; }

private:
    GameState &gs_;
    QuietHost host_;
    MatchSession session_;
};

// A solid wall at (100, 100), for the players to run into.
void addWall(GameState &gs);

// `ticks` ticks of 16 ms with both players steering, thrusting and firing in changing
// patterns, drawing every fourth frame; stops when the match is over or the world holds more
// than 300 sprites.
void play(Match &match, int ticks);

} // namespace fuzzworld
