// Match start and end of the main window: the window's side of match setup and the game loop.
#include "game/rules/gameloop.h"
#include "game/rules/gamestate.h"
#include "game/rules/matchsetup.h"
#include "game/rules/replay/recorder.h"
#include "game/rules/session.h"
#include "game/ui/matchview.h"
#include "game/ui/tloadform.h"
#include "game/ui/tmain.h"
#include "game/ui/tskiledit.h"
#include "platform/core/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/gametimer.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>

namespace {

// Match mode and settings mode of the main window, and the waits, for setup and the loop.
class WindowHost : public QObject, public MatchHost
{
public:
    explicit WindowHost(Tmain &main) : QObject(&main), main_(main) {}

    void showProgress(const QString &text) override
    {
        if (main_.loadform)
            main_.loadform->showText(text);
    }
    void hideProgress() override
    {
        if (main_.loadform)
            main_.loadform->hide();
    }
    void wait(int milliseconds) override
    {
        // The thread waits; windows still get painted, but no input and no tick is handled.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < milliseconds) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            QThread::msleep(5);
        }
    }
    void failed(const QString &message, const QString &details) override
    {
        // Shown while the progress window is still up: over it, so that it can be answered.
        QWidget *over = &main_;
        if (main_.loadform && main_.loadform->isVisible())
            over = main_.loadform;
        dialogs().message(over, message, details);
    }

    QImage grabScreen() override
    {
        if (main_.loadform)
            main_.loadform->hide();
        main_.hide();
        wait(100);
        QImage shot;
        if (QScreen *screen = QGuiApplication::primaryScreen())
            shot = screen->grabWindow(0).toImage();
        if (main_.loadform)
            main_.loadform->show();
        main_.show();
        return shot;
    }

    void enterMatchMode() override
    {
        for (QWidget *w :
             std::initializer_list<QWidget *>{main_.setup, main_.sysgroup, main_.Envgroup,
                                              main_.Button1, main_.Button2, main_.moz, main_.crt})
            w->hide();
        main_.hide();
        // Qt drops the frameless hint from a customised dialog: become a plain borderless window.
        settingsFlags_ = main_.windowFlags();
        main_.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        main_.setMinimumSize(0, 0);
        main_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        main_.setGeometry(screenRect());
        main_.output->setGeometry(QRect(QPoint(0, 0), screenRect().size()));
        main_.output->show();
        matchMode_ = true;
    }
    bool playsSound() const override { return true; }
    void startDrawing() override
    {
        // The arena covers the screen; loadform stays on top of it through the countdown.
        main_.showFullScreen();
        main_.output->setGeometry(main_.rect());
        drawing_ = true;
        main_.timer->setEnabled(true);
        if (!cursorHidden_) {
            QGuiApplication::setOverrideCursor(Qt::BlankCursor);
            cursorHidden_ = true;
        }
        keepProgressOnTop();
    }
    bool readyToDraw() const override { return drawing_ && main_.output->isVisible(); }
    void present() override { main_.output->present(); }
    int frameRate() const override { return main_.timer->frameRate(); }

    void stopTimer() override { main_.timer->setEnabled(false); }
    void leaveMatchMode() override
    {
        drawing_ = false;
        main_.timer->setEnabled(false);
        if (cursorHidden_) {
            QGuiApplication::restoreOverrideCursor();
            cursorHidden_ = false;
        }
        // Closing the window before any match ends here too: nothing to restore then.
        if (!matchMode_)
            return;
        matchMode_ = false;
        main_.output->hide();
        main_.setWindowFlags(settingsFlags_);
        // The client area's own rectangle, not the frame's position: a window manager adds its
        // frame only once the recreated window is mapped, so a frame position restored before
        // then would put the client where the frame was, a title bar higher after every match.
        main_.setFixedSize(main_.savedBounds.size());
        main_.setGeometry(main_.savedBounds);
        main_.showNormal();
        // A busy window manager may map the recreated window before it takes the place asked
        // for, and put it in a corner: once it is shown, the place is asked for again.
        QTimer::singleShot(250, &main_, [this] {
            if (!matchMode_ && main_.isVisible() && main_.geometry() != main_.savedBounds)
                main_.setGeometry(main_.savedBounds);
        });
        for (QWidget *w :
             std::initializer_list<QWidget *>{main_.setup, main_.sysgroup, main_.Envgroup,
                                              main_.Button1, main_.Button2, main_.crt})
            w->show();
        main_.moz->setVisible(main_.ski->isChecked());
        main_.skiledit1->getpoints();
        main_.skiledit2->getpoints();
        main_.show();
        main_.activateWindow();
    }

    // A full-screen window lies above every other one unless they belong to it: the progress
    // window becomes its transient so the countdown shows over the arena.
    void keepProgressOnTop()
    {
        Tloadform *form = main_.loadform;
        if (!form)
            return;
        form->hide();
        form->winId();
        if (form->windowHandle() && main_.windowHandle())
            form->windowHandle()->setTransientParent(main_.windowHandle());
        form->show();
        form->raise();
        form->activateWindow();
    }

    static QRect screenRect()
    {
        QScreen *screen = QGuiApplication::primaryScreen();
        return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    }

private:
    Tmain &main_;
    Qt::WindowFlags settingsFlags_;
    bool matchMode_ = false;
    bool drawing_ = false;
    bool cursorHidden_ = false;
};

} // namespace

void Tmain::makeMatchParts()
{
    if (matchHost_)
        return;
    output = new MatchView(keyTable, this);
    output->setFrame(&state_.engine.surface());
    output->hide();
    timer = new GameTimer(this);
    connect(timer, &GameTimer::timer, this, [this](int lagCount) { timerTimer(lagCount); });
    matchHost_ = new WindowHost(*this);
}

void Tmain::Button1Click()
{
    makeMatchParts();
    savedBounds = geometry();
    keyTable.releaseAll(); // keys released while another window had them
    const QRect screen = WindowHost::screenRect();
    state_.screenWidth = screen.width();
    state_.screenHeight = screen.height();

    // Ticks wait for setup to return; the first one's lag count covers the countdown.
    struct Release
    {
        GameTimer *timer;
        ~Release() { timer->setHeld(false); }
    } release{timer};
    timer->setHeld(true);
    // Every match is recorded, with a seed of its own from the clock.
    const Settings settings = currentSettings();
    recorder_->begin(state_, settings, clockSeed());
    bool started = false;
    struct Abandon
    {
        ReplayRecorder &recorder;
        const bool &started;
        ~Abandon()
        {
            if (!started)
                recorder.abandon();
        }
    } abandon{*recorder_, started};
    session_.reset();
    started = setupMatch(state_, settings, *matchHost_);
    if (started) {
        recorder_->started(state_);
        session_ = std::make_unique<MatchSession>(state_, *matchHost_);
        for (int p = 0; p < 2; ++p)
            session_->setController(p, keyboardKeys(keyTable));
        // A player the computer steers gets its keys from it: the step and the replay see
        // only keys.
        session_->letComputersPlay(settings);
        // The replay keeps the input the step took, and the state before the end clears it.
        session_->addObserver(recorder_.get());
        if (!replaySaver_)
            replaySaver_ = std::make_unique<StepWatcher>(
                [this](const TickInput &, const StepResult &r, const GameState &) {
                    if (r.outcome == StepResult::Outcome::ending)
                        saveRecording();
                });
        session_->addObserver(replaySaver_.get());
        activateWindow();
        raise();
        output->setFocus();
    }
}

void Tmain::timerTimer(int lagCount)
{
    if (!session_)
        return;
    TickInput input;
    input.lagCount = lagCount;
    input.wheel.swap(pendingWheel_);
    input.drawable = matchHost_->readyToDraw();
    session_->advance(std::move(input));
}

void Tmain::saveRecording()
{
    if (!recorder_->isRecording())
        return;
    const Replay replay = recorder_->finish(state_);
    try {
        saveReplay(replay, recorder_->startTime(), replayFolder(folders_.userData));
    } catch (const Error &e) {
        // A replay that cannot be kept never disturbs the game.
        qWarning("%s", qPrintable(e.text()));
    }
}

bool Tmain::matchRunning() const
{
    return timer && timer->isEnabled();
}

void Tmain::endMatch()
{
    saveRecording(); // the window closes during a match
    makeMatchParts();
    if (session_)
        session_->end();
    else
        ::endMatch(state_, *matchHost_);
}
