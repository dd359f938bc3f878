/*
 * Runs the --replay mode: it reads and decodes the replay, locates and checks the files it names,
 * then steps a MatchSession with the ticks from a ReplayCursor. A StepWatcher observer compares
 * the state with the recorded hashes after every step. MatchOutput, the second observer, writes
 * the trace and frames and hands over each tick's sound requests. Those requests, stamped with the
 * summed lag, feed the video export, which runs only when no tick diverged.
 */
#include "tools/zk3sim/replaymode.h"

#include "game/rules/gamestate.h"
#include "game/rules/replay/playback.h"
#include "game/rules/replay/replay.h"
#include "game/rules/session.h"
#include "tools/zk3sim/simargs.h"
#include "tools/zk3sim/simhost.h"
#include "tools/zk3sim/simrun.h"
#include "tools/zk3sim/videoexport.h"

#include "platform/core/filereader.h"

#include <cstdio>

namespace {

void say(const QString &text)
{
    std::fprintf(stderr, "zk3-sim: %s\n", qPrintable(text));
}

// Returns nothing after printing the reason when the file is too large, cannot be opened or does
// not decode; the caller turns that into the bad-input exit code.
std::optional<Replay> readReplayFile(const QString &path)
{
    QByteArray bytes;
    try {
        bytes = filereader::readWholeFile(path, replaylimits::maxFileBytes);
    } catch (const filereader::TooLarge &) {
        say(QStringLiteral("'%1' is no replay: larger than %2 bytes")
                .arg(path)
                .arg(replaylimits::maxFileBytes));
        return std::nullopt;
    } catch (const Error &e) {
        say(QStringLiteral("cannot open the replay: %1").arg(e.text()));
        return std::nullopt;
    }
    ReplayRead read = decodeReplay(bytes);
    if (read.replay)
        return std::move(read.replay);
    // Indexed by the decode error's kind, so these phrases must stay in the order of that enum's
    // values.
    static const char *const kinds[] = {"is no replay", "was written by a newer program",
                                        "is damaged"};
    say(QStringLiteral("'%1' %2: %3")
            .arg(path, QLatin1String(kinds[int(read.error.kind)]), read.error.detail));
    return std::nullopt;
}

} // namespace

int runReplay(const Arguments &a)
{
    const std::optional<Replay> replay = readReplayFile(a.replay);
    if (!replay)
        return simexit::badInput;

    // Every file is checked before any match state is built. A missing file stops at once with the
    // setup code, and a file whose content differs stops with its own code unless --force is
    // given. The first failing file decides.
    const ReplaySources sources = locateReplayFiles(*replay, a.files);
    for (const ReplayFileCheck &f : sources.files) {
        if (f.status == ReplayFileCheck::Status::missing) {
            say(QStringLiteral("the replay's %1 file '%2' cannot be read%3")
                    .arg(f.role, f.path,
                         a.files.isEmpty() ? QStringLiteral(" (--files DIR looks elsewhere)")
                                           : QString()));
            return simexit::setupFailed;
        }
        if (f.status == ReplayFileCheck::Status::differs && !a.force) {
            say(QStringLiteral("'%1' is not the %2 file the replay was recorded with (what the "
                               "match reads of it differs); --force plays it anyway")
                    .arg(f.path, f.role));
            return simexit::filesDiffer;
        }
    }

    GameState gs;
    ReplayMatch match(*replay);
    MatchOutput output(gs, a.output);
    SimHost host(gs);
    // Screen grabs during the match see the desktop picture stored in the replay instead of black.
    host.screen = match.desktopPicture();
    if (!match.setUp(gs, host, sources)) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(host.failure), qPrintable(host.failureDetails));
        return simexit::setupFailed;
    }

    // The sound requests with the game time they happened at, for the video's sound.
    std::vector<TimedSoundCall> sounds;
    qint64 now = 0;
    // The state right after setup is checked as tick 0, so a replay that already differs never
    // enters the loop.
    std::optional<std::uint32_t> diverged = match.check(gs, 0);
    ReplayCursor cursor(*replay);
    MatchSession session(gs, host);
    StepWatcher checker([&](const TickInput &, const StepResult &, const GameState &) {
        diverged = match.check(gs, cursor.tickNumber());
    });
    session.addObserver(&checker);
    session.addObserver(&output);
    // The loop stops on a divergence, at the end of the recorded ticks, or when the session
    // reports the end.
    while (!diverged && !cursor.atEnd()) {
        const TickInput input = cursor.take();
        // The sound clock adds the raw lag but never less than 0, while the frame-rate counter
        // gets at least 1 ms a tick: a lag of 0 leaves now unchanged but still counts 1 ms.
        now += std::max(input.lagCount, 0);
        host.countTick(std::max(input.lagCount, 1));
        const StepResult result = session.advance(input, output.drawing());
        // calls() holds only this tick's requests because MatchOutput clears them at each
        // beginning, so they must be copied before the next advance.
        for (const SoundCall &c : output.calls())
            sounds.push_back({now, c});
        if (result.outcome == StepResult::Outcome::ending)
            break;
    }
    // Also run on divergence, so the trace and the last frame cover the ticks that did run.
    output.finish();
    if (diverged) {
        std::fprintf(stderr, "replay diverged at tick %u\n", unsigned(*diverged));
        return simexit::diverged;
    }
    if (!a.video.isEmpty()) {
        VideoOptions video;
        video.path = a.video;
        video.fps = a.fps;
        // Without --screen the video keeps the default size of VideoOptions. Seconds become
        // milliseconds, so --from 1.5 gives fromMs 1500; -1 leaves that end of the clip open.
        if (a.screenGiven)
            video.size = QSize(a.width, a.height);
        if (a.fromSeconds >= 0)
            video.fromMs = qint64(a.fromSeconds * 1000);
        if (a.toSeconds >= 0)
            video.toMs = qint64(a.toSeconds * 1000);
        exportVideo(*replay, sources, sounds, gs, video);
    }
    return simexit::ok;
}
