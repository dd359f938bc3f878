// Every number an arena or the settings file holds, at the extremes a file can spell, through a
// whole scripted match of the headless runner: setup, collisions, turrets, shots and drawing.
// Nothing may overflow or crash (the sanitized build turns any overflow into an abort), and the
// skills of a hostile settings file still give wizards the skill frame could make.
#include "tests/game/rules/test_match_fixture.h"

#include <QProcess>
#include <map>

using namespace matchfixture;

namespace {

// Zero, one either side of it, the ends of the 32-bit range and one past them, the 64-bit
// ends, and the hexadecimal spellings of the same (the last ones too long for 32 bits).
const char *const extremes[] = {"0",
                                "1",
                                "-1",
                                "2147483647",
                                "-2147483648",
                                "2147483648",
                                "-2147483649",
                                "9223372036854775807",
                                "-9223372036854775808",
                                "$7FFFFFFF",
                                "$80000000",
                                "$FFFFFFFF",
                                "0x7fffffff",
                                "0x80000000",
                                "0XFFFFFFFF",
                                "$FFFFFFFFFFFFFFFF",
                                "0x8000000000000000"};

using Keys = std::vector<std::pair<QString, QString>>;

// Four objects on a 320 x 240 screen, each a turret of another kind on another material, in the
// wizards' way, falling, breaking and turning, their trigger boxes covering the whole arena.
struct ArenaObject
{
    Keys sprite;
    Keys funct;
};

std::vector<ArenaObject> arenaObjects()
{
    const struct
    {
        int x, y, material, atack;
    } places[] = {{60, 112, 2, 1}, {150, 100, 1, 2}, {100, 150, 3, 3}, {250, 50, 0, 4}};
    std::vector<ArenaObject> objects;
    for (const auto &p : places) {
        const QString x = QString::number(p.x), y = QString::number(p.y);
        objects.push_back({{{"image", "doraz"},
                            {"x", x},
                            {"y", y},
                            {"z", "2"},
                            {"width", "40"},
                            {"height", "20"},
                            {"live", "3"},
                            {"material", QString::number(p.material)},
                            {"hurt", "1"},
                            {"onbrake", "boom"},
                            {"onhit", "boom"},
                            {"gibs", "drbod"},
                            {"angle", "16"},
                            {"alpha", "200"},
                            {"push", p.material == 2 ? "1" : "0"},
                            {"tiled", "0"}},
                           {{"active", "1"},
                            {"allowmain", "1"},
                            {"atack", QString::number(p.atack)},
                            {"atcinterval", "40"},
                            {"fire", "1"},
                            {"img", "drbod"},
                            {"interval", "3"},
                            {"pwr", "2"},
                            {"rottospr", "1"},
                            {"snd", "boom"},
                            {"spin", "0"},
                            {"spinmax", "32"},
                            {"spinmin", "-32"},
                            {"tbottom", "2000"},
                            {"tleft", "-1000"},
                            {"tright", "2000"},
                            {"ttop", "-1000"},
                            {"x", x},
                            {"xsp", "3"},
                            {"y", y},
                            {"ysp", "3"},
                            {"liv", "200"},
                            {"rotmain", "1"}}});
    }
    return objects;
}

QByteArray section(const QString &name, const Keys &keys, const QString &key, const QString &value)
{
    QByteArray out = "[" + name.toLatin1() + "]\n";
    for (const auto &[k, v] : keys)
        out += (k + "=" + (k == key ? value : v) + "\n").toLatin1();
    return out;
}

// The arena with `key` of every sprite section (funct false) or every funct section set to
// `value`.
QByteArray arena(bool funct, const QString &key, const QString &value)
{
    QByteArray out = "[ZK3 enviroment]\nsource=arena.zki\nsound=arena.zks\nback=back\n";
    int n = 0;
    for (const ArenaObject &o : arenaObjects()) {
        ++n;
        out += section("sprite" + QString::number(n), o.sprite, funct ? QString() : key, value);
        out += section("funct" + QString::number(n), o.funct, funct ? key : QString(), value);
    }
    return out;
}

const Keys playerKeys[2] = {
    {{"meno", "Modrý"},
     {"zbran1", "Strela"},
     {"zbran2", "Gulomet"},
     {"zbran3", "Štít"},
     {"image", "blue.zki"},
     {"sound", "p1.zks"},
     {"slive", "75"},
     {"sspeed", "100"},
     {"sspell", "50"},
     {"sres", "25"},
     {"pocitac", "0"}},
    {{"meno", "Zelený"},
     {"zbran1", "Sekera"},
     {"zbran2", "Pulz"},
     {"zbran3", "Plamen"},
     {"image", "green.zki"},
     {"sound", "p2.zks"},
     {"slive", "75"},
     {"sspeed", "100"},
     {"sspell", "50"},
     {"sres", "25"},
     {"pocitac", "0"}},
};

const char *const optionKeys[] = {"killers", "name",      "cursors",   "fps",   "status",
                                  "blood",   "explosion", "flyeffect", "sound", "collision",
                                  "Skills",  "Dynamic",   "Bullet"};

// The settings with `key` of both players (a skill: the other three at their minimum, so that
// the frame's points allow the value) or every option set to `value`.
QByteArray settings(const QString &key, const QString &value)
{
    const QStringList skills{"slive", "sspeed", "sspell", "sres"};
    QByteArray out;
    for (int i = 0; i < 2; ++i) {
        Keys keys = playerKeys[i];
        if (skills.contains(key))
            for (auto &[k, v] : keys)
                v = k == key ? value : skills.contains(k) ? QStringLiteral("10") : v;
        out += section(i == 0 ? "Hrac1" : "Hrac2", keys, QString(), QString());
    }
    Keys options;
    for (const char *o : optionKeys)
        options.push_back({o, key == "options" ? value : QStringLiteral("1")});
    options.push_back({"env", "arena.env"});
    return out + section("Settings", options, QString(), QString());
}

// Both wizards thrust, turn and fire all three weapons through the objects.
const QByteArray script = "16 U1 U1 x20\n16 R2 L2 x20\n16 U3 D3 x20\n16 L1 R1 x20\n";

struct SimRun
{
    bool finished = false;
    QString errors;
    std::vector<std::map<QString, QString>> rows; // trace rows by column
};

class ExtremesTest : public testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        files.writeAll();
        writeBytes(files.path("match.txt"), script);
    }

    SimRun run(const QByteArray &settingsBytes, const QByteArray &arenaBytes, const QString &what)
    {
        writeBytes(files.path("zarkul.ini"), settingsBytes);
        writeBytes(files.path("arena.env"), arenaBytes);
        QFile::remove(files.path("trace.csv"));
        QProcess p;
        p.setWorkingDirectory(files.path(""));
        p.start(QStringLiteral(ZK3_PROGRAM_DIR "/zk3-sim"),
                {"--settings", "zarkul.ini", "--script", "match.txt", "--screen", "320x240",
                 "--trace", "trace.csv", "--frame", "last.png"});
        SimRun r;
        r.finished = p.waitForFinished(120000);
        r.errors = QString::fromUtf8(p.readAllStandardError());
        EXPECT_TRUE(r.finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            << qPrintable(what) << ": " << qPrintable(r.errors);
        EXPECT_FALSE(r.errors.contains("runtime error") || r.errors.contains("Sanitizer"))
            << qPrintable(what) << ": " << qPrintable(r.errors);
        QFile trace(files.path("trace.csv"));
        if (trace.open(QIODevice::ReadOnly | QIODevice::Text)) {
            const QStringList header = QString::fromUtf8(trace.readLine()).trimmed().split(',');
            while (!trace.atEnd()) {
                const QStringList fields = QString::fromUtf8(trace.readLine()).trimmed().split(',');
                std::map<QString, QString> row;
                for (int i = 0; i < header.size() && i < fields.size(); ++i)
                    row[header[i]] = fields[i];
                r.rows.push_back(row);
            }
        }
        EXPECT_FALSE(r.rows.empty()) << qPrintable(what);
        return r;
    }

    MatchFolder files;
};

const char *const spriteKeys[] = {"x",        "y",    "z",     "width", "height", "live",
                                  "material", "hurt", "angle", "alpha", "push",   "tiled"};
const char *const functKeys[] = {
    "active",   "allowmain", "atack",   "atcinterval", "fire",    "interval", "pwr",
    "rottospr", "spin",      "spinmax", "spinmin",     "tbottom", "tleft",    "tright",
    "ttop",     "x",         "xsp",     "y",           "ysp",     "liv",      "rotmain"};

class SpriteKeyTest : public ExtremesTest
{
};
class FunctKeyTest : public ExtremesTest
{
};
class SettingsKeyTest : public ExtremesTest
{
};

} // namespace

TEST_P(SpriteKeyTest, MatchRunsWithEveryExtreme)
{
    const QByteArray plain = settings(QString(), QString());
    for (const char *value : extremes)
        run(plain, arena(false, GetParam(), value),
            QStringLiteral("sprite %1=%2").arg(GetParam(), value));
}

TEST_P(FunctKeyTest, MatchRunsWithEveryExtreme)
{
    const QByteArray plain = settings(QString(), QString());
    for (const char *value : extremes)
        run(plain, arena(true, GetParam(), value),
            QStringLiteral("funct %1=%2").arg(GetParam(), value));
}

INSTANTIATE_TEST_SUITE_P(Arena, SpriteKeyTest, testing::ValuesIn(spriteKeys));
INSTANTIATE_TEST_SUITE_P(Arena, FunctKeyTest, testing::ValuesIn(functKeys));

// A skill beyond what the frame allows gives the frame's limits: a life of at most 225 that no
// hit turns into a kill, a positive speed that carries each wizard forward.
TEST_P(SettingsKeyTest, MatchRunsWithEveryExtreme)
{
    const QByteArray env = arena(false, QString(), QString());
    for (const char *value : extremes) {
        const QString what = QStringLiteral("%1=%2").arg(GetParam(), value);
        const SimRun r = run(settings(GetParam(), value), env, what);
        if (r.rows.size() < 20)
            continue;
        const auto &first = r.rows.front();
        if (first.at("p1life").isEmpty())
            continue; // the options value switched something off that the trace needs
        for (const char *p : {"p1", "p2"}) {
            const int life = first.at(QString(p) + "life").toInt();
            const int mana = first.at(QString(p) + "mana").toInt();
            EXPECT_TRUE(life >= 1 && life <= 225) << qPrintable(what) << " " << p << " " << life;
            EXPECT_TRUE(mana >= 0 && mana <= 220) << qPrintable(what) << " " << p << " " << mana;
        }
        if (GetParam() == QLatin1String("pocitac"))
            continue; // 1 .. 3 hand both players to the computer, which presses its own keys
        // Twenty ticks of thrust: player 1 (facing right) moves right, player 2 left.
        EXPECT_GT(r.rows[19].at("p1x").toDouble(), 20) << qPrintable(what);
        EXPECT_LT(r.rows[19].at("p2x").toDouble(), 320 - 120) << qPrintable(what);
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsKeyTest,
                         testing::Values("slive", "sspeed", "sspell", "sres", "pocitac",
                                         "options"));
