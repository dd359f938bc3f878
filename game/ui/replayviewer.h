#pragma once

#include "game/rules/replay/playback.h"

#include <QElapsedTimer>
#include <QWidget>
#include <memory>

class QLabel;
class QTimer;
class SurfaceView;
struct GameState;

// zk3 --replay: the recorded match on the whole screen at its recorded speed, with its sound.
// Space pauses and resumes, the Right arrow plays four times faster while it is held, Escape
// ends. The last frame stays a second, then the window closes. The state after every tick is
// checked against the recorded hashes.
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
    std::uint32_t tick() const { return cursor_.tickNumber(); }
    bool paused() const { return paused_; }
    bool fast() const { return fast_; }
    // Plays `milliseconds` of real time (tests call it; the timer does at each tick).
    void play(int milliseconds);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    class Host;
    void finish(int delayMs);
    void showState();

    GameState &gs_;
    const Replay &replay_;
    const ReplaySources &sources_;
    ReplayMatch match_;
    ReplayCursor cursor_;
    std::unique_ptr<Host> host_;
    SurfaceView *view_;
    QLabel *badge_;
    QTimer *timer_;
    QElapsedTimer sinceTick_;
    qint64 budget_ = 0; // replay milliseconds owed to the ticks
    bool paused_ = false;
    bool fast_ = false;
    bool finished_ = false;
    int exitCode_ = 0;
};

// Reads, checks and plays a replay file in the viewer; returns the program's exit code. Every
// problem (a file that is no replay, a missing or changed collection) is shown in the standard
// error box first.
int watchReplay(GameState &gs, const QString &path);
