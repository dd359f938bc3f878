// The arena check against the game itself, run by zk3-sim with bullet time, finishers and the
// flight trail on through a short match: on a table of broken arenas the check reports a setup
// problem exactly when zk3-sim refuses to start the match, and a problem of the running match
// exactly when zk3-sim meets failing ticks.
#include "editor/model/arenacheck.h"
#include "environment/envfile.h"
#include "platform/core/collection.h"
#include "tests/support/testfiles.h"
#include "tests/support/workingfolder.h"

#include <QFile>
#include <QProcess>
#include <functional>

namespace {

// Every picture is a plain grey block of the given size; the cases differ only in which names
// exist.
QImage plain(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::darkGray);
    return image;
}

// The default names written to arena.zki and arena.zks; a case removes one to make it missing.
const QStringList allPictures{"back", "Blabel", "splash", "doraz", "drbod",
                              "dead", "stena",  "box",    "sip"};
const QStringList allSounds{"tuk", "bum", "kusa"};

// A test-local arena: its header names arena.zki, arena.zks and the background back, and the loop
// below writes these files anew for each case.
struct Arena
{
    EnvHeader header{"Skúška", "1", "Test", "arena.zki", "arena.zks", "back", QString()};
    std::vector<EnvObject> objects;
    QStringList pictures = allPictures;
    QStringList sounds = allSounds;
};

// An object whose function is all zeros, at (100,100) unless a place is given.
EnvObject object(const QString &image, int material, int x = 100, int y = 100)
{
    EnvObject o;
    o.sprite.image = image;
    o.sprite.material = material;
    o.sprite.x = x;
    o.sprite.y = y;
    o.funct = EnvFunct::zero();
    return o;
}

// A solid stena object whose function uses img and snd, with tright 1024 and tbottom 768; atack 4
// is the finisher case below.
EnvObject turret(const QString &img, const QString &snd, int atack = 1)
{
    EnvObject o = object("stena", 1);
    EnvFunct f;
    f.img = img;
    f.snd = snd;
    f.atack = atack;
    f.tright = 1024;
    f.tbottom = 768;
    o.funct = f;
    return o;
}

} // namespace

// Each case edits a minimal arena, writes it out, runs checkArena on the same bytes and runs
// zk3-sim in the same folder. It then requires the fatal problems, split by when, to match the
// exit code and the ticks failed message.
TEST(ArenaCheck, AgreesWithTheGameOnBrokenArenas)
{
    WorkingFolder dir;
    for (const char *name : {"blue.zki", "green.zki", "sound.zks"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZK3_PROGRAM_DIR "/") + name, dir.filePath(name)));
    // The two players use the copied picture and sound files, and env points the game at the arena
    // written for each case.
    writeBytes(dir.filePath("zarkul.ini"), "[Hrac1]\nimage=blue.zki\nsound=sound.zks\n"
                                           "[Hrac2]\nimage=green.zki\nsound=sound.zks\n"
                                           "[Settings]\nBullet=1\nkillers=1\nflyeffect=1\n"
                                           "sound=1\nenv=arena.env\n");
    // Long enough for the finishers to fly and leave their trail.
    writeBytes(dir.filePath("script.txt"), "3200 - -\n40 - - x50\n");

    using Change = std::function<void(Arena &)>;
    // Removes the name from both lists, so one helper serves pictures and sounds alike.
    const auto without = [](const QString &name) {
        return [name](Arena &a) {
            a.pictures.removeAll(name);
            a.sounds.removeAll(name);
        };
    };
    // The object is captured by value, so each case keeps its own copy.
    const auto with = [](EnvObject o) { return [o](Arena &a) { a.objects.push_back(o); }; };
    // Material 2 with gibs, onhit and onbrake all present is the breakable whole case; the next
    // two copies each lose one of these.
    EnvObject breakable = object("box", 2);
    breakable.sprite.gibs = "box";
    breakable.sprite.onhit = "tuk";
    breakable.sprite.onbrake = "bum";
    EnvObject noDebris = breakable;
    noDebris.sprite.gibs.clear();
    EnvObject silentBreak = breakable;
    // nic is not among the sounds, so this breakable's break sound is missing.
    silentBreak.sprite.onbrake = "nic";
    EnvObject solidNoSound = object("stena", 1);
    solidNoSound.sprite.onhit = "nic";
    EnvObject ghostNoSound = solidNoSound;
    ghostNoSound.sprite.material = 0;
    EnvObject poolNoSound = solidNoSound;
    poolNoSound.sprite.material = 3;
    EnvObject oddNoSound = solidNoSound;
    oddNoSound.sprite.material = 7; // unknown: solid
    // Pushable and far outside any screen: the case expects no problem from it falling away.
    EnvObject falling = object("box", 1, 2000, 2000);
    falling.sprite.push = true;
    // What the game meets: nothing, a refused start, or failing ticks once the match runs.
    enum Fails { none, setup, match };
    const struct
    {
        const char *what;
        Change change;
        Fails fails;
    } cases[] = {
        {"whole", [](Arena &) {}, none},
        {"picture missing", with(object("nic", 0)), setup},
        {"solid object's hit sound missing", with(solidNoSound), setup},
        {"decoration's hit sound missing", with(ghostNoSound), none},
        {"pool's hit sound missing", with(poolNoSound), none},
        {"unknown material's hit sound missing", with(oddNoSound), setup},
        {"pool without splash",
         [&](Arena &a) {
             // A material 3 object with splash removed; without the object, the next case expects
             // no problem.
             without("splash")(a);
             a.objects.push_back(object("box", 3));
         },
         setup},
        {"no pool, no splash", without("splash"), none},
        {"breakable whole", with(breakable), none},
        {"breakable without debris", with(noDebris), setup},
        {"breakable's break sound missing", with(silentBreak), setup},
        {"turret's picture missing", with(turret("nic", "kusa")), setup},
        {"turret's sound missing", with(turret("sip", "nic")), setup},
        {"turret whole", with(turret("sip", "kusa")), none},
        {"finisher turret", with(turret("box", "kusa", 4)), none},
        {"background missing", [](Arena &a) { a.header.back = "nic"; }, setup},
        {"no background named", [](Arena &a) { a.header.back.clear(); }, setup},
        {"bullet-time label missing", without("Blabel"), setup},
        {"finisher picture missing", without("doraz"), setup},
        {"finisher trail missing", without("drbod"), match},
        {"death sign missing", without("dead"), none},
        {"image collection missing", [](Arena &a) { a.header.source = "nic.zki"; }, setup},
        {"sound collection missing", [](Arena &a) { a.header.sound = "nic.zks"; }, setup},
        {"no collections named",
         [](Arena &a) {
             a.header.source.clear();
             a.header.sound.clear();
         },
         setup},
        {"falling far away", with(falling), none},
    };
    for (const auto &c : cases) {
        Arena a;
        // Every case has this floor at (0,700) before its change.
        a.objects.push_back(object("stena", 1, 0, 700));
        c.change(a);
        // Each picture is 20 x 10, the same for every name.
        std::vector<ImageRecord> pictures;
        for (const QString &name : a.pictures)
            pictures.push_back(ImageRecord{name, plain(20, 10)});
        // The collections and the env file are rewritten each round, so the game reads only this
        // case's arena.
        writeImageCollection(dir.filePath("arena.zki"), pictures);
        std::vector<SoundRecord> sounds;
        for (const QString &name : a.sounds) {
            SoundRecord r;
            r.name = name;
            r.data = silentWav(50);
            r.fileName = "s.wav";
            sounds.push_back(r);
        }
        writeSoundCollection(dir.filePath("arena.zks"), sounds);
        // The same bytes go to the file and to the check, so both judge one arena.
        const QByteArray bytes = environmentBytes(a.header, a.objects);
        writeBytes(dir.filePath("arena.env"), bytes);

        const std::vector<ArenaProblem> problems = checkArena(bytes);
        // Counts only fatal problems: one of When::match is a running-match problem, any other is
        // a setup problem.
        const auto reports = [&](bool inMatch) {
            return std::any_of(problems.begin(), problems.end(), [&](const ArenaProblem &p) {
                return p.fatal && (p.when == NeededName::When::match) == inMatch;
            });
        };
        const bool setupProblem = reports(false), matchProblem = reports(true);
        QProcess sim;
        sim.setWorkingDirectory(dir.path());
        sim.start(ZK3_SIM, {"--settings", "zarkul.ini", "--script", "script.txt"});
        // Waits up to 60 s; a timeout or crash stops the case instead of comparing.
        ASSERT_TRUE(sim.waitForFinished(60000)) << c.what;
        ASSERT_EQ(sim.exitStatus(), QProcess::NormalExit) << c.what;
        const int code = sim.exitCode();
        const QByteArray said = sim.readAllStandardError();
        // Exit 1 is the refused start; any other code fails the case, with what the game printed.
        ASSERT_TRUE(code == 0 || code == 1) << c.what << ": " << said.data();
        // ticks failed is looked for in the game's standard error.
        const bool refused = code == 1, ticksFailed = said.contains("ticks failed");
        EXPECT_EQ(setupProblem, c.fails == setup) << c.what;
        EXPECT_EQ(matchProblem, c.fails == match) << c.what;
        EXPECT_EQ(setupProblem, refused) << c.what << ": the check and the game's setup disagree";
        // A refused start runs no ticks, so the match side is compared only when the game ran.
        if (!refused) {
            EXPECT_EQ(matchProblem, ticksFailed)
                << c.what << ": the check and the running match disagree: " << said.data();
        }
        // A fatal problem names what is missing.
        for (const ArenaProblem &p : problems)
            EXPECT_FALSE(p.text.isEmpty()) << c.what;
    }
}

// With dead missing and tuk as the only sound, every problem must be a warning. The list comes in
// object order with the arena-wide death sign last, and objects 0, 1, 5, 6 and 8 are expected to
// pass.
TEST(ArenaCheck, Warnings)
{
    WorkingFolder dir;
    std::vector<ImageRecord> pictures;
    for (const QString &name : allPictures)
        if (name != "dead")
            pictures.push_back(ImageRecord{name, plain(40, 20)});
    writeImageCollection(dir.filePath("arena.zki"), pictures);
    SoundRecord r;
    r.name = "tuk";
    r.data = silentWav(50);
    r.fileName = "s.wav";
    writeSoundCollection(dir.filePath("arena.zks"), {r});

    Arena a;
    a.objects.push_back(object("stena", 1, 100, 600)); // 0: a floor
    EnvObject resting = object("box", 1, 110, 500);    // 1: falls onto the floor
    resting.sprite.push = true;
    a.objects.push_back(resting);
    EnvObject loose = object("box", 1, 700, 500); // 2: nothing below
    loose.sprite.push = true;
    a.objects.push_back(loose);
    EnvObject ghost = object("box", 0, 110, 400); // 3: intangible: falls through everything
    ghost.sprite.push = true;
    a.objects.push_back(ghost);
    a.objects.push_back(object("box", 0, 1920, 100));  // 4: wholly off the largest screen
    a.objects.push_back(object("box", 0, 1900, 1070)); // 5: partly on it
    a.objects.push_back(object("box", 0, 1024, 768));  // 6: off a small screen, on a large one
    EnvObject blind = turret("sip", QString());        // 7: an empty trigger box
    blind.funct->tright = 0;
    a.objects.push_back(blind);
    EnvObject idle = blind; // 8: inactive: no warning
    idle.funct->active = 0;
    a.objects.push_back(idle);

    // The arena goes to checkArena as bytes only; no env file is written for it.
    const std::vector<ArenaProblem> problems = checkArena(environmentBytes(a.header, a.objects));
    QList<int> warned;
    for (const ArenaProblem &p : problems) {
        EXPECT_FALSE(p.fatal) << p.text.toStdString();
        warned << p.object;
    }
    EXPECT_EQ(warned, (QList<int>{2, 3, 4, 7, -1})); // -1: the death sign
}

// The shipped zem.env and veza.env are checked against the zem collections copied into the folder;
// any problem, warning or fatal, fails the test and is listed.
TEST(ArenaCheck, ShippedArenasPassWithoutWarnings)
{
    WorkingFolder dir;
    for (const char *name : {"zem.zki", "zem.zks"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZK3_PROGRAM_DIR "/") + name, dir.filePath(name)));
    for (const char *name : {"zem.env", "veza.env"}) {
        const std::vector<ArenaProblem> problems =
            checkArena(readBytes(QStringLiteral(ZK3_PROGRAM_DIR "/") + name));
        QStringList found;
        for (const ArenaProblem &p : problems)
            found << p.text;
        EXPECT_TRUE(found.isEmpty()) << name << ":\n" << found.join('\n').toStdString();
    }
}
