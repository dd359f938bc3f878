#pragma once

#include "game/rules/replay/playback.h"
#include "game/rules/replay/timeline.h"
#include "game/rules/session.h"

#include <QElapsedTimer>
#include <QWidget>
#include <memory>

class QLabel;
class QTimer;
class SurfaceView;
class TimeBar;
struct GameState;

// zk3 --replay: the recorded match on the whole screen at its recorded speed, with its sound.
// Space pauses and resumes, Left and Right jump five seconds back and forward, Home goes to the
// start, Up and Down change the speed (¼× to 4×), Escape ends; a time bar at the bottom shows
// where the replay is for two seconds after each of them. The last frame stays a second, then
// the window closes. The state after every tick is checked against the recorded hashes.
class ReplayViewer : public QWidget
{
    Q_OBJECT
public:
    ReplayViewer(GameState &gs, const Replay &replay, const ReplaySources &sources);
    ~ReplayViewer() override;

    // Sets the match up and starts playing; false when setup failed (its message was shown).
    bool start();
    // The program's exit code once the window has closed: 0, or 3 after a divergence.
    int exitCode() const { return exitCode_; }
    // The number of recorded ticks played so far.
    std::uint32_t tick() const { return timeline_ ? timeline_->tickNumber() : 0; }
    // Milliseconds of the replay's time played so far.
    qint64 position() const { return timeline_ ? timeline_->position() : 0; }
    bool paused() const { return paused_; }
    // The speed in quarters of the recorded one: 1, 2, 4 (as recorded), 8 or 16.
    int speedQuarters() const { return speeds[speed_]; }
    static constexpr int speeds[] = {1, 2, 4, 8, 16};
    static constexpr qint64 jumpMs = 5000;
    // Plays `milliseconds` of real time (tests call it; the timer does at each tick).
    void play(int milliseconds);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    class Host;
    void finish(int delayMs);
    void showState();
    void jumpTo(qint64 ms);
    QString speedText() const;

    GameState &gs_;
    const Replay &replay_;
    const ReplaySources &sources_;
    ReplayMatch match_;
    std::unique_ptr<Host> host_;
    std::unique_ptr<MatchSession> session_;
    std::unique_ptr<ReplayTimeline> timeline_;
    SurfaceView *view_;
    QLabel *badge_;
    TimeBar *timeBar_;
    QTimer *timer_;
    QElapsedTimer sinceTick_;
    qint64 budget_ = 0; // replay milliseconds owed to the ticks
    bool paused_ = false;
    int speed_ = 2; // index into speeds
    bool finished_ = false;
    int exitCode_ = 0;
};

// Reads, checks and plays a replay file in the viewer; returns the program's exit code. Every
// problem (a file that is no replay, a missing or changed collection) is shown in the standard
// error box first.
int watchReplay(GameState &gs, const QString &path);
