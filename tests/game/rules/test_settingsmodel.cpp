// The settings model and the skill rules, without a window.
#include "game/rules/settingsfile.h"
#include "game/rules/skills.h"
#include "platform/core/ini.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(StatsFromSkills, FormulasAndHalfEvenRounding)
{
    struct Case
    {
        Skills skills;
        int mana, life, resist;
        double speed;
    };
    const Case cases[] = {
        {{75, 100, 50, 25}, 100, 100, 0, 1.0}, // the default allocation equals defaultStats
        {{10, 10, 10, 10}, 10, 15, -1, 0.4},
        {{10, 10, 25, 10}, 10, 22, -1, 0.4}, // 0.5 rounds to 0
        {{10, 10, 26, 10}, 10, 23, 0, 0.4},
        {{10, 10, 75, 10}, 10, 47, 1, 0.4},  // 1.5 rounds to 2
        {{10, 10, 125, 10}, 10, 72, 1, 0.4}, // 2.5 rounds to 2
        {{10, 10, 126, 10}, 10, 73, 2, 0.4},
        {{10, 10, 175, 10}, 10, 97, 3, 0.4}, // 3.5 rounds to 4
        {{10, 10, 220, 10}, 10, 120, 3, 0.4},
        {{220, 10, 10, 10}, 10, 225, -1, 0.4},
        {{10, 10, 10, 220}, 10, 15, -1, 8.8},
    };
    for (const Case &c : cases) {
        const Tstats s = statsFromSkills(c.skills);
        SCOPED_TRACE(testing::Message() << "odl " << c.skills.odl << " ziv " << c.skills.ziv);
        EXPECT_EQ(s.mana, c.mana);
        EXPECT_EQ(s.life, c.life);
        EXPECT_EQ(s.resist, c.resist);
        EXPECT_DOUBLE_EQ(s.speed, c.speed);
    }
}

class SettingsFileTest : public testing::Test
{
protected:
    QString path() const { return dir.filePath(QStringLiteral("zarkul.ini")); }
    void write(const QByteArray &bytes) { writeBytes(path(), bytes); }
    QTemporaryDir dir;
};

TEST_F(SettingsFileTest, MissingKeysTakeTheReadDefaults)
{
    write("[Settings]\nkillers=0\n");
    const Settings s = readSettings(IniFile(path()));
    EXPECT_EQ(s.players[0].name, "Hrac1");
    EXPECT_EQ(s.players[1].name, "Hrac2");
    for (const PlayerSettings &p : s.players) {
        for (const QString &w : p.weapons)
            EXPECT_EQ(w, "Strela");
        EXPECT_EQ(p.skills.ziv, 10);
        EXPECT_EQ(p.skills.spel, 10);
        EXPECT_EQ(p.skills.odl, 10);
        EXPECT_EQ(p.skills.spd, 10);
        EXPECT_EQ(p.sound, "sound.zks");
    }
    EXPECT_EQ(s.players[0].image, "blue.zki");
    EXPECT_EQ(s.players[1].image, "green.zki");
    EXPECT_EQ(s.env, "zem.env");
    EXPECT_FALSE(s.options.dor);
    EXPECT_TRUE(s.options.nam); // its check box starts off, but a missing key reads as on
    EXPECT_TRUE(s.options.bul);
}

TEST_F(SettingsFileTest, BooleansReadAsIntegersAndWordsAsMissing)
{
    write("[Settings]\nkillers=1\nname=0\ncursors=yes\nfps=2\nstatus=\nSKILLS=0\n");
    const Options o = readSettings(IniFile(path())).options;
    EXPECT_TRUE(o.dor);
    EXPECT_FALSE(o.nam);
    EXPECT_TRUE(o.cur); // a word counts as missing: on
    EXPECT_TRUE(o.fps);
    EXPECT_TRUE(o.hlt);
    EXPECT_FALSE(o.ski); // keys match without regard to case
}

TEST_F(SettingsFileTest, FreshFileGetsAllKeysInOrder)
{
    IniFile ini(path());
    Settings s = firstRunSettings(QStringLiteral("/p/"));
    s.players[0].name = QStringLiteral("Ľudo Šťastný");
    writeSettings(ini, s);

    const IniFile back(path());
    EXPECT_EQ(back.sections(), (QStringList{"Hrac1", "Hrac2", "Settings"}));
    // The computer's key comes after every key the game wrote before it had one.
    const QStringList player{"meno",  "zbran1", "zbran2", "zbran3", "image",  "sound",
                             "slive", "sspeed", "sspell", "sres",   "pocitac"};
    EXPECT_EQ(back.keys("Hrac1"), player);
    EXPECT_EQ(back.keys("Hrac2"), player);
    EXPECT_EQ(
        back.keys("Settings"),
        (QStringList{"killers", "name", "cursors", "fps", "status", "blood", "explosion",
                     "flyeffect", "sound", "collision", "Skills", "Dynamic", "Bullet", "env"}));

    const Settings r = readSettings(back);
    EXPECT_EQ(r.players[0].name, "Ľudo Šťastný");
    EXPECT_EQ(r.players[1].weapons[1], "Strela");
    EXPECT_EQ(r.players[0].image, "/p/blue.zki");
    EXPECT_EQ(r.players[1].sound, "/p/sound.zks");
    EXPECT_EQ(r.players[0].skills.spel, 100);
    EXPECT_EQ(r.players[0].skills.spd, 25);
    EXPECT_EQ(r.env, "/p/zem.env");
    EXPECT_FALSE(r.options.dor);
    EXPECT_TRUE(r.options.plc);
}

// The computer's strength per player: 1 .. 3 read as they stand, anything else (a file from
// before the key, a number out of range, a word) as a person at the keys.
TEST_F(SettingsFileTest, ComputerKeyReadsOffUnlessAStrength)
{
    const std::pair<const char *, int> table[] = {
        {nullptr, 0}, {"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"4", 0}, {"-1", 0}, {"tazky", 0},
    };
    for (const auto &[value, expected] : table) {
        SCOPED_TRACE(value ? value : "missing");
        QByteArray hrac2 = "[Hrac2]\nmeno=Zeleny\n";
        if (value)
            hrac2 += QByteArray("pocitac=") + value + "\n";
        write("[Hrac1]\nmeno=Modry\npocitac=2\n" + hrac2);
        const Settings s = readSettings(IniFile(path()));
        EXPECT_EQ(s.players[0].computer, 2);
        EXPECT_EQ(s.players[1].computer, expected);
        EXPECT_EQ(s.players[1].name, "Zeleny"); // the person's name stays what it was
    }
    Settings s = firstRunSettings(QStringLiteral("/p/"));
    s.players[1].computer = 3;
    {
        IniFile ini(path(), IniFile::Mode::Deferred, IniFile::Start::Empty);
        writeSettings(ini, s);
        ini.save();
    }
    const IniFile back(path());
    EXPECT_EQ(back.readString(QStringLiteral("Hrac1"), QStringLiteral("pocitac"), {}), "0");
    EXPECT_EQ(back.readString(QStringLiteral("Hrac2"), QStringLiteral("pocitac"), {}), "3");
    EXPECT_EQ(back.readString(QStringLiteral("Hrac2"), QStringLiteral("meno"), {}), "Hráč 2");
}

TEST_F(SettingsFileTest, EachOptionKeepsItsOwnKey)
{
    // The keys as the file spells them, beside the option each one keeps.
    const struct
    {
        const char *key;
        bool Options::*field;
    } cases[] = {
        {"killers", &Options::dor},   {"name", &Options::nam},      {"cursors", &Options::cur},
        {"fps", &Options::fps},       {"status", &Options::hlt},    {"blood", &Options::krv},
        {"explosion", &Options::exl}, {"flyeffect", &Options::fly}, {"sound", &Options::snd},
        {"collision", &Options::plc}, {"Skills", &Options::ski},    {"Dynamic", &Options::dcr},
        {"Bullet", &Options::bul},
    };
    const QString section = QStringLiteral("Settings");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        Settings s = firstRunSettings(QStringLiteral("/p/"));
        for (const auto &other : cases)
            s.options.*other.field = other.field != c.field;
        {
            IniFile ini(path(), IniFile::Mode::Deferred, IniFile::Start::Empty);
            writeSettings(ini, s);
            ini.save();
        }
        const IniFile written(path());
        for (const auto &other : cases)
            EXPECT_EQ(written.readString(section, QLatin1String(other.key), {}),
                      other.field == c.field ? "0" : "1")
                << other.key;

        write(QByteArray("[Settings]\n") + c.key + "=0\n");
        const Options read = readSettings(IniFile(path())).options;
        for (const auto &other : cases)
            EXPECT_EQ(read.*other.field, other.field != c.field) << other.key;
    }
}

TEST_F(SettingsFileTest, SavedOnceWithEverythingElseKept)
{
    // An existing file with keys of its own, a comment and an unknown section.
    const QByteArray existing = "; mine\r\n[Hrac1]\r\nmeno=Starý\r\nfarba=modrá\r\n[Vlastné]\r\n"
                                "x=1\r\n[Settings]\r\nBullet=1\r\n";
    write(existing);
    QFile::copy(path(), dir.filePath("immediate.ini"));
    Settings s = firstRunSettings(QStringLiteral("/p/"));
    s.players[0].name = QStringLiteral("Nový");

    saveSettings(path(), s);
    IniFile immediate(dir.filePath("immediate.ini")); // one write at a time, as before
    writeSettings(immediate, s);
    EXPECT_EQ(readBytes(path()), readBytes(dir.filePath("immediate.ini")));
    const IniFile back(path());
    EXPECT_EQ(back.readString("Hrac1", "farba", {}), "modrá");
    EXPECT_EQ(back.readString("Vlastné", "x", {}), "1");
    EXPECT_EQ(back.readString("Hrac1", "meno", {}), "Nový");
    // Nothing is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"immediate.ini", "zarkul.ini"}));
}

TEST_F(SettingsFileTest, OrphansOfAKilledSaveAreRemovedByTheNextSave)
{
    write("[Settings]\r\nBullet=1\r\n");
    // Process 1 always runs; a number above the system's limit never does.
    const QString alive = dir.filePath(".zarkul.ini.1.tmp");
    const QString dead = dir.filePath(".zarkul.ini.2147483646.tmp");
    const QString foreign = dir.filePath("zarkul.ini.backup");
    for (const QString &f : {alive, dead, foreign})
        writeBytes(f, "[Hrac1]\r\nmeno=pol");
    saveSettings(path(), firstRunSettings(QStringLiteral("/p/")));
    EXPECT_FALSE(QFile::exists(dead));
    EXPECT_TRUE(QFile::exists(alive));
    EXPECT_TRUE(QFile::exists(foreign));
}

TEST_F(SettingsFileTest, KilledWhileSavingLeavesTheOldSettingsOrTheNew)
{
    Settings a = firstRunSettings(QStringLiteral("/a/")),
             b = firstRunSettings(QStringLiteral("/b/"));
    a.options.dor = true;
    b.players[1].skills = {100, 50, 50, 50};
    saveSettings(path(), a);
    const QByteArray bytesA = readBytes(path());
    saveSettings(path(), b);
    const QByteArray bytesB = readBytes(path());
    ASSERT_NE(bytesA, bytesB);

    // A child saves the two in turn until it is killed at some moment of a save.
    for (int trial = 0; trial < 40; ++trial) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i)
                saveSettings(path(), i % 2 ? a : b);
        }
        usleep(useconds_t(200 + trial * 137 % 5000));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        const QByteArray now = readBytes(path());
        EXPECT_TRUE(now == bytesA || now == bytesB) << "trial " << trial;
    }
    // The orphans of the killed children go with the next save.
    saveSettings(path(), a);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"zarkul.ini"});
}

TEST_F(SettingsFileTest, SkillsComeAsTheFrameWouldShowThem)
{
    // slive, sspell, sres, sspeed as the file spells them, and the skills read (ziv, spel, odl,
    // spd): what a frame can show stays; the rest is raised from 10 in the frame's order (ziv,
    // spel, spd, odl) as far as the 250 points allow.
    const struct
    {
        const char *slive, *sspell, *sres, *sspeed;
        Skills read;
    } cases[] = {
        {"75", "100", "50", "25", {75, 100, 50, 25}},
        {"10", "10", "10", "10", {10, 10, 10, 10}},
        {"220", "10", "10", "10", {220, 10, 10, 10}},
        {"200", "200", "5", "200", {200, 30, 10, 10}},
        {"2147483647", "10", "10", "10", {220, 10, 10, 10}},
        {"0x7fffffff", "0x7fffffff", "0x7fffffff", "0x7fffffff", {220, 10, 10, 10}},
        {"10", "10", "10", "2147483647", {10, 10, 10, 220}},
        {"-2147483648", "$80000000", "-1", "0", {10, 10, 10, 10}},
        {"9223372036854775807", "300", "abc", "-9223372036854775808", {10, 220, 10, 10}},
    };
    for (const auto &c : cases) {
        write(QStringLiteral("[Hrac2]\nslive=%1\nsspell=%2\nsres=%3\nsspeed=%4\n")
                  .arg(c.slive, c.sspell, c.sres, c.sspeed)
                  .toLatin1());
        const Skills k = readSettings(IniFile(path())).players[1].skills;
        SCOPED_TRACE(testing::Message()
                     << c.slive << " " << c.sspell << " " << c.sres << " " << c.sspeed);
        EXPECT_EQ(QList<int>({k.ziv, k.spel, k.odl, k.spd}),
                  QList<int>({c.read.ziv, c.read.spel, c.read.odl, c.read.spd}));
        // So the stats stay those of the skill table: a life no hit wraps, a forward speed.
        const Tstats s = statsFromSkills(k);
        EXPECT_TRUE(s.life >= 15 && s.life <= 225) << s.life;
        EXPECT_TRUE(s.speed >= 0.4 && s.speed <= 8.8) << s.speed;
    }
}
