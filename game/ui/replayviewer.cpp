/*
 * Plays a recorded match back full screen. watchReplay reads and checks the file and the files it
 * was recorded with, then runs a ReplayViewer until the application quits, returning an exit code.
 * The Host answers match setup and the session in place of the live window: it draws through the
 * viewer's surface and counts the frame rate from recorded lags. A precise timer feeds real
 * elapsed time into play, which scales it by speed and plays recorded ticks while the budget
 * covers their lag. Keys pause, seek, change speed or end, and a divergence from the recording
 * ends playback with exit code 3.
 */
#include "game/ui/replayviewer.h"

#include "game/rules/gameloop.h"
#include "game/rules/gamestate.h"
#include "game/rules/matchhost.h"
#include "game/ui/timebar.h"
#include "platform/core/filereader.h"
#include "platform/core/units.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/gametimer.h"
#include "platform/ui/surfaceview.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>

// Setup's side of the viewer: no progress window and no countdown wait (the first tick's
// recorded lag holds the arena still for as long as the countdown did).
class ReplayViewer::Host : public MatchHost
{
public:
    // The screen image is the recording's desktop picture; grabScreen hands it out in place of a
    // live capture.
    Host(ReplayViewer &viewer, QImage screen) : viewer_(viewer), screen_(std::move(screen)) {}

    void showProgress(const QString &) override {}
    void hideProgress() override {}
    void wait(int) override {}
    void failed(const QString &message, const QString &details) override
    {
        showMessage(message, details);
    }
    QImage grabScreen() override { return screen_; }
    void enterMatchMode() override { viewer_.showFullScreen(); }
    bool playsSound() const override { return true; }
    // Drawing is allowed only between startDrawing and leaveMatchMode.
    void startDrawing() override { drawing_ = true; }
    bool readyToDraw() const override { return drawing_; }
    void present() override { viewer_.view_->present(); }
    int frameRate() const override { return frameRate_; }
    void stopTimer() override { viewer_.timer_->stop(); }
    void leaveMatchMode() override { drawing_ = false; }

    // The counter panel's frame rate, counted from the recorded lag counts as the timer did.
    void countTick(int lagCount)
    {
        // With a lag of 20 on every tick, 50 ticks reach 1000 ms and the rate becomes 50.
        ++ticks_;
        ms_ += lagCount;
        // The counters restart once a second's worth of lag has been counted.
        if (ms_ >= 1000) {
            frameRate_ = Round(double(ticks_) * 1000.0 / double(ms_));
            ticks_ = 0;
            ms_ = 0;
        }
    }

private:
    ReplayViewer &viewer_;
    QImage screen_;
    bool drawing_ = false;
    int frameRate_ = 0;
    long long ticks_ = 0, ms_ = 0;
};

ReplayViewer::ReplayViewer(GameState &gs, const Replay &replay, const ReplaySources &sources)
    : gs_(gs), replay_(replay), sources_(sources), match_(replay)
{
    setObjectName(QStringLiteral("replay"));
    setWindowTitle(QStringLiteral("Zarkul 3 – záznam"));
    setFocusPolicy(Qt::StrongFocus);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    // The host needs the match already built, since its screen image comes from it.
    host_ = std::make_unique<Host>(*this, match_.desktopPicture());
    view_ = new SurfaceView(this);
    // NoFocus on the surface sends every key to the viewer's own keyPressEvent.
    view_->setFocusPolicy(Qt::NoFocus);
    view_->setFrame(&gs_.engine.surface());
    badge_ = new QLabel(this);
    badge_->setObjectName(QStringLiteral("badge"));
    badge_->setStyleSheet(
        QStringLiteral("QLabel { background: rgba(0,0,0,160); color: white; padding: 6px 12px; }"));
    QFont font = badge_->font();
    font.setPointSize(14);
    badge_->setFont(font);
    badge_->hide();
    timeBar_ = new TimeBar(this);
    // Unlike the match timer, the viewer plays on without the focus, as a video does.
    timer_ = new QTimer(this);
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setInterval(GameTimer::interval);
    connect(timer_, &QTimer::timeout, this,
            [this] { play(int(std::clamp<qint64>(sinceTick_.restart(), 1, 1000))); });
}

ReplayViewer::~ReplayViewer()
{
    // The match and its sound end when the viewer is destroyed, whichever way playback stopped.
    clearMatch(gs_);
    gs_.Sound.stop();
}

bool ReplayViewer::start()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen the window falls back to 1024 by 768.
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    setGeometry(area);
    if (!match_.setUp(gs_, *host_, sources_))
        return false;
    // The recorded keys are the players' (a computer's too: it pressed them).
    session_ = std::make_unique<MatchSession>(gs_, *host_);
    // A match recorded on another screen size is shown in the middle of this one.
    const QSize frame(gs_.screenWidth, gs_.screenHeight);
    // On a 1920 by 1080 screen, a 1024 by 768 frame is placed at (448, 156).
    view_->setGeometry(
        QRect(QPoint((width() - frame.width()) / 2, (height() - frame.height()) / 2), frame));
    // The state is checked against the recording at tick 0, before anything plays.
    if (const auto diverged = match_.check(gs_, 0)) {
        exitCode_ = 3;
        showError(QStringLiteral("Záznam sa nezhoduje s hrou už od začiatku: hra alebo jej "
                                 "súbory sa od nahrávania zmenili."));
        return false;
    }
    timeline_ = std::make_unique<ReplayTimeline>(replay_, match_, *session_);
    view_->present();
    raise();
    activateWindow();
    setFocus();
    sinceTick_.start();
    timer_->start();
    return true;
}

void ReplayViewer::play(int milliseconds)
{
    if (finished_ || paused_ || !timeline_)
        return;
    // When speedQuarters() is 4 the budget grows at real time; larger values play more ticks per
    // timer tick.
    budget_ += qint64(milliseconds) * speedQuarters() / 4;
    bool moved = false;
    int lastLag = 0;
    // Negative lags count as zero, so such ticks play at once.
    while (!timeline_->atEnd() && std::max(timeline_->nextLag(), 0) <= budget_) {
        const int lag = timeline_->nextLag();
        budget_ -= std::max(lag, 0);
        // A zero or negative lag still counts as one millisecond of clock.
        host_->countTick(std::max(lag, 1));
        const StepResult result = timeline_->playTick(false);
        // Checking after every tick stops playback at the first tick that differs.
        if (const auto diverged = timeline_->diverged()) {
            exitCode_ = 3;
            finished_ = true;
            timer_->stop();
            showError(QStringLiteral("Záznam sa od ťahu %1 nezhoduje s hrou: hra alebo jej "
                                     "súbory sa od nahrávania zmenili.")
                          .arg(*diverged));
            close();
            return;
        }
        if (result.outcome == StepResult::Outcome::ending) {
            finish(1000); // the session ended the match and showed its final frame
            return;
        }
        moved = moved || result.outcome == StepResult::Outcome::moved;
        lastLag = lag;
    }
    // The frame is drawn once per batch, with the lag of the batch's last tick.
    if (moved)
        session_->drawFrame(lastLag);
    timeBar_->follow(timeline_->position());
    // finish(1000) keeps the final frame on screen for a second before closing.
    if (timeline_->atEnd())
        finish(1000);
}

void ReplayViewer::jumpTo(qint64 ms)
{
    if (finished_ || !timeline_)
        return;
    // What plays now belongs to another moment; the ticks run to the new one are not heard.
    for (WaveList *list : {&gs_.WaveList1, &gs_.WaveList2, &gs_.envwave})
        for (int i = 0; i < list->count(); ++i)
            list->entry(i)->stop();
    timeline_->seek(ms);
    // Resetting the budget keeps time owed before the jump from being spent after it.
    budget_ = 0;
    if (const auto diverged = timeline_->diverged()) {
        exitCode_ = 3;
        finished_ = true;
        timer_->stop();
        showError(QStringLiteral("Záznam sa od ťahu %1 nezhoduje s hrou: hra alebo jej "
                                 "súbory sa od nahrávania zmenili.")
                      .arg(*diverged));
        close();
        return;
    }
    // The new moment is drawn at once, even while paused.
    session_->drawFrame(0);
}

QString ReplayViewer::speedText() const
{
    // The keys keep speed_ within 0..4; index 2 is normal speed, which the badge leaves unshown.
    static const char *const texts[] = {"¼×", "½×", "1×", "2×", "4×"};
    return QString::fromUtf8(texts[speed_]);
}

void ReplayViewer::finish(int delayMs)
{
    // The guard means repeated calls schedule only one close.
    if (finished_)
        return;
    finished_ = true;
    timer_->stop();
    QTimer::singleShot(delayMs, this, &QWidget::close);
}

void ReplayViewer::showState()
{
    if (paused_)
        badge_->setText(QStringLiteral("Pauza"));
    else if (speed_ != 2)
        badge_->setText(QStringLiteral("Rýchlosť ") + speedText());
    // The badge shows only while paused or at a speed other than normal.
    badge_->setVisible(paused_ || speed_ != 2);
    badge_->adjustSize();
    // It sits in the top right corner with a 16 pixel margin.
    badge_->move(width() - badge_->width() - 16, 16);
    badge_->raise();
    if (timeline_)
        timeBar_->present(timeline_->position(), timeline_->duration(), speedText(), paused_);
}

void ReplayViewer::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    // The position is read before any jump, so the arrow keys move relative to what is on screen.
    const qint64 now = timeline_ ? timeline_->position() : 0;
    switch (event->key()) {
    case Qt::Key_Escape:
        // Escape and Space ignore auto-repeat; held arrows keep seeking.
        if (!event->isAutoRepeat())
            finish(0);
        return;
    case Qt::Key_Space:
        if (event->isAutoRepeat())
            return;
        paused_ = !paused_;
        gs_.Sound.setPaused(paused_);
        break;
    case Qt::Key_Left:
        jumpTo(now - jumpMs);
        break;
    case Qt::Key_Right:
        jumpTo(now + jumpMs);
        break;
    case Qt::Key_Home:
        jumpTo(0);
        break;
    case Qt::Key_Up:
        // speed_ stays within the speeds array, so speedText's index is always in range.
        speed_ = std::min(speed_ + 1, int(std::size(speeds)) - 1);
        break;
    case Qt::Key_Down:
        speed_ = std::max(speed_ - 1, 0);
        break;
    default:
        return;
    }
    if (!finished_)
        showState();
}

void ReplayViewer::closeEvent(QCloseEvent *event)
{
    // Any close, not only finish, stops the timer and the sound.
    finished_ = true;
    timer_->stop();
    gs_.Sound.stop();
    QWidget::closeEvent(event);
}

int watchReplay(GameState &gs, const QString &path)
{
    ReplayRead read;
    try {
        // A file over the size limit is reported as not being a replay.
        read = decodeReplay(filereader::readWholeFile(path, replaylimits::maxFileBytes));
    } catch (const filereader::TooLarge &) {
        read.error.kind = ReplayError::Kind::notReplay;
    } catch (const Error &) {
        // Any other read error means the file could not be opened, exit code 1.
        showError(QStringLiteral("Záznam '%1' sa nedá otvoriť.").arg(path));
        return 1;
    }
    if (!read.replay) {
        switch (read.error.kind) {
        case ReplayError::Kind::notReplay:
            showError(QStringLiteral("Súbor '%1' nie je záznam zápasu.").arg(path));
            break;
        case ReplayError::Kind::futureVersion:
            showError(QStringLiteral("Záznam '%1' nahrala novšia verzia hry.").arg(path));
            break;
        case ReplayError::Kind::damaged:
            showError(QStringLiteral("Záznam '%1' je poškodený.").arg(path));
            break;
        }
        // A file that decodes to no replay gives exit code 2.
        return 2;
    }
    const Replay &replay = *read.replay;
    const ReplaySources sources = locateReplayFiles(replay);
    if (const ReplayFileCheck *problem = sources.firstProblem()) {
        // A recorded file that cannot be found ends playback with exit code 1; a changed one only
        // asks first.
        if (problem->status == ReplayFileCheck::Status::missing) {
            showError(QStringLiteral("Súbor '%1', s ktorým bol zápas nahraný, sa nedá otvoriť.")
                          .arg(problem->path));
            return 1;
        }
        // A changed file may not steer the match at all (a new picture, a moved wall nobody
        // touched): the user may watch it anyway, and a divergence then ends it with its message.
        const int answer = askQuestion(
            QStringLiteral("Súbor '%1' sa od záznamu líši. Prehrať aj tak?").arg(problem->path),
            {QStringLiteral("Áno"), QStringLiteral("Nie")});
        // Any answer other than the first one, "Áno", gives exit code 4.
        if (answer != 0)
            return 4;
    }
    ReplayViewer viewer(gs, replay, sources);
    try {
        if (!viewer.start())
            return viewer.exitCode() ? viewer.exitCode() : 1;
    } catch (const std::exception &e) {
        showError(QString::fromUtf8(e.what()));
        return 1;
    }
    // The event loop runs until the application quits.
    QApplication::exec();
    return viewer.exitCode();
}
