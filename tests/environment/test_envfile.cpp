/*
 * Tests how arena files are read and written: readEnvObjects numbers the sprite sections from one
 * up to the first without an image and pairs each with its funct section, readEnvHeader fills
 * absent header keys from one of several default sets, and writeEnvironment writes the header and
 * all objects back in a fixed key order. Other tests cover the escaping of multi-line notes and
 * the mapping of stored material and atack numbers to kinds. They also cover withinPlayLimits,
 * which gives the game a clamped copy of an object while the loaded records keep every value as
 * read. Fixture tests write their input into a temporary folder through put.
 */
#include "environment/envfile.h"
#include "platform/core/error.h"
#include "platform/core/ini.h"
#include "tests/support/testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <climits>
#include <gtest/gtest.h>

namespace {

// Each test gets its own QTemporaryDir, so files written by one test are never seen by another.
class EnvFileTest : public testing::Test
{
protected:
    // Writes the bytes under the given name inside the temporary folder and returns the full path,
    // ready to hand to IniFile.
    QString put(const QByteArray &bytes, const QString &name = QStringLiteral("t.env")) const
    {
        writeBytes(dir.filePath(name), bytes);
        return dir.filePath(name);
    }

    QTemporaryDir dir;
};

// Numbering is strict: a gap or an imageless sprite ends the list even when later sprites have
// images, as the sprite4 cases show.
TEST_F(EnvFileTest, NumberingStopsAtTheFirstSpriteWithoutImage)
{
    const struct
    {
        const char *label;
        QByteArray text;
        int count;
    } cases[] = {
        {"sprite3 lacks image",
         "[sprite1]\nimage=a\n[sprite2]\nimage=b\n[sprite3]\nx=5\n[sprite4]\nimage=d\n", 2},
        {"sprite3 has an empty image",
         "[sprite1]\nimage=a\n[sprite2]\nimage=b\n[sprite3]\nimage=\n[sprite4]\nimage=d\n", 2},
        {"no sprite1", "[ZK3 enviroment]\nname=n\n[sprite2]\nimage=b\n", 0},
        {"leading zeros are other sections", "[sprite01]\nimage=a\n", 0},
        {"case of section names", "[SPRITE1]\nImage=a\n[Sprite2]\nIMAGE=b\n", 2},
    };
    // Every case is written to the same default name t.env before it is parsed.
    for (const auto &c : cases) {
        const IniFile ini(put(c.text));
        EXPECT_EQ(int(readEnvObjects(ini).size()), c.count) << c.label;
    }
}

// A funct section only matters when a sprite of the same number was read.
TEST_F(EnvFileTest, FunctSectionsBelongToTheirSprite)
{
    // Reading stops at the missing sprite2, so funct2 and the sprite3/funct3 pair are never
    // reached and only one object comes back.
    const IniFile ini(put("[sprite1]\nimage=a\n[funct1]\n\n[funct2]\natack=3\n"
                          "[sprite3]\nimage=c\n[funct3]\natack=2\n"));
    const std::vector<EnvObject> objects = readEnvObjects(ini);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_FALSE(objects[0].funct.has_value());      // a header with no keys counts as absent
    EXPECT_FALSE(readEnvObject(ini, 2).has_value()); // funct2 without sprite2 is never read
}

// The whole-struct comparisons check that each field other than the image takes its default, not
// just the few checked afterwards.
TEST_F(EnvFileTest, DefaultsOfAbsentKeys)
{
    const IniFile ini(put("[sprite1]\nimage=rock\n[funct1]\nimg=arrow\n"));
    const EnvObject o = readEnvObjects(ini).at(0);
    EnvSprite sprite;
    sprite.image = QStringLiteral("rock");
    EXPECT_EQ(o.sprite, sprite);
    EXPECT_EQ(o.sprite.alpha, 256);
    EXPECT_EQ(o.sprite.z, 2);
    // An absent width means the picture's own width is used.
    EXPECT_FALSE(o.sprite.width.has_value());
    ASSERT_TRUE(o.funct.has_value());
    EnvFunct funct;
    funct.img = QStringLiteral("arrow");
    EXPECT_EQ(*o.funct, funct);
    // Absent booleans of a funct section read as true, an absent atack as 1.
    EXPECT_EQ(o.funct->active, 1);
    EXPECT_EQ(o.funct->rotmain, 1);
    EXPECT_EQ(o.funct->atack, 1);
}

TEST_F(EnvFileTest, ValuesAsRead)
{
    // The numbers come in several forms: text that is not a number, a $ hex prefix, a 0x hex
    // prefix, an empty value and an upper-case key name.
    const IniFile ini(put("[sprite1]\nimage=a\nx=abc\ny=$10\nz=0x10\nwidth=40\nheight=junk\n"
                          "material=7\nalpha=\npush=5\ntiled=1\n"
                          "[funct1]\natack=0\ntbottom=11\nTRIGHT=12\nactive=0\nfire=2\n"
                          "[sprite2]\nimage=b\n[funct2]\natack=7\n"
                          "[sprite3]\nimage=c\n[funct3]\natack=4\n"));
    const std::vector<EnvObject> o = readEnvObjects(ini);
    ASSERT_EQ(o.size(), 3u);
    const EnvSprite &s = o[0].sprite;
    // "abc" is not a number and reads as 0, unlike height, which stays absent.
    EXPECT_EQ(s.x, 0);
    // Both hex forms are accepted: $10 and 0x10 each read as 16.
    EXPECT_EQ(s.y, 16);
    EXPECT_EQ(s.z, 16);
    EXPECT_EQ(s.width, 40);
    EXPECT_FALSE(s.height.has_value()); // not a number: the picture's own height
    EXPECT_EQ(s.material, 7);           // kept as read; the game maps it
    // An empty alpha value falls back to the default of 256.
    EXPECT_EQ(s.alpha, 256);
    EXPECT_TRUE(s.push);
    EXPECT_TRUE(s.tiled);
    const EnvFunct &f = *o[0].funct;
    EXPECT_EQ(f.tbottom, 11);
    EXPECT_EQ(f.tright, 12);
    EXPECT_EQ(f.active, 0);
    EXPECT_EQ(f.fire, 2); // booleans stay the integers read
    // atack values other than 1 to 4 are kept for the game to treat as arrows.
    EXPECT_EQ(f.atack, 0);
    EXPECT_EQ(o[1].funct->atack, 7);
    EXPECT_EQ(o[2].funct->atack, 4);
}

// One file is read with four default sets, so each differing value comes only from the defaults.
TEST_F(EnvFileTest, HeaderDefaultsOfTheThreeReaders)
{
    const QString path = put("[ZK3 enviroment]\nversion=1.0\nsource=C:\\hry\\zem.zki\n",
                             QStringLiteral("arena.env"));
    const IniFile ini(path);
    const EnvHeader game = readEnvHeader(ini, EnvHeader::gameDefaults());
    EXPECT_EQ(game.source, QStringLiteral("C:\\hry\\zem.zki"));
    EXPECT_EQ(game.sound, QString());
    // The game default names a background even though the file names none.
    EXPECT_EQ(game.back, QStringLiteral("back"));

    // The editor loads an absent collection as the empty name and shows it as "<empty>".
    const EnvHeader editor = readEnvHeader(ini, EnvHeader::editorDefaults());
    EXPECT_EQ(editor.name, QStringLiteral("<empty>"));
    EXPECT_EQ(editor.version, QStringLiteral("1.0"));
    EXPECT_EQ(editor.sound, QString());
    EXPECT_EQ(editor.text, QStringLiteral("<empty>"));
    EXPECT_EQ(editor.back, QStringLiteral("back"));
    const EnvHeader shown = readEnvHeader(ini, EnvHeader::editorShownDefaults());
    EXPECT_EQ(shown.sound, QStringLiteral("<empty>"));
    EXPECT_EQ(shown.source, QStringLiteral("C:\\hry\\zem.zki"));
    EXPECT_EQ(shown.back, QStringLiteral("back"));

    // The panel defaults take the name from the file name part of the given path.
    const EnvHeader panel = readEnvHeader(ini, EnvHeader::panelDefaults(path));
    EXPECT_EQ(panel.name, QStringLiteral("arena.env"));
    EXPECT_EQ(panel.creator, QStringLiteral("(not avalible)"));
    EXPECT_EQ(panel.sound, QStringLiteral("(not avalible)"));
    EXPECT_EQ(panel.text, QString());
    // envFileNamePart splits at either a backslash or a slash, so both Windows and Unix paths give
    // the bare name, and a name without a folder comes back whole.
    EXPECT_EQ(envFileNamePart(panel.source), QStringLiteral("zem.zki"));
    EXPECT_EQ(envFileNamePart(QStringLiteral("/usr/share/zk3/blue.zki")),
              QStringLiteral("blue.zki"));
    EXPECT_EQ(envFileNamePart(QStringLiteral("bare.zks")), QStringLiteral("bare.zks"));
}

// The first object sets nearly every field to a distinct non-default value, including a non-ASCII
// image name, so a round trip would catch a dropped or swapped key; the second has only an image
// and no funct.
std::vector<EnvObject> sampleObjects()
{
    EnvObject rock;
    rock.sprite.image = QStringLiteral("Štít");
    rock.sprite.x = -12;
    rock.sprite.y = 340;
    rock.sprite.z = -1;
    rock.sprite.live = 5;
    rock.sprite.material = 2;
    rock.sprite.hurt = 3;
    rock.sprite.onhit = QStringLiteral("tuk");
    rock.sprite.onbrake = QStringLiteral("bum");
    rock.sprite.gibs = QStringLiteral("kusy");
    rock.sprite.angle = 64;
    rock.sprite.alpha = 128;
    rock.sprite.push = true;
    EnvFunct f;
    f.active = 1;
    f.allowmain = 0;
    f.atack = 3;
    f.atcinterval = 500;
    f.img = QStringLiteral("pulz");
    f.snd = QStringLiteral("zap");
    f.spin = 10;
    f.spinmin = -20;
    f.spinmax = 30;
    f.tbottom = 400;
    f.tleft = 1;
    f.tright = 300;
    f.ttop = 2;
    f.x = 7;
    f.y = 8;
    f.xsp = 9;
    f.ysp = 10;
    f.liv = 11;
    f.pwr = 12;
    f.interval = 13;
    rock.funct = f;
    EnvObject plain; // a marker never applied
    plain.sprite.image = QStringLiteral("tree");
    return {rock, plain};
}

// Lines end in CR LF and each key is written even at its default value. The object without a funct
// still gets a funct section of zeros, and tiled, width and height are never written. Each of the
// two non-ASCII letters of the name comes out as a single byte.
TEST_F(EnvFileTest, WriterLayout)
{
    const QString path = dir.filePath(QStringLiteral("w.env"));
    EnvHeader h = EnvHeader::editorShownDefaults();
    h.name = QStringLiteral("Hráč 1");
    writeEnvironment(path, h, {sampleObjects()[1]});
    EXPECT_EQ(readBytes(path),
              QByteArray("[ZK3 enviroment]\r\nname=Hr\xe1\xe8 1\r\n"
                         "version=<empty>\r\ncreator=<empty>\r\nsource=<empty>\r\n"
                         "sound=<empty>\r\nback=back\r\ntext=<empty>\r\n"
                         "[sprite1]\r\nimage=tree\r\nx=0\r\ny=0\r\nz=2\r\nlive=1\r\n"
                         "material=0\r\nhurt=1\r\nonbrake=\r\nonhit=\r\ngibs=\r\n"
                         "angle=0\r\nalpha=256\r\npush=0\r\n"
                         "[funct1]\r\nactive=0\r\nallowmain=0\r\natack=0\r\n"
                         "atcinterval=0\r\nfire=0\r\nimg=\r\ninterval=0\r\npwr=0\r\n"
                         "rottospr=0\r\nsnd=\r\nspin=0\r\nspinmax=0\r\nspinmin=0\r\n"
                         "tbottom=0\r\ntleft=0\r\ntright=0\r\nttop=0\r\nx=0\r\n"
                         "xsp=0\r\ny=0\r\nysp=0\r\nliv=0\r\nrotmain=0\r\n"));
    // With no objects, the header is the only section written.
    writeEnvironment(path, h, {});
    EXPECT_EQ(IniFile(path).sections(), QStringList{QStringLiteral("ZK3 enviroment")});
}

// The target already holds three sprites and a tiled key, so reading back exactly two objects
// shows the old content was replaced, not merged.
TEST_F(EnvFileTest, WrittenFileReadsBack)
{
    // Saving over a longer file replaces it: its third sprite and its tiled key are gone.
    const QString path = put("[sprite1]\nimage=x\ntiled=1\nwidth=3\n[sprite2]\nimage=y\n"
                             "[sprite3]\nimage=z\n");
    // The last line of the notes looks like a key; because notesToValue keeps all lines in one
    // value, reading back the same name and text shows it did not become a separate name key.
    EnvHeader h{QStringLiteral("Aréna"),
                QStringLiteral("2"),
                QStringLiteral("Ďuro"),
                QStringLiteral("zem.zki"),
                QStringLiteral("zem.zks"),
                QStringLiteral("pozadie"),
                notesToValue({QStringLiteral("riadok"), QStringLiteral("name=Evil")})};
    writeEnvironment(path, h, sampleObjects());
    const IniFile ini(path);
    const EnvHeader back = readEnvHeader(ini, EnvHeader::gameDefaults());
    EXPECT_EQ(back.name, h.name);
    EXPECT_EQ(back.creator, h.creator);
    EXPECT_EQ(back.text, h.text);
    const std::vector<EnvObject> objects = readEnvObjects(ini);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].sprite, sampleObjects()[0].sprite);
    EXPECT_EQ(objects[0].funct, sampleObjects()[0].funct);
    EXPECT_EQ(objects[1].sprite, sampleObjects()[1].sprite);
    // The plain object had no funct, but its written section of zeros reads back as a present,
    // all-zero funct.
    EXPECT_EQ(objects[1].funct, EnvFunct::zero()); // written as zeros, read back as zeros
}

// Two thousand copies, each with x set to its index, check that numbering goes well past one digit
// and keeps the order; the last reads back as 1999.
TEST_F(EnvFileTest, ManyObjects)
{
    std::vector<EnvObject> objects(2000, sampleObjects()[0]);
    for (int i = 0; i < int(objects.size()); ++i)
        objects[i].sprite.x = i;
    const QString path = dir.filePath(QStringLiteral("big.env"));
    writeEnvironment(path, EnvHeader::editorDefaults(), objects);
    const std::vector<EnvObject> back = readEnvObjects(IniFile(path));
    ASSERT_EQ(back.size(), objects.size());
    EXPECT_EQ(back.back().sprite.x, 1999);
}

// Write permission is taken from the folder, but the probe open shows whether that actually blocks
// writing. When it does not, the test targets /proc/version instead. Either way the write must
// throw Error and leave the target's bytes as they were.
TEST_F(EnvFileTest, FailedWriteKeepsTheOldFile)
{
    // A folder nobody may write to (a read-only file system stops even the superuser).
    const QString path = put("[sprite1]\nimage=old\n");
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    const bool folderLocked =
        !QFile(dir.filePath(QStringLiteral("probe"))).open(QIODevice::WriteOnly);
    const QString target = folderLocked ? path : QStringLiteral("/proc/version");
    const QByteArray before = readBytes(target);
    EXPECT_THROW(writeEnvironment(target, EnvHeader::editorDefaults(), sampleObjects()), Error);
    EXPECT_EQ(readBytes(target), before);
    // Write permission goes back so the temporary folder can be removed with its files.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Each case is checked three ways: lines to value, value back to the same lines, and the one-line
// display form, which joins the lines with spaces.
TEST(EnvNotes, LinesRoundTrip)
{
    const struct
    {
        QStringList lines;
        QString value;
        QString display;
    } cases[] = {
        {{"one"}, "one", "one"},
        {{"first", "second", "third"}, "first\\nsecond\\nthird", "first second third"},
        {{"C:\\new", ""}, "C:\\\\new\\n", "C:\\new "},
        {{""}, "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(notesToValue(c.lines), c.value);
        EXPECT_EQ(notesFromValue(c.value), c.lines);
        EXPECT_EQ(notesForDisplay(c.value), c.display);
    }
    // Notes written by hand or by older editors: a lone backslash stands for itself.
    EXPECT_EQ(notesFromValue(QStringLiteral("a\\b")), QStringList{QStringLiteral("a\\b")});
}

// Only 0 to 3 name a material other than solid, and only 2 to 4 name an attack other than arrow;
// every other number falls back to solid or arrow.
TEST(EnvKinds, FileValuesAndTheKindsTheyStandFor)
{
    const struct
    {
        int value;
        Material kind;
    } materials[] = {{0, Material::intangible},   {1, Material::solid},
                     {2, Material::destructible}, {3, Material::water},
                     {4, Material::solid},        {7, Material::solid},
                     {-1, Material::solid},       {INT_MIN, Material::solid}};
    for (const auto &c : materials)
        EXPECT_EQ(materialFromFile(c.value), c.kind) << "material " << c.value;
    const struct
    {
        int value;
        AttackKind kind;
    } attacks[] = {{1, AttackKind::arrow},    {2, AttackKind::axe},        {3, AttackKind::pulse},
                   {4, AttackKind::finisher}, {0, AttackKind::arrow},      {5, AttackKind::arrow},
                   {-1, AttackKind::arrow},   {INT_MAX, AttackKind::arrow}};
    for (const auto &c : attacks)
        EXPECT_EQ(attackKindFromFile(c.value), c.kind) << "atack " << c.value;
    // What the editor writes for a kind reads back as that kind.
    for (Material m :
         {Material::intangible, Material::solid, Material::destructible, Material::water})
        EXPECT_EQ(materialFromFile(fileValue(m)), m);
    for (AttackKind k :
         {AttackKind::arrow, AttackKind::axe, AttackKind::pulse, AttackKind::finisher})
        EXPECT_EQ(attackKindFromFile(fileValue(k)), k);
}

// Numbers without a kind of their own, 7 and -2, are kept through a load and save and are not
// rewritten as solid or arrow.
TEST_F(EnvFileTest, ValuesWithoutAKindSurviveALoadAndSave)
{
    const QString path = put("[sprite1]\nimage=a\nmaterial=7\n[funct1]\natack=-2\n");
    const std::vector<EnvObject> loaded = readEnvObjects(IniFile(path));
    writeEnvironment(path, EnvHeader::editorDefaults(), loaded);
    const std::vector<EnvObject> saved = readEnvObjects(IniFile(path));
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].sprite.material, 7);
    EXPECT_EQ(saved[0].funct->atack, -2);
}

// Each number is at or past a limit of int or of the play limits, and written in decimal, $ hex or
// 0x hex.
TEST_F(EnvFileTest, TheFileKeepsEveryValueAndTheGameGetsThemWithinLimits)
{
    const QString path = put("[sprite1]\nimage=a\nx=-2147483648\ny=$7FFFFFFF\nz=0x80000000\n"
                             "width=2147483647\nheight=-5\nlive=-2147483648\nhurt=2147483647\n"
                             "angle=$FFFFFFFF\nalpha=0x7fffffff\nmaterial=-7\n"
                             "[funct1]\nx=$80000000\ny=1048577\nspin=2147483647\n"
                             "spinmin=-2147483648\nspinmax=1073741825\ninterval=$80000000\n"
                             "atcinterval=2147483647\npwr=-2147483648\nxsp=2147483647\n"
                             "ysp=-2147483648\nliv=-2147483648\ntleft=-2147483648\n"
                             "ttop=-2147483648\ntright=2147483647\ntbottom=2147483647\n"
                             "atack=2147483647\nactive=-2147483648\n");
    const std::vector<EnvObject> loaded = readEnvObjects(IniFile(path));
    ASSERT_EQ(loaded.size(), 1u);
    // The records keep what the file says, so a load and save writes it back unchanged.
    EXPECT_EQ(loaded[0].sprite.x, INT_MIN);
    EXPECT_EQ(loaded[0].sprite.width, INT_MAX);
    EXPECT_EQ(loaded[0].funct->spin, INT_MAX);
    writeEnvironment(path, EnvHeader::editorDefaults(), loaded);
    const std::vector<EnvObject> saved = readEnvObjects(IniFile(path));
    ASSERT_EQ(saved.size(), 1u);
    // width and height come back absent after saving, so the expected sprite drops them; every
    // other field must match.
    EnvSprite written = loaded[0].sprite;
    written.width = written.height = std::nullopt; // the editor never writes a size
    EXPECT_EQ(saved[0].sprite, written);
    EXPECT_EQ(saved[0].funct, loaded[0].funct);

    // The game's copy: coordinates within +-2^20, every other number within +-2^30, what only
    // chooses (material, atack, booleans) as read.
    const int c = envlimits::coordinate, a = envlimits::amount;
    // Worked limits: funct y=1048577 is 2^20+1 and comes out as c, and spinmax=1073741825 is
    // 2^30+1 and comes out as a. The hex 0x80000000 for z and $FFFFFFFF for angle come out as -a
    // and -1, so both read as negative numbers.
    const EnvObject o = withinPlayLimits(loaded[0]);
    const EnvSprite &s = o.sprite;
    // height -5 is inside the limits and passes unchanged, while width at INT_MAX drops to c.
    EXPECT_EQ(QList<int>({s.x, s.y, *s.width, *s.height}), QList<int>({-c, c, c, -5}));
    EXPECT_EQ(QList<int>({s.z, s.live, s.hurt, s.angle, s.alpha, s.material}),
              QList<int>({-a, -a, a, -1, a, -7}));
    const EnvFunct &f = *o.funct;
    EXPECT_EQ(QList<int>({f.x, f.y}), QList<int>({-c, c}));
    EXPECT_EQ(QList<int>({f.spin, f.spinmin, f.spinmax, f.interval, f.atcinterval, f.pwr, f.xsp,
                          f.ysp, f.liv, f.tleft, f.ttop, f.tright, f.tbottom}),
              QList<int>({a, -a, a, -a, a, -a, a, -a, -a, -a, -a, a, a}));
    // allowmain was absent from the file, so it reads as 1, like the other absent funct booleans.
    EXPECT_EQ(QList<int>({f.atack, f.active, f.allowmain}), QList<int>({INT_MAX, INT_MIN, 1}));

    // Values within the limits come out as they are; a missing size stays missing.
    EnvObject inside;
    // Values exactly at the bounds -c, c and -a pass through unchanged, so the limits include
    // their end points.
    inside.sprite = {"a", -c, c, -2, std::nullopt, -c, 3, 2, 5, "", "", "", -a, 256, true, false};
    inside.funct = EnvFunct::zero();
    inside.funct->tleft = -a;
    inside.funct->liv = -25;
    const EnvObject same = withinPlayLimits(inside);
    EXPECT_EQ(same.sprite, inside.sprite);
    EXPECT_EQ(same.funct, inside.funct);
}

} // namespace
