/*
 * Gives the runner a screen grab and a frame rate that depend only on the run, not on a display or
 * clock.
 */
#include "tools/zk3sim/simhost.h"

#include "game/rules/gamestate.h"
#include "platform/core/units.h"

#include <QImage>

QImage SimHost::grabScreen()
{
    if (!screen.isNull())
        return screen;
    // There is no desktop to copy: the runner's "screen" is black.
    QImage black(gs_.screenWidth, gs_.screenHeight, QImage::Format_ARGB32_Premultiplied);
    black.fill(Qt::black);
    return black;
}

void SimHost::countTick(int lagCount)
{
    ++ticksCounted_;
    msCounted_ += lagCount;
    // With 16 ms ticks, 62 ticks give 992 ms and the 63rd gives 1008, so the rate is about 62.5
    // before rounding.
    if (msCounted_ >= 1000) {
        frameRate_ = Round(double(ticksCounted_) * 1000.0 / double(msCounted_));
        ticksCounted_ = 0;
        msCounted_ = 0;
    }
}
