// Match setup: the order of its steps, the collection test, the environment block, the
// background and bullet-time pictures, desktop mode, and what a failure leaves behind.
#include "tests/game/rules/test_match_fixture.h"

#include "game/rules/gameloop.h"
#include "game/rules/sprites/tplayer.h"
#include "game/rules/sprites/tsipka.h"
#include "platform/core/error.h"

using namespace matchfixture;

namespace {

// Every test gets freshly written collections. files is declared before settings, so it is built
// first and settings() can read its folder's names.
class MatchSetupTest : public testing::Test
{
protected:
    void SetUp() override { files.writeAll(); }

    // Loads the player collections the way the settings window does, then runs setup. A collection
    // or environment failure returns false, while a later failure throws.
    bool start()
    {
        MatchFolder::loadPlayers(gs, settings);
        return setupMatch(gs, settings, host);
    }

    MatchFolder files;
    Settings settings = files.settings();
    GameState gs;
    RecordingHost host;
};

// Samples an inside pixel of an entry's picture. Every picture checked here is a flat fill, so any
// inner point gives the same colour.
QRgb pixelOf(const ImagePtr &entry)
{
    return entry->picture().pixel(5, 5);
}

} // namespace

// Bullet time reports six steps, 0% to 100% in steps of 20, one before each of its five pictures
// and one when done. The countdown lines come after "Hotovo.", with the waits 1000, 1000, 1000 and
// 100. Player 2 starts 120 pixels from the right edge of the 1024-wide surface. The weapon names
// Strela, Mina and Duch become 1, 2 and 3.
TEST_F(MatchSetupTest, StepsInOrderWithTheirTexts)
{
    settings.options.bul = true;
    settings.options.dor = true;
    ASSERT_TRUE(start());
    const QStringList expected{"Testujem kolekcie...",
                               "Vytváram pozadie...",
                               "Vytváram sekvenciu boolet time... 0%",
                               "Vytváram sekvenciu boolet time... 20%",
                               "Vytváram sekvenciu boolet time... 40%",
                               "Vytváram sekvenciu boolet time... 60%",
                               "Vytváram sekvenciu boolet time... 80%",
                               "Vytváram sekvenciu boolet time... 100%",
                               "Vytváram prostredie...",
                               "Vytváram Hráča 1...",
                               "Vytváram Hráča 2...",
                               "Vytváram šípky...",
                               "Vytváram dorážačky...",
                               "Inicializujem zbrane...",
                               "Upravujem formulár...",
                               "Inicializujem rozhranie DirectX (DxDraw)...",
                               "Hotovo.",
                               "*3*",
                               "*2*",
                               "*1*",
                               "*Štart*"};
    EXPECT_EQ(host.progress, expected);
    EXPECT_EQ(host.waits, QList<int>({1000, 1000, 1000, 100}));
    EXPECT_EQ(host.calls, QStringList({"enterMatchMode", "startDrawing", "hideProgress"}));
    EXPECT_GE(host.presented, 1); // the arena is shown behind the countdown
    EXPECT_TRUE(host.messages.isEmpty());

    // The world: background, label, two players, two cursors, two finishers.
    EXPECT_EQ(gs.engine.spriteCount(), 8);
    // Asserted, so that the dereferences below never touch a null sprite.
    ASSERT_TRUE(gs.background && gs.player1 && gs.player2 && gs.cursor1 && gs.cursor2);
    EXPECT_EQ(gs.background->z(), -2);
    EXPECT_TRUE(gs.background->tiled);
    EXPECT_FALSE(gs.background->collides);
    EXPECT_EQ(gs.background->image->name(), "back");
    EXPECT_EQ(gs.player1->playerName, "Modrý");
    EXPECT_EQ(gs.player2->playerName, "Zelený");
    EXPECT_EQ(gs.player2->x(), 1024 - 120);
    EXPECT_EQ(
        std::vector<int>({gs.player1->weapons[0], gs.player1->weapons[1], gs.player1->weapons[2]}),
        std::vector<int>({1, 2, 3})); // Strela, Mina, Duch
    EXPECT_EQ(gs.engine.surface().size(), QSize(1024, 768));
}

// Each case builds its own folder, settings, state and host, so no failure leaks into the next
// case. A failing case passes exactly one message to failed(). "Vytváram pozadie..." appears only
// for environment failures, which shows the collection test ends before the background step begins
// and the environment is read only after that step starts.
TEST_F(MatchSetupTest, CollectionTestAndEnvironmentFailures)
{
    struct Case
    {
        const char *name;
        std::function<void(MatchFolder &, Settings &)> change;
        QString message; // empty: the match starts
    };
    // The two expected messages are taken from matchsetup, so the cases compare by identity rather
    // than by repeating the texts.
    const QString collection = matchsetup::collectionFailed;
    const QString environment = matchsetup::environmentFailed;
    const std::vector<Case> cases{
        // Every name is tested, whatever the players chose.
        {"no gun",
         [](MatchFolder &f, Settings &) { f.writePlayerImages("blue.zki", Qt::blue, {"gun"}); },
         collection},
        {"player 2 without pulz",
         [](MatchFolder &f, Settings &) { f.writePlayerImages("green.zki", Qt::green, {"pulz"}); },
         collection},
        {"no water with sound on",
         [](MatchFolder &f, Settings &) { f.writePlayerSounds("p2.zks", {"water"}); }, collection},
        {"no water with sound off",
         [](MatchFolder &f, Settings &s) {
             f.writePlayerSounds("p2.zks", {"water"});
             s.options.snd = false;
         },
         {}},
        // A missing or unreadable environment reads as one without keys.
        {"environment file missing", [](MatchFolder &, Settings &s) { s.env = "nowhere.env"; },
         environment},
        {"environment is a folder",
         [](MatchFolder &f, Settings &s) {
             QDir().mkpath(f.path("folder.env"));
             s.env = "folder.env";
         },
         environment},
        {"no source", [](MatchFolder &f, Settings &) { f.writeEnvironment("sound=arena.zks\n"); },
         environment},
        {"no sound", [](MatchFolder &f, Settings &) { f.writeEnvironment("source=arena.zki\n"); },
         environment},
        {"back names a missing picture",
         [](MatchFolder &f, Settings &) {
             f.writeEnvironment("source=arena.zki\nsound=arena.zks\nback=sky\n");
         },
         environment},
        {"no back key uses back",
         [](MatchFolder &f, Settings &) {
             f.writeEnvironment("source=arena.zki\nsound=arena.zks\n");
         },
         {}},
        {"bullet time without Blabel",
         [](MatchFolder &f, Settings &s) {
             f.writeEnvironmentCollections({"Blabel"});
             s.options.bul = true;
         },
         environment},
        {"no Blabel without bullet time",
         [](MatchFolder &f, Settings &) { f.writeEnvironmentCollections({"Blabel"}); },
         {}},
        {"source not a collection",
         [](MatchFolder &f, Settings &) { writeBytes(f.path("arena.zki"), "not a zip"); },
         environment},
    };
    // A case with an empty message must start, and its failure checks are skipped.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MatchFolder folder;
        folder.writeAll();
        Settings s = folder.settings();
        c.change(folder, s);
        GameState state;
        RecordingHost h;
        MatchFolder::loadPlayers(state, s);
        const bool started = setupMatch(state, s, h);
        EXPECT_EQ(started, c.message.isEmpty());
        if (c.message.isEmpty())
            continue;
        EXPECT_EQ(h.messages, QStringList({c.message}));
        // Nothing of the failed match is left, and the window never left its settings mode.
        EXPECT_EQ(state.engine.spriteCount(), 0);
        EXPECT_EQ(state.player1, nullptr);
        EXPECT_EQ(state.background, nullptr);
        EXPECT_EQ(h.calls, QStringList({"hideProgress"}));
        EXPECT_EQ(h.progress.first(), "Testujem kolekcie...");
        // Collection failures stop at the first step. Environment failures get as far as the
        // background step.
        EXPECT_EQ(h.progress.contains("Vytváram pozadie..."), c.message == environment);
    }
}

// The environment collection holds "back" plus five pictures, so sys has 6 entries, and bullet
// time appends 5 more. The first is white, and each later one is darker: the second is (224, 234,
// 244) and the last is (131, 171, 211). All keep the 64 x 48 size of "back". The 40 x 20 "Blabel"
// label is centred on the 1024 x 768 surface, above the background (z 2 against -2), and starts
// hidden.
TEST_F(MatchSetupTest, BulletTimePicturesAndLabel)
{
    settings.options.bul = true;
    ASSERT_TRUE(start());
    const int count = gs.sys.count();
    ASSERT_EQ(count, 6 + 5); // the environment's pictures, then the five
    EXPECT_EQ(pixelOf(gs.sys.entry(count - 5)), qRgb(255, 255, 255));
    EXPECT_EQ(pixelOf(gs.sys.entry(count - 4)), qRgb(224, 234, 244));
    EXPECT_EQ(pixelOf(gs.sys.entry(count - 1)), qRgb(131, 171, 211));
    EXPECT_EQ(gs.sys.entry(count - 1)->picture().size(), QSize(64, 48));
    ASSERT_NE(gs.bulletLabel, nullptr);
    EXPECT_FALSE(gs.bulletLabel->visible);
    EXPECT_EQ(gs.bulletLabel->z(), 2);
    EXPECT_EQ(gs.bulletLabel->x(), (1024 - 40) / 2.0);
    EXPECT_EQ(gs.bulletLabel->y(), (768 - 20) / 2.0);

    // The next start reloads sys first, so the five are again its last entries.
    clearMatch(gs);
    RecordingHost again;
    ASSERT_TRUE(setupMatch(gs, settings, again));
    EXPECT_EQ(gs.sys.count(), 11);
}

// The host's screen grab is a 50 x 40 yellow picture. The background still comes out at the
// state's 320 x 200 screen size and is yellow at (10, 10). sys keeps only the environment's 6
// entries, no label is made, and a later hit cannot start bullet time.
TEST_F(MatchSetupTest, DesktopModeShowsTheScreenAndBuildsNoBulletTime)
{
    settings.options.bul = true;
    gs.desktopMode = true;
    gs.screenWidth = 320;
    gs.screenHeight = 200;
    ASSERT_TRUE(start());
    EXPECT_TRUE(host.calls.contains("grabScreen"));
    EXPECT_EQ(gs.sys.count(), 6);
    EXPECT_EQ(gs.bulletLabel, nullptr);
    const QImage &back = gs.background->image->picture();
    EXPECT_EQ(back.size(), QSize(320, 200)); // screen size, although "back" is 64 x 48
    EXPECT_EQ(back.pixel(10, 10), qRgb(255, 255, 0));
    boolettime(gs);
    EXPECT_FALSE(gs.bulletActive);
}

// With bullet time active and divisor 6 beforehand, setup leaves bullet time off and the divisor
// at 1. With bullet time off and divisor 4, the divisor survives setup.
TEST_F(MatchSetupTest, BulletTimeDoesNotCarryOverButTheWheelDoes)
{
    gs.bulletActive = true;
    gs.timeDivisor = 6;
    ASSERT_TRUE(start());
    EXPECT_FALSE(gs.bulletActive);
    EXPECT_EQ(gs.timeDivisor, 1);

    clearMatch(gs);
    gs.timeDivisor = 4; // three wheel-down steps in the settings window
    RecordingHost again;
    ASSERT_TRUE(setupMatch(gs, settings, again));
    EXPECT_EQ(gs.timeDivisor, 4);
}

// A missing "doraz" is not an environment failure. setupMatch throws Error instead of returning
// false, yet it still empties the world and hides the progress. The same state can start again
// once the collection is complete.
TEST_F(MatchSetupTest, LaterFailureEmptiesTheWorldAndRethrows)
{
    settings.options.dor = true;
    files.writeEnvironmentCollections({"doraz"});
    MatchFolder::loadPlayers(gs, settings);
    EXPECT_THROW(setupMatch(gs, settings, host), Error);
    EXPECT_EQ(gs.engine.spriteCount(), 0);
    EXPECT_EQ(gs.player1, nullptr);
    EXPECT_TRUE(host.calls.contains("hideProgress"));

    // A second start with a usable environment works.
    files.writeEnvironmentCollections();
    RecordingHost again;
    EXPECT_TRUE(setupMatch(gs, settings, again));
    EXPECT_NE(gs.player1, nullptr);
}

// The finishers' picture is looked up when the finishers are made, after the arena and the
// players: its absence is the general error, not the environment's message. Their trail is
// looked up only as a finisher flies with the flight trail on, and fails that tick alone.
TEST_F(MatchSetupTest, FinishersTakeTheirPictureAtTheirStepAndTheirTrailInFlight)
{
    // The missing "doraz" is only found after "Vytváram prostredie..." has been shown. The error
    // text names the picture, and nothing is sent through failed().
    settings.options.dor = true;
    files.writeEnvironmentCollections({"doraz"});
    MatchFolder::loadPlayers(gs, settings);
    try {
        setupMatch(gs, settings, host);
        ADD_FAILURE() << "a match without the finishers' picture started";
    } catch (const Error &e) {
        EXPECT_TRUE(e.text().contains("doraz")) << e.text().toStdString();
    }
    EXPECT_TRUE(host.messages.isEmpty());
    EXPECT_TRUE(host.progress.contains("Vytváram prostredie..."));
    EXPECT_EQ(gs.engine.spriteCount(), 0);

    const struct
    {
        bool fly;
        bool fails;
    } cases[] = {{true, true}, {false, false}};
    // "drbod" is missing in both cases. With the flight trail on, a step reports failed with the
    // name in its text and sets tickFailed. With it off, 50 steps run without error.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fly ? "flight trail on" : "flight trail off");
        files.writeEnvironmentCollections({"drbod"});
        settings.options.fly = c.fly;
        GameState state;
        RecordingHost h;
        MatchFolder::loadPlayers(state, settings);
        ASSERT_TRUE(setupMatch(state, settings, h));
        EXPECT_TRUE(h.messages.isEmpty());
        QString error;
        // The loop stops at the first failed step. The lag of 40 gives the finishers long enough
        // moves to leave marks.
        for (int t = 0; t < 50 && error.isEmpty(); ++t) {
            TickInput input;
            input.lagCount = 40; // the finishers leave marks only on long moves
            const StepResult result = step(state, input);
            if (result.outcome == StepResult::Outcome::failed)
                error = result.error;
        }
        EXPECT_EQ(!error.isEmpty(), c.fails) << error.toStdString();
        if (c.fails) {
            EXPECT_TRUE(error.contains("drbod")) << error.toStdString();
            EXPECT_TRUE(state.tickFailed);
        }
    }
}

// Skills change stats only when ski is on. Without it, life stays at the default of 100 despite a
// first skill of 220. With it, player 1 gets 225, and life starts at that value. Player 2, with
// empty skills, gets 15.
TEST_F(MatchSetupTest, StatsFromSkillsOnlyWithExtendedSkills)
{
    settings.players[0].skills = {220, 10, 10, 10};
    ASSERT_TRUE(start());
    EXPECT_EQ(gs.player1->stats.life, 100); // ski off: the default stats

    clearMatch(gs);
    settings.options.ski = true;
    RecordingHost again;
    ASSERT_TRUE(setupMatch(gs, settings, again));
    EXPECT_EQ(gs.player1->stats.life, 225);
    EXPECT_EQ(gs.player1->life, 225);
    EXPECT_EQ(gs.player2->stats.life, 15);
}
