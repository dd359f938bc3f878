#pragma once

#include "environment/arenanames.h"

#include <QByteArray>
#include <QString>
#include <vector>

// One finding of the arena check.
struct ArenaProblem
{
    bool fatal;   // the game would fail: its match setup, or a tick of the match
    int object;   // the object's place in the file's order (from 0), or -1 for the whole arena
    QString text; // what is wrong, in the editor's words
    // For a fatal problem, when the game meets it: as it reads the arena, at a later step of
    // the match setup (both refuse the start), or only while the match runs.
    NeededName::When when = NeededName::When::arena;
};

// Checks an arena as the game will read it: the environment file's bytes are read back with the
// game's own readers, the collections they name are loaded from the working folder as the game
// loads them, and every name the game looks up is looked for, with bullet time, finishers and
// the flight trail on (the most any match asks): those match setup needs, and those the match
// meets only while it runs. Fatal problems come first, in file order; then the
// warnings: objects wholly off the largest screen the game is played on, active functions whose
// trigger box is empty, falling objects with nothing below them, pictures the game shows only
// if present.
std::vector<ArenaProblem> checkArena(const QByteArray &environment);

// The check's findings as the editor lists them, one line each: "Chyba: …" for a problem the
// game fails on, "Upozornenie: …" for a warning.
QString problemLine(const ArenaProblem &problem);
// The line above the list: whether the game opens the arena, and how many of each there are.
QString checkSummary(const std::vector<ArenaProblem> &problems);
// Whether the game would fail with the arena.
bool hasFatal(const std::vector<ArenaProblem> &problems);

// The largest screen the game is played on (the match fills the screen, from 1024 x 768 up to
// this): an object wholly outside it is never seen.
constexpr int checkScreenWidth = 1920;
constexpr int checkScreenHeight = 1080;
