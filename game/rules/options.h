#pragma once

#include <array>
#include <cstddef>

// The thirteen effect options, each read as a boolean at the moment it matters. A default-made
// record holds the defaults of the settings window (optionTable below).
struct Options
{
    bool dor{}; // finishers
    bool ski{}; // extended skills
    bool plc{}; // player collisions
    bool fly{}; // flight trail
    bool krv{}; // blood marks
    bool exl{}; // bursts at hits
    bool bul{}; // bullet time
    bool cur{}; // cursors
    bool dcr{}; // dynamic cursors
    bool nam{}; // names drawn
    bool hlt{}; // status bars drawn
    bool fps{}; // counter panel
    bool snd{}; // sound

    constexpr Options();
};

// Everything the program knows of one option, so that the window, the settings file and the
// defaults cannot disagree.
struct OptionInfo
{
    bool Options::*field;
    const char *name;    // object name of its check box, the name every rule uses
    const char *caption; // of the check box (UTF-8)
    const char *key;     // in section Settings of zarkul.ini
    int filePosition;    // where its key stands among the thirteen when the file is written
    bool on;             // its default in the window and in a first run
};

// The window's order, top to bottom. An existing settings file that lacks a key does not take
// `on` from here: every missing option reads as on (settingsfile.cpp).
inline constexpr std::array<OptionInfo, 13> optionTable = {{
    {&Options::dor, "dor", "Dorážačky", "killers", 0, false},
    {&Options::ski, "ski", "Rozšírené schopnosti", "Skills", 10, false},
    {&Options::plc, "plc", "Kolízie hráčov", "collision", 9, true},
    {&Options::fly, "fly", "Efekt lietania", "flyeffect", 7, true},
    {&Options::krv, "krv", "Krvavé efekty", "blood", 5, true},
    {&Options::exl, "exl", "Výbuchy", "explosion", 6, true},
    {&Options::bul, "bul", "Bullet time", "Bullet", 12, false},
    {&Options::cur, "cur", "Šípky", "cursors", 2, true},
    {&Options::dcr, "dcr", "Dynamické Šípky", "Dynamic", 11, true},
    {&Options::nam, "nam", "Zobraz mená", "name", 1, false},
    {&Options::hlt, "hlt", "Zobraz stav", "status", 4, true},
    {&Options::fps, "fps", "Zobraz počítadlá", "fps", 3, false},
    {&Options::snd, "snd", "Zvuky", "sound", 8, true},
}};

constexpr Options::Options()
{
    for (const OptionInfo &o : optionTable)
        this->*o.field = o.on;
}

// Each field and each file position exactly once.
constexpr bool optionTableIsWhole()
{
    for (std::size_t i = 0; i < optionTable.size(); ++i) {
        const OptionInfo &a = optionTable[i];
        if (a.filePosition < 0 || a.filePosition >= int(optionTable.size()))
            return false;
        for (std::size_t j = i + 1; j < optionTable.size(); ++j) {
            const OptionInfo &b = optionTable[j];
            if (a.field == b.field || a.filePosition == b.filePosition)
                return false;
        }
    }
    return true;
}
static_assert(optionTableIsWhole(), "an option is listed twice or a file position is wrong");
static_assert(sizeof(Options) == optionTable.size() * sizeof(bool),
              "a field of Options is missing from optionTable");
