#pragma once

#include <QString>

class QImage;

// What match setup, the tick and the end of a match need of whatever shows the match: the main
// window, or the headless runner, which has no window and so leaves out the waits, the progress
// window and the mode switch.
class MatchHost
{
public:
    virtual ~MatchHost() = default;

    // The progress window: show it with this text and repaint it at once; hide it.
    virtual void showProgress(const QString &text) = 0;
    virtual void hideProgress() = 0;
    // A blocking wait (countdown, final frame). Nothing ticks meanwhile.
    virtual void wait(int milliseconds) = 0;
    // A failure of setup that has its own message ("Chyba pri načítavaní kolekcie."), with the
    // file and the reason as details; setup stops after it.
    virtual void failed(const QString &message, const QString &details) = 0;

    // Desktop mode: a copy of the whole primary screen, taken with both windows hidden.
    virtual QImage grabScreen() = 0;
    // The settings window becomes the match view (controls hidden, borderless, covering the
    // screen, the drawing surface filling it).
    virtual void enterMatchMode() = 0;
    // Whether this host may open the sound device when `snd` is on.
    virtual bool playsSound() const = 0;
    // Initialises the drawing surface, which starts the timer, and hides the mouse cursor.
    virtual void startDrawing() = 0;
    // Whether the drawing surface can take a frame now.
    virtual bool readyToDraw() const = 0;
    // Shows the sprite world's back buffer.
    virtual void present() = 0;
    // The timer's ticks per second, for the counter panel.
    virtual int frameRate() const = 0;

    virtual void stopTimer() = 0;
    // Back to the settings window: saved bounds, dialog border, controls shown, skill frames
    // recomputed, drawing surface finalised and hidden, mouse cursor restored.
    virtual void leaveMatchMode() = 0;
};
