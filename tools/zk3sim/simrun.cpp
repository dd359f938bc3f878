/*
 * Produces the runner's outputs for a match. MatchOutput hooks the three sound lists when it is
 * built. As a session observer it numbers the ticks, clears the sound requests at each beginning,
 * and at each end writes a CSV trace row and, if asked, a numbered frame. finish() flushes the
 * trace, reports write errors and saves the last frame. The file also turns script key letters
 * into key states.
 */
#include "tools/zk3sim/simrun.h"

#include "game/rules/gamestate.h"
#include "game/rules/sprites/tbod.h"
#include "game/rules/sprites/tplayer.h"
#include "game/rules/sprites/tstrela.h"
#include "platform/core/error.h"

#include <QDir>

namespace {

const char *const traceHeader =
    "tick,totalTime,lag,moveCount,timeDivisor,bulletActive,sprites,shots,marks,"
    "p1x,p1y,p1angle,p1vx,p1vy,p1life,p1mana,p1shield,p1ammo,p1image,"
    "p2x,p2y,p2angle,p2vx,p2vy,p2life,p2mana,p2shield,p2ammo,p2image,matchOver,sounds";

// Indexed by SoundCall::list, in the order the constructor hooks the lists.
const char *const listNames[] = {"WaveList1", "WaveList2", "envwave"};

QString number(double v)
{
    // A fixed four decimals keeps fractional values in the same text form in every row.
    return QString::number(v, 'f', 4);
}

QString csvField(const QString &text)
{
    // Quotes only fields that contain a comma or a double quote, and doubles the inner quotes:
    // a,"b becomes "a,""b".
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QStringList playerFields(const Tplayer *p)
{
    // A missing player still gives ten empty fields, so every row keeps the header's column count.
    if (!p)
        return QStringList(10, QString());
    return {number(p->x()),
            number(p->y()),
            QString::number(p->angle),
            number(p->vx),
            number(p->vy),
            QString::number(p->life),
            QString::number(p->mana),
            QString::number(p->shield),
            QString::number(p->ammo),
            csvField(p->image ? p->image->name() : QString())};
}

void savePicture(const QImage &picture, const QString &path)
{
    if (!picture.save(path, "PNG"))
        throw Error(QStringLiteral("Cannot write '%1'").arg(path));
}

} // namespace

KeyStates keyStates(const QString &letters)
{
    KeyStates states;
    for (const QChar c : letters)
        states.set(KeyState(QStringLiteral("UDLR123").indexOf(c)), true);
    return states;
}

MatchOutput::MatchOutput(GameState &gs, const OutputOptions &options)
    : gs_(gs), options_(options), drawing_(!options.frame.isEmpty() || !options.frames.isEmpty())
{
    WaveList *lists[] = {&gs.WaveList1, &gs.WaveList2, &gs.envwave};
    for (int i = 0; i < 3; ++i) {
        // Each callback records its list's index. The requests pile up until the next beginning()
        // clears them, so requests made during setup are dropped before the first tick.
        lists[i]->setOnPlay([this, i](const QString &wave) { calls_.push_back({i, wave, true}); });
        lists[i]->setOnStop([this, i](const QString &wave) { calls_.push_back({i, wave, false}); });
    }
    if (!options.trace.isEmpty()) {
        traceFile_.emplace(options.trace);
        if (!traceFile_->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            throw Error(QStringLiteral("Cannot write '%1'").arg(options.trace));
        trace_.emplace(&*traceFile_);
        *trace_ << traceHeader << '\n';
    }
    // Frames are saved into this folder later, so it is created up front and a failure stops the
    // run before any tick.
    if (!options.frames.isEmpty() && !QDir().mkpath(options.frames))
        throw Error(QStringLiteral("Cannot make the folder '%1'").arg(options.frames));
}

void MatchOutput::beginning(const TickInput &)
{
    // Ticks are numbered from 1, so --every 10 saves frame000010.png, frame000020.png and so on.
    ++tickNumber_;
    calls_.clear();
}

void MatchOutput::finished(const TickInput &input, const StepResult &result, const GameState &)
{
    if (trace_)
        writeRow(input.lagCount, result.moveCount);
    if (!options_.frames.isEmpty() && tickNumber_ % options_.every == 0)
        savePicture(
            gs_.engine.surface(),
            QDir(options_.frames)
                .filePath(QStringLiteral("frame%1.png").arg(tickNumber_, 6, 10, QLatin1Char('0'))));
}

void MatchOutput::writeRow(int lag, int moveCount)
{
    int shots = 0, marks = 0;
    for (TSprite *s : gs_.engine.sprites()) {
        // Shots and marks are counted by their dynamic type among all sprites.
        shots += dynamic_cast<Tstrela *>(s) != nullptr;
        marks += dynamic_cast<Tbod *>(s) != nullptr;
    }
    QStringList plays;
    for (const SoundCall &c : calls_)
        if (c.play)
            plays << QLatin1String(listNames[c.list]) + ':' + c.wave;
    QStringList row{QString::number(tickNumber_),
                    QString::number(gs_.totalTime),
                    QString::number(lag),
                    QString::number(std::max(moveCount, 0)),
                    QString::number(gs_.timeDivisor),
                    QString::number(int(gs_.bulletActive)),
                    QString::number(gs_.engine.spriteCount()),
                    QString::number(shots),
                    QString::number(marks)};
    row << playerFields(gs_.player1) << playerFields(gs_.player2);
    // The sounds column lists only play requests, joined with ';' and quoted when needed; stop
    // requests are left out.
    row << QString::number(int(gs_.matchOver)) << csvField(plays.join(';'));
    *trace_ << row.join(',') << '\n';
}

void MatchOutput::finish()
{
    if (trace_) {
        trace_->flush();
        // QTextStream buffers its output, so a write failure shows only in the file's error state
        // after the flush.
        if (traceFile_->error() != QFileDevice::NoError)
            throw Error(QStringLiteral("Cannot write '%1'").arg(options_.trace));
    }
    // The back buffer keeps the last frame drawn, also after the end of the match.
    if (!options_.frame.isEmpty())
        savePicture(gs_.engine.surface(), options_.frame);
}
