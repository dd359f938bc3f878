#pragma once

#include "game/rules/settingsfile.h"

#include <QString>
#include <QTextStream>

// Seeded matches between two contenders, for measuring how strong the computer players are.

// Who plays a side: nobody at the keys, the fixed baseline, or a computer player.
enum class Contender { idle, baseline, easy, medium, hard };

// "idle", "baseline", or a strength 1..3; false for anything else.
bool parseContender(const QString &text, Contender &contender);
// The contender's name in the table.
QString contenderName(Contender contender);

struct TournamentOptions
{
    Contender a = Contender::hard, b = Contender::idle;
    int matches = 10;
    unsigned seed = 1;         // match i uses seed + i
    int limitMs = 120000;      // game time after which a match counts as a draw
    int lag = 16;              // milliseconds per tick, as the window's timer
    bool randomWeapons = true; // three different ones of the ten offered names per side
    int width = 1024, height = 768;
    bool each = false; // a line per match
};

struct TournamentResult
{
    int matches = 0;
    int winsA = 0, winsB = 0, draws = 0;
    long long decidedMs = 0; // summed length of the matches that ended in a death
    long long totalMs = 0;   // summed length of all matches (draws at the limit)
    int within60 = 0;        // deaths within 60 s of game time
    int within120 = 0;       // deaths within 120 s
    int winsAWithin60 = 0;
};

// Plays the matches: side A is player 1 in even matches and player 2 in odd ones. The match's
// files are those of the settings (names relative to the working folder as in the game).
// With `each`, a line per match goes to `out`.
TournamentResult playTournament(const Settings &settings, const TournamentOptions &options,
                                QTextStream &out);

// The table of a result, in Slovak, one line of figures at the end for scripts.
void printTournament(QTextStream &out, const QString &arena, const TournamentOptions &options,
                     const TournamentResult &result);
