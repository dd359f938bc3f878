#include "game/rules/gameloop.h"

#include "game/rules/gamestate.h"
#include "platform/core/units.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <QFont>
#include <QPainter>
#include <algorithm>

void boolettime(GameState &gs)
{
    if (!gs.bul || gs.desktopMode || gs.bulletActive)
        return;
    gs.bulletActive = true;
    gs.bulletStart = gs.totalTime;
    const int count = gs.sys.count();
    if (gs.background && count >= bullettime::pictureCount)
        gs.background->image = gs.sys.entry(count - 5);
    if (gs.bulletLabel)
        gs.bulletLabel->visible = true;
    gs.timeDivisor = bullettime::divisor;
}

void bulletSchedule(GameState &gs)
{
    // Wide arithmetic: totalTime may have wrapped during a very long match.
    const qint64 a = qint64(gs.totalTime) - qint64(gs.bulletStart);
    if (a < 0)
        return;
    if (a >= bullettime::duration) {
        gs.bulletActive = false;
        gs.timeDivisor = 1;
        if (gs.background)
            gs.background->image = gs.backgroundImage;
        if (gs.bulletLabel)
            gs.bulletLabel->visible = false;
        return;
    }
    if (a > 80)
        return; // the 0.2 veil stays until the end
    // 0..20 ms the 0.8 picture (count - 4), then one step lighter every 20 ms.
    const int fromEnd = a <= 20 ? 4 : a <= 40 ? 3 : a <= 60 ? 2 : 1;
    const int count = gs.sys.count();
    if (gs.background && count >= bullettime::pictureCount)
        gs.background->image = gs.sys.entry(count - fromEnd);
}

void drawCounters(GameState &gs, QPainter &canvas, int frameRate, int lagCount)
{
    QFont font = canvas.font();
    font.setPointSize(12);
    canvas.setFont(font);
    canvas.setPen(Qt::white);
    canvas.setBackground(Qt::black);
    canvas.setBackgroundMode(Qt::OpaqueMode);
    const auto line = [&canvas](int y, const QString &text) {
        // Text from its top-left corner, on a solid black box of its own size.
        const QRect box = canvas.fontMetrics().boundingRect(QRect(0, y, 4000, 200),
                                                            Qt::AlignLeft | Qt::AlignTop, text);
        canvas.fillRect(box, Qt::black);
        canvas.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
    };
    line(0, QStringLiteral("FPS: ") + QString::number(frameRate));
    line(24, QStringLiteral("Sprite: ") + QString::number(gs.engine.spriteCount()));
    line(48, QStringLiteral("Draw: ") + QString::number(gs.engine.drawCount()));
    line(72, QStringLiteral("Lagcount: ") + QString::number(lagCount));
    line(96, QStringLiteral("Movecount: ") + QString::number(gs.lastMoveCount));
    if (gs.tickFailed)
        gs.warningText = QStringLiteral("Warning");
    if (!gs.warningText.isEmpty())
        line(120, gs.warningText);
    gs.tickFailed = false;
}

namespace {

int turnedBy(int divisor, int step)
{
    if (step < 0)
        return divisor + 1;
    if (step > 0 && divisor > 1)
        return divisor - 1;
    return divisor;
}

} // namespace

void wheelStep(GameState &gs, int step)
{
    gs.timeDivisor = turnedBy(gs.timeDivisor, step);
}

int divisorAfterWheel(int divisor, const std::vector<std::int8_t> &wheel)
{
    for (const std::int8_t s : wheel)
        divisor = turnedBy(divisor, s);
    return divisor;
}

StepResult step(GameState &gs, const TickInput &input)
{
    // The wheel turned between ticks, and nothing reads the divisor between ticks.
    for (const std::int8_t s : input.wheel)
        wheelStep(gs, s);
    StepResult result;
    try {
        // Wraps rather than overflowing after 24 days of play.
        gs.totalTime = int(unsigned(gs.totalTime) + unsigned(std::max(input.lagCount, 0)));
        if (!input.drawable)
            return result;
        if (gs.matchOver) {
            result.outcome = StepResult::Outcome::ending;
            return result;
        }
        gs.input.set(input.keys[0]);
        gs.input1.set(input.keys[1]);
        if (gs.bulletActive)
            bulletSchedule(gs);
        result.moveCount = units::div(std::max(input.lagCount, 0), std::max(gs.timeDivisor, 1));
        gs.engine.advance(result.moveCount);
        gs.engine.purge();
        result.outcome = StepResult::Outcome::moved;
    } catch (const std::exception &e) {
        // A failing sprite ends only this tick; the counter panel reports it.
        gs.tickFailed = true;
        result.outcome = StepResult::Outcome::failed;
        result.error = gs.tickError = QString::fromUtf8(e.what());
    } catch (...) {
        gs.tickFailed = true;
        result.outcome = StepResult::Outcome::failed;
        result.error = gs.tickError = QStringLiteral("unknown error");
    }
    return result;
}

void renderFrame(GameState &gs, int frameRate, int lagCount)
{
    gs.engine.render();
    if (gs.fps) {
        QPainter canvas(&gs.engine.surface());
        drawCounters(gs, canvas, frameRate, std::max(lagCount, 0));
    }
}

StepResult tick(GameState &gs, MatchHost &host, const TickInput &input, bool draw)
{
    return finishTick(gs, host, input, step(gs, input), draw);
}

StepResult finishTick(GameState &gs, MatchHost &host, const TickInput &input, StepResult result,
                      bool draw)
{
    try {
        if (result.outcome == StepResult::Outcome::ending) {
            endMatch(gs, host);
        } else if (result.outcome == StepResult::Outcome::moved && draw) {
            renderFrame(gs, host.frameRate(), input.lagCount);
            host.present();
        }
    } catch (const std::exception &e) {
        gs.tickFailed = true;
        result.outcome = StepResult::Outcome::failed;
        result.error = gs.tickError = QString::fromUtf8(e.what());
    } catch (...) {
        gs.tickFailed = true;
        result.outcome = StepResult::Outcome::failed;
        result.error = gs.tickError = QStringLiteral("unknown error");
    }
    return result;
}

void clearMatch(GameState &gs)
{
    gs.engine.clear();
    gs.player1 = gs.player2 = nullptr;
    gs.cursor1 = gs.cursor2 = nullptr;
    gs.background = nullptr;
    gs.bulletLabel = nullptr;
    gs.input.clear();
    gs.input1.clear();
    releasePreparedPictures();
#ifdef __GLIBC__
    // A match frees pictures of megabytes (the surface, the background and its bullet-time
    // copies) that the next one allocates again; glibc then serves them from its heap, whose
    // free pages stay with the process and grow a little with every match unless returned.
    malloc_trim(0);
#endif
}

void endMatch(GameState &gs, MatchHost &host)
{
    host.stopTimer();
    const bool drawing = host.readyToDraw();
    gs.engine.render();
    host.present();
    if (drawing)
        host.wait(1000); // the final frame, with the dead player's sign, stays a second
    host.showProgress(QStringLiteral("Prosím čakajte..."));
    clearMatch(gs);
    host.leaveMatchMode();
    host.hideProgress();
}
