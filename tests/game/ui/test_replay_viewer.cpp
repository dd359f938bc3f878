// zk3 --replay: the command line, and the viewer playing a recorded match at its recorded
// speed (Space pauses, Left and Right jump, Home restarts, Up and Down set the speed, Escape
// ends), noticing a divergence, and
// refusing bad files with the game's messages.
#include "tests/game/rules/test_match_fixture.h"

#include "game/rules/replay/recorder.h"
#include "game/rules/replay/statehash.h"
#include "game/rules/sprites/tplayer.h"
#include "game/ui/commandline.h"
#include "game/ui/replayviewer.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <sys/stat.h>

using namespace matchfixture;

namespace {

// QApplication::sendEvent delivers the key straight to the widget and returns after it is handled,
// so each check right after a sendKey call already sees the viewer's reaction without running the
// event loop.
void sendKey(QWidget *target, QEvent::Type type, int key)
{
    QKeyEvent e(type, key, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

// Spins the event loop for at least ms milliseconds, at most 5 ms per pass, so that queued work
// such as a deferred close gets to run before the test checks the widget.
void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Records a 200-tick match once per test into replay, driving the rules the same way the game
// would, so every viewer test plays a known recording.
class ViewerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        files.writeAll();
        const Settings s = files.settings();
        GameState gs;
        MatchFolder::loadPlayers(gs, s);
        ReplayRecorder recorder;
        recorder.begin(gs, s, 77);
        RecordingHost host;
        ASSERT_TRUE(setupMatch(gs, s, host));
        recorder.started(gs);
        // The first tick's lag of 3200 ms covers the countdown and every later tick lasts 16 ms,
        // so tick n is due at 3200 + 16 × (n − 1) ms; for example, tick 11 is due at 3360 ms.
        for (int i = 0; i < 200; ++i) {
            TickInput t;
            t.lagCount = i == 0 ? 3200 : 16;
            t.keys[0].set(KeyState::Up, true);
            // Player 2 holds Left only on every third tick (i = 0, 3, 6, …), so the recording has
            // changing input and not one constant key state.
            t.keys[1].set(KeyState::Left, i % 3 == 0);
            step(gs, t);
            recorder.stepped(t, gs);
        }
        // The finished replay keeps the end state, which later tests compare against as they
        // replay it.
        replay = recorder.finish(gs);
    }

    MatchFolder files;
    Replay replay;
};

} // namespace

TEST(CommandLine, OptionsAndMistakes)
{
    struct Case
    {
        QStringList args;
        bool help;
        const char *replay;
        bool error;
    };
    // Each case gives the arguments, then whether help is wanted, the replay path expected, and
    // whether an error message is expected; a bare file name counts as a replay path.
    const Case cases[] = {
        {{"zk3"}, false, "", false},
        {{"zk3", "--help"}, true, "", false},
        {{"zk3", "-h"}, true, "", false},
        {{"zk3", "--replay", "a b.zkr"}, false, "a b.zkr", false},
        {{"zk3", "--replay=x.zkr"}, false, "x.zkr", false},
        {{"zk3", "--replay"}, false, "", true},
        {{"zk3", "--arena"}, false, "", true},
        {{"zk3", "x.zkr"}, false, "x.zkr", false}, // as a file manager opens a replay
    };
    for (const Case &c : cases) {
        const CommandLine line = parseCommandLine(c.args);
        EXPECT_EQ(line.help, c.help) << qPrintable(c.args.join(' '));
        EXPECT_EQ(line.replay, QString::fromUtf8(c.replay)) << qPrintable(c.args.join(' '));
        // Errors are reported as text, and an empty text means the arguments were accepted.
        EXPECT_EQ(!line.error.isEmpty(), c.error) << qPrintable(c.args.join(' '));
    }
    // The help text is checked only for the phrases that name the option, the keys, and the
    // replays folder; its wording is otherwise free.
    const QString help = commandLineHelp();
    for (const char *says :
         {"--replay SÚBOR", "medzerník", "šípka vľavo", "Home", "Escape", "replays/"})
        EXPECT_TRUE(help.contains(QString::fromUtf8(says))) << says;
}

TEST_F(ViewerTest, PlaysAtTheRecordedSpeedPausesAndHurries)
{
    const ReplaySources sources = locateReplayFiles(replay);
    ASSERT_TRUE(sources.allSame());
    GameState gs;
    ReplayViewer viewer(gs, replay, sources);
    viewer.setAttribute(Qt::WA_QuitOnClose, false);
    ASSERT_TRUE(viewer.start());
    // play advances the viewer's clock by the given milliseconds of wall time at the current
    // speed; 3000 ms is still short of the 3200 ms countdown, so no tick has run yet.
    viewer.play(3000); // the countdown's tick is not due yet
    EXPECT_EQ(viewer.tick(), 0u);
    const double x0 = gs.player1->x();
    viewer.play(200); // 3200 ms: the first tick
    EXPECT_EQ(viewer.tick(), 1u);
    // 160 ms at 16 ms a tick is 10 more ticks after tick 1, which gives tick 11; player 1 held Up,
    // so his x has changed by then.
    viewer.play(160);
    EXPECT_EQ(viewer.tick(), 11u);
    EXPECT_GT(gs.player1->x(), x0);

    // Only the press toggles the pause; the release that follows must not undo it, and half a
    // second of play then leaves the tick unchanged.
    sendKey(&viewer, QEvent::KeyPress, Qt::Key_Space);
    sendKey(&viewer, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_TRUE(viewer.paused());
    viewer.play(500);
    EXPECT_EQ(viewer.tick(), 11u);
    sendKey(&viewer, QEvent::KeyPress, Qt::Key_Space);
    EXPECT_FALSE(viewer.paused());

    // Up twice: four times the speed; down four times: a quarter.
    sendKey(&viewer, QEvent::KeyPress, Qt::Key_Up);
    // Speed is counted in quarters, so 4 is the recorded speed; after three presses the speed
    // stands at 16, four times the recorded speed.
    sendKey(&viewer, QEvent::KeyPress, Qt::Key_Up);
    sendKey(&viewer, QEvent::KeyPress, Qt::Key_Up);
    EXPECT_EQ(viewer.speedQuarters(), 16);
    // At 16 quarters, 160 ms of wall time is 640 ms of match time, or 40 ticks, which takes tick
    // 11 to tick 51.
    viewer.play(160); // 640 ms of the match
    EXPECT_EQ(viewer.tick(), 51u);
    for (int i = 0; i < 4; ++i)
        sendKey(&viewer, QEvent::KeyPress, Qt::Key_Down);
    // Four Down presses take 16 down to 1 quarter, and then 64 ms of wall time is 16 ms of match
    // time, exactly one tick.
    EXPECT_EQ(viewer.speedQuarters(), 1);
    viewer.play(64);
    EXPECT_EQ(viewer.tick(), 52u);
    // The time bar is found by its object name and must be shown while the replay plays.
    auto *bar = viewer.findChild<QWidget *>(QStringLiteral("timebar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());

    sendKey(&viewer, QEvent::KeyPress, Qt::Key_Escape);
    // Escape closes the window through the event loop, so the test lets the loop run before it
    // checks that the window is hidden and that the exit code means a normal end.
    settle(50);
    EXPECT_FALSE(viewer.isVisible());
    EXPECT_EQ(viewer.exitCode(), 0);
}

// Left and Right jump five seconds, Home to the start; the match is then exactly where playing
// it to that moment would have put it, and plays on from there alike.
TEST_F(ViewerTest, JumpsLandWhereThePlayWouldHaveBeen)
{
    const ReplaySources sources = locateReplayFiles(replay);
    // straight is a second viewer of the same replay that is only ever played forward; it is the
    // reference for where each jump should land.
    GameState gs, plain;
    ReplayViewer viewer(gs, replay, sources), straight(plain, replay, sources);
    for (ReplayViewer *v : {&viewer, &straight}) {
        v->setAttribute(Qt::WA_QuitOnClose, false);
        ASSERT_TRUE(v->start());
    }
    // Pairing the tick with the match state hash makes one comparison cover both the position and
    // the full simulated state.
    const auto at = [](const ReplayViewer &v, const GameState &g) {
        return std::make_pair(v.tick(), matchStateHash(g));
    };
    // 3200 + 16 × 150 = 5600 ms, which is the moment tick 151 becomes due.
    viewer.play(3200 + 16 * 150); // tick 151
    ASSERT_EQ(viewer.tick(), 151u);
    sendKey(&viewer, QEvent::KeyPress, Qt::Key_Home);
    EXPECT_EQ(viewer.tick(), 0u);
    sendKey(&viewer, QEvent::KeyPress, Qt::Key_Right); // 5 s: the countdown, then 112 ticks
    // From 0 ms, a jump of 5000 ms leaves 1800 ms after the countdown, which is 112.5 ticks; the
    // position lands on the whole tick at 3200 + 112 × 16 = 4992 ms.
    EXPECT_EQ(viewer.position(), 3200 + 112 * 16);
    // The reference viewer plays from the start to the same position, so equal hashes show that
    // the jump reached the same state as playing there.
    straight.play(int(viewer.position()));
    EXPECT_EQ(at(viewer, gs), at(straight, plain));
    sendKey(&viewer, QEvent::KeyPress, Qt::Key_Left); // back to 0.2 s: before the first tick
    // Jumping back 5 s from 4992 ms lands before the 3200 ms countdown ends, so no tick has run
    // yet.
    EXPECT_EQ(viewer.tick(), 0u);
    sendKey(&viewer, QEvent::KeyPress, Qt::Key_Right);
    // Both viewers then play 320 ms, or 20 more ticks, from the same point, which checks that play
    // after a jump goes on identically.
    viewer.play(16 * 20);
    straight.play(16 * 20);
    EXPECT_EQ(at(viewer, gs), at(straight, plain));
    EXPECT_EQ(viewer.exitCode(), 0);
}

TEST_F(ViewerTest, ADivergenceStopsWithAMessage)
{
    // Clearing Up at tick 30 makes the recorded input differ from the recorded result, so
    // replaying it must no longer match the stored state.
    replay.ticks[30].keys1.set(KeyState::Up, false);
    const ReplaySources sources = locateReplayFiles(replay);
    // The scripted dialogs collect the error texts in place of showing them, and the override
    // stays installed while installed is in scope.
    ScriptedDialogs answers;
    DialogsOverride installed(answers);
    GameState gs;
    ReplayViewer viewer(gs, replay, sources);
    viewer.setAttribute(Qt::WA_QuitOnClose, false);
    ASSERT_TRUE(viewer.start());
    // This plays the whole recording, so the stop at tick 60 comes from the viewer itself and not
    // from the end of the match.
    viewer.play(3200 + 200 * 16);
    // Exit code 3 is the one expected for a divergence, and the single error message must name
    // tick 60.
    EXPECT_EQ(viewer.exitCode(), 3);
    EXPECT_EQ(viewer.tick(), 60u);
    ASSERT_EQ(answers.errors.size(), 1);
    EXPECT_TRUE(answers.errors[0].contains("od ťahu 60")) << qPrintable(answers.errors[0]);
}

TEST_F(ViewerTest, BadFilesAreRefusedWithTheGamesMessages)
{
    ScriptedDialogs answers;
    DialogsOverride installed(answers);
    GameState gs;
    // Text that looks like a settings file, not a recording, must be refused with exit code 2.
    writeBytes(files.path("ini.zkr"), "[Hrac1]\nmeno=x\n");
    QByteArray future = encodeReplay(replay);
    // Overwriting byte 4 of a valid encoding must be reported as a newer version, as the expected
    // message shows.
    future[4] = 7;
    writeBytes(files.path("future.zkr"), future);
    // A pipe would block the opening, a device would never end.
    ASSERT_EQ(::mkfifo(QFile::encodeName(files.path("fifo.zkr")).constData(), 0600), 0);
    QFile huge(files.path("huge.zkr"));
    // Resizing an empty file to 1 << 30 bytes gives a 1 GiB file; it must be refused as not a
    // match recording, with exit code 2 like the settings-file case.
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(1) << 30));
    struct Case
    {
        QString path;
        int exitCode;
        const char *says;
    };
    // Exit code 1 stands for a path that cannot be opened (missing, a pipe, or an endless device)
    // and 2 for content that is refused; every message must also contain the path.
    const Case cases[] = {
        {files.path("ini.zkr"), 2, "nie je záznam zápasu"},
        {files.path("future.zkr"), 2, "novšia verzia"},
        {files.path("nowhere.zkr"), 1, "sa nedá otvoriť"},
        {files.path("fifo.zkr"), 1, "sa nedá otvoriť"},
        {QStringLiteral("/dev/zero"), 1, "sa nedá otvoriť"},
        {files.path("huge.zkr"), 2, "nie je záznam zápasu"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // The list is cleared for each case, so the check below sees only the one message produced
        // by that file.
        answers.errors.clear();
        EXPECT_EQ(watchReplay(gs, c.path), c.exitCode);
        ASSERT_EQ(answers.errors.size(), 1);
        EXPECT_TRUE(answers.errors[0].contains(c.path) && answers.errors[0].contains(c.says))
            << qPrintable(answers.errors[0]);
    }

    answers.errors.clear();
    writeBytes(files.path("match.zkr"), encodeReplay(replay));
    // Rewriting player 2's sounds after the recording makes the viewer ask before playing; with no
    // reply scripted, the answer is "Nie", and the result is exit code 4 with no error shown.
    files.writePlayerSounds("p2.zks", {"water"});           // changed since the recording
    EXPECT_EQ(watchReplay(gs, files.path("match.zkr")), 4); // "Nie"
    EXPECT_TRUE(answers.errors.empty());
    ASSERT_EQ(answers.questions.size(), 1);
    EXPECT_EQ(answers.questions[0],
              "Súbor '" + files.path("p2.zks") + "' sa od záznamu líši. Prehrať aj tak?");

    // "Áno" plays it as recorded (other colours do not steer the match); Escape ends it.
    files.writePlayerSounds("p2.zks");
    // Player 2's sounds are restored, but a changed image collection still triggers a question,
    // which the scripted reply 0 answers.
    files.writePlayerImages("green.zki", Qt::darkGreen);
    answers.replies = {0};
    // After 300 ms, Escape goes to whatever window is active; if none is active, the event loop is
    // ended with code 9 so that the test cannot wait forever.
    QTimer::singleShot(300, [] {
        if (QWidget *viewer = QApplication::activeWindow())
            sendKey(viewer, QEvent::KeyPress, Qt::Key_Escape);
        else
            QApplication::exit(9);
    });
    EXPECT_EQ(watchReplay(gs, files.path("match.zkr")), 0);
    // Only the one new question is asked on this second run, which makes two in total.
    EXPECT_EQ(answers.questions.size(), 2);
}
