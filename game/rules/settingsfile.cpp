/*
 * Loads and stores the settings INI file: one section per player plus a shared "Settings" section
 * whose option keys come from optionTable through member pointers. readSettings gives every
 * missing key a default and clamps skills, and writeSettings writes every key in a fixed order.
 * saveSettings opens the file in deferred mode so all writes land in a single save().
 * firstRunSettings and settingsPath join file names straight onto programDir, so that folder must
 * end in a separator.
 */
#include "game/rules/settingsfile.h"

#include "game/rules/ai/strength.h"
#include "platform/core/ini.h"

namespace {
// Indexed by player number; readSettings also uses these as default names, so a player without a
// "meno" key is called by its section name.
const QString playerSection[2] = {QStringLiteral("Hrac1"), QStringLiteral("Hrac2")};
const QString settingsSection = QStringLiteral("Settings");

// An existing file that lacks an option's key (or holds no number there) switches it on,
// whatever the window's default.
constexpr bool missingOptionReads = true;

// The options in the order their keys are written.
constexpr std::array<const OptionInfo *, optionTable.size()> optionsInFileOrder()
{
    // filePosition values must be 0..size-1 with no repeats: a repeat overwrites one slot and
    // leaves another null for the loops below, and an out-of-range index fails the constant
    // evaluation.
    std::array<const OptionInfo *, optionTable.size()> order{};
    for (const OptionInfo &o : optionTable)
        order[std::size_t(o.filePosition)] = &o;
    return order;
}
// Computed at compile time, so reading and writing walk the options in the same order.
constexpr auto optionKeys = optionsInFileOrder();
} // namespace

void saveSettings(const QString &path, const Settings &settings)
{
    // In deferred mode the writes collect in memory until save(), which replaces the file in one
    // step.
    IniFile ini(path, IniFile::Mode::Deferred);
    writeSettings(ini, settings);
    ini.save();
}

QString settingsPath(const QString &programDir)
{
    // Plain concatenation: "/opt/game/" gives "/opt/game/zarkul.ini", while a folder without the
    // trailing separator runs into the file name.
    return programDir + QStringLiteral("zarkul.ini");
}

QString matchName(const PlayerSettings &player)
{
    // A computer-steered player shows its strength's name instead of its own; only
    // Strength::person keeps player.name.
    const Strength s = strength::fromNumber(player.computer);
    return s == Strength::person ? player.name : strength::playerName(s);
}

Settings firstRunSettings(const QString &programDir)
{
    Settings s;
    // 75 + 100 + 50 + 25 = 250, exactly skillrules::total, so these pass withinFrameLimits
    // unchanged.
    const Skills skills{75, 100, 50, 25};
    s.players[0] = {QStringLiteral("Hráč 1"),
                    {QStringLiteral("Gulomet"), QStringLiteral("Pulz"), QStringLiteral("Štít")},
                    programDir + QStringLiteral("blue.zki"),
                    programDir + QStringLiteral("sound.zks"),
                    skills};
    s.players[1] = {QStringLiteral("Hráč 2"),
                    {QStringLiteral("Pulz"), QStringLiteral("Strela"), QStringLiteral("Štít")},
                    programDir + QStringLiteral("green.zki"),
                    programDir + QStringLiteral("sound.zks"),
                    skills};
    s.env = programDir + QStringLiteral("zem.env");
    return s;
}

Settings readSettings(const IniFile &ini)
{
    Settings s;
    // Read defaults are bare file names, unlike firstRunSettings, which prefixes them with the
    // program folder.
    const QString images[2] = {QStringLiteral("blue.zki"), QStringLiteral("green.zki")};
    for (int i = 0; i < 2; ++i) {
        const QString &sec = playerSection[i];
        PlayerSettings &p = s.players[i];
        p.name = ini.readString(sec, QStringLiteral("meno"), sec);
        for (int w = 0; w < 3; ++w)
            p.weapons[w] =
                ini.readString(sec, QStringLiteral("zbran%1").arg(w + 1), QStringLiteral("Strela"));
        p.skills.ziv = ini.readInteger(sec, QStringLiteral("slive"), 10);
        p.skills.spel = ini.readInteger(sec, QStringLiteral("sspell"), 10);
        p.skills.spd = ini.readInteger(sec, QStringLiteral("sspeed"), 10);
        p.skills.odl = ini.readInteger(sec, QStringLiteral("sres"), 10);
        // As the skill frame would show them: a hand-edited file cannot ask for more.
        p.skills = withinFrameLimits(p.skills);
        p.sound = ini.readString(sec, QStringLiteral("sound"), QStringLiteral("sound.zks"));
        p.image = ini.readString(sec, QStringLiteral("image"), images[i]);
        // Passing the number through Strength normalises it, so the stored value is always one
        // that fromNumber produces.
        p.computer = int(strength::fromNumber(ini.readInteger(sec, QStringLiteral("pocitac"), 0)));
    }
    // Each option is written through its member pointer; a missing key switches the option on.
    for (const OptionInfo *o : optionKeys)
        s.options.*o->field =
            ini.readBool(settingsSection, QLatin1String(o->key), missingOptionReads);
    s.env = ini.readString(settingsSection, QStringLiteral("env"), QStringLiteral("zem.env"));
    return s;
}

void writeSettings(IniFile &ini, const Settings &s)
{
    // Names, weapons and images come first, then options and env, then sounds, then skills and
    // strength: the key order of a freshly written file.
    for (int i = 0; i < 2; ++i) {
        const PlayerSettings &p = s.players[i];
        ini.writeString(playerSection[i], QStringLiteral("meno"), p.name);
        for (int w = 0; w < 3; ++w)
            ini.writeString(playerSection[i], QStringLiteral("zbran%1").arg(w + 1), p.weapons[w]);
        ini.writeString(playerSection[i], QStringLiteral("image"), p.image);
    }
    for (const OptionInfo *o : optionKeys)
        ini.writeBool(settingsSection, QLatin1String(o->key), s.options.*o->field);
    ini.writeString(settingsSection, QStringLiteral("env"), s.env);
    // Sounds get a pass of their own so that in a new file their keys come after env.
    for (int i = 0; i < 2; ++i)
        ini.writeString(playerSection[i], QStringLiteral("sound"), s.players[i].sound);
    for (int i = 0; i < 2; ++i) {
        const Skills &k = s.players[i].skills;
        ini.writeInteger(playerSection[i], QStringLiteral("slive"), k.ziv);
        // Written in the order slive, sspeed, sspell, sres, which differs from the order they are
        // read in.
        ini.writeInteger(playerSection[i], QStringLiteral("sspeed"), k.spd);
        ini.writeInteger(playerSection[i], QStringLiteral("sspell"), k.spel);
        ini.writeInteger(playerSection[i], QStringLiteral("sres"), k.odl);
        ini.writeInteger(playerSection[i], QStringLiteral("pocitac"), s.players[i].computer);
    }
}
