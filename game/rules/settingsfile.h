#pragma once

#include "game/rules/options.h"
#include "game/rules/skills.h"

#include <QString>
#include <array>

class IniFile;

struct PlayerSettings
{
    QString name;
    std::array<QString, 3> weapons; // the texts the three weapon lists show
    QString image;                  // path of the image collection
    QString sound;                  // path of the sound collection
    Skills skills;
    int computer = 0; // 0 a person plays, 1..3 the computer's strength (see Strength)
};

// Everything zarkul.ini keeps: what the settings window shows between runs.
struct Settings
{
    std::array<PlayerSettings, 2> players;
    Options options;
    QString env; // path of the environment file
};

// The settings of a first run (no zarkul.ini): the default files in the program folder, which
// ends with a separator.
Settings firstRunSettings(const QString &programDir);

// Reads an existing settings file. Missing keys (and numbers or booleans that are no numbers)
// take the read defaults: bare file names, "Strela", skills 10 and every option on. Skills come
// within the skill frame's limits (withinFrameLimits).
Settings readSettings(const IniFile &ini);

// Writes every key, in the order a fresh file gets them (each write reaches the disk when the
// file is in its immediate mode).
void writeSettings(IniFile &ini, const Settings &settings);
// Writes every key into the settings file at path and replaces the file once, atomically: an
// interrupted save leaves the old settings or the new ones, never a mix. Keys the program does
// not know, comments and the layout stay. Throws Error when the file cannot be written.
void saveSettings(const QString &path, const Settings &settings);

// The name a player has in a match: its own, or while the computer steers it the strength's
// ("Počítač (Ťažký)").
QString matchName(const PlayerSettings &player);

// The path of the settings file in the program folder.
QString settingsPath(const QString &programDir);
