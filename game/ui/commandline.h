#pragma once

#include <QString>
#include <QStringList>

// The game's command line. Without options the settings window opens as always; the options
// below are the only ones the game knows.
struct CommandLine
{
    bool help = false;    // --help: print the help and end
    bool version = false; // --version: print the version and end
    QString replay;       // --replay FILE, or FILE alone: watch a recorded match
    QString arena;        // --arena FILE: the settings window opens with this arena chosen
    QString error;        // what was wrong with the arguments; empty when they were fine
};

// Parses the program's arguments (the first is the program itself; Qt has taken its own).
CommandLine parseCommandLine(const QStringList &arguments);

// The text --help prints.
QString commandLineHelp();
