/*
 * Turns a recorded match into a video file in two passes. First the whole match's sound is mixed
 * offline on the lists of `played`, cut to the clip and written as a WAV in a temporary folder.
 * Then the match is replayed from the start in a fresh GameState, and each due frame of the
 * engine's surface is piped as raw pixels to an ffmpeg child process, which reads the WAV as its
 * second input. Ffmpeg owns that process and holds back writes while ffmpeg is behind, and
 * Progress reports the frames sent on stderr.
 */
#include "tools/zk3sim/videoexport.h"

#include "game/rules/gamestate.h"
#include "game/rules/replay/playback.h"
#include "game/rules/session.h"
#include "platform/core/error.h"
#include "tools/zk3sim/simhost.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <limits>
#include <unistd.h>

namespace {

constexpr qint64 finalFrameMs = 1000; // the last frame stays a second after a death

qint64 samplesAt(qint64 ms, int sampleRate)
{
    // Sample frames per channel, truncated: 1500 ms at 48000 Hz gives 72000, and 1 ms at 44100 Hz
    // gives 44.
    return ms * sampleRate / 1000;
}

// Writes a 44-byte RIFF/WAVE header for 16-bit stereo PCM, then the interleaved samples as they
// lie in memory.
void writeWav(const QString &path, const std::vector<qint16> &samples, int sampleRate)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Cannot write '%1'").arg(path));
    const auto dataBytes = std::uint32_t(samples.size() * sizeof(qint16));
    QByteArray header;
    // Appends the value low byte first, so 0x12345678 becomes 78 56 34 12.
    const auto u32 = [&header](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            header.append(char(v >> (8 * i)));
    };
    const auto u16 = [&header](std::uint16_t v) {
        header.append(char(v));
        header.append(char(v >> 8));
    };
    header.append("RIFF");
    // The RIFF size counts everything after this field: the 36 header bytes still to come plus the
    // data.
    u32(36 + dataBytes);
    header.append("WAVEfmt ");
    // The fmt chunk's body is 16 bytes for plain PCM.
    u32(16);
    u16(1); // PCM
    u16(2); // stereo
    u32(std::uint32_t(sampleRate));
    // Bytes per second: rate × 2 channels × 2 bytes, so 48000 Hz gives 192000.
    u32(std::uint32_t(sampleRate) * 4);
    // Block align and bits per sample: one stereo frame is 4 bytes, two 16-bit samples.
    u16(4);
    u16(16);
    header.append("data");
    u32(dataBytes);
    // A short write of either part is treated as a failure, so a truncated WAV never reaches
    // ffmpeg.
    if (file.write(header) != header.size() ||
        file.write(reinterpret_cast<const char *>(samples.data()), qint64(dataBytes)) !=
            qint64(dataBytes))
        throw Error(QStringLiteral("Cannot write '%1'").arg(path));
}

// The progress line: rewritten in place on a terminal, every fifth of a second.
class Progress
{
public:
    // Prints only when stderr is a terminal, so redirected output gets no progress at all. shown_
    // starts at -1000 so the first update prints at once.
    explicit Progress(qint64 total) : total_(total), terminal_(isatty(2)) { clock_.start(); }
    void update(qint64 done, bool last = false)
    {
        // Between updates at least 200 ms must pass; the last update always prints.
        if (!terminal_ || (!last && clock_.elapsed() - shown_ < 200))
            return;
        shown_ = clock_.elapsed();
        // '\r' returns to the line's start so each update overwrites the one before; a zero total
        // shows 100 %.
        std::fprintf(stderr, "\rzk3-sim: video frame %lld/%lld (%lld %%)", (long long)done,
                     (long long)total_, total_ ? (long long)(done * 100 / total_) : 100LL);
        if (last)
            std::fputc('\n', stderr);
        std::fflush(stderr);
    }

private:
    qint64 total_;
    bool terminal_;
    QElapsedTimer clock_;
    qint64 shown_ = -1000;
};

QStringList encoderArguments(const QString &path)
{
    // The suffix picks the codecs. WebM gets VP9 at constant quality (bit rate 0 with crf 33) on
    // the fastest realtime settings, with Opus sound. Anything else gets H.264 and AAC, with the
    // index moved to the file's front.
    if (path.endsWith(QLatin1String(".webm")))
        return {"-c:v",     "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8",
                "-row-mt",  "1",          "-b:v",      "0",        "-crf",      "33",
                "-pix_fmt", "yuv420p",    "-c:a",      "libopus",  "-b:a",      "128k"};
    return {"-c:v",    "libx264", "-preset", "veryfast", "-crf", "20",        "-pix_fmt",
            "yuv420p", "-c:a",    "aac",     "-b:a",     "160k", "-movflags", "+faststart"};
}

class Ffmpeg
{
public:
    // frameBytes_ is one frame of 32-bit pixels: 1024 × 768 gives 3145728 bytes. ffmpeg reads raw
    // frames of exactly that size from its standard input at `fps`, takes the WAV as a second
    // input, and scales to `video`.
    Ffmpeg(QSize frame, QSize video, int fps, const QString &audio, const QString &out)
        : frameBytes_(qint64(frame.width()) * frame.height() * 4)
    {
        QStringList args{"-hide_banner",
                         "-loglevel",
                         "error",
                         "-nostdin",
                         "-y",
                         "-f",
                         "rawvideo",
                         "-pix_fmt",
                         "bgra",
                         "-s",
                         QStringLiteral("%1x%2").arg(frame.width()).arg(frame.height()),
                         "-framerate",
                         QString::number(fps),
                         "-i",
                         "pipe:0",
                         "-i",
                         audio,
                         "-vf",
                         QStringLiteral("scale=%1:%2").arg(video.width()).arg(video.height()),
                         "-r",
                         QString::number(fps)};
        args << encoderArguments(out) << out;
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start(QStringLiteral("ffmpeg"), args);
        // If ffmpeg is not on the PATH or does not start within 10 s, no frame is ever written.
        if (!process_.waitForStarted(10000))
            throw Error(QStringLiteral("Cannot start ffmpeg (is it installed? scripts/setup "
                                       "installs it): %1")
                            .arg(process_.errorString()));
    }
    // Kills ffmpeg when it is still running, for example when an exception leaves exportVideo
    // before finish(), so the child process does not outlive the export.
    ~Ffmpeg()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    void write(const QImage &frame)
    {
        // The whole frame must be queued. Qt's 32-bit images pad no rows, so constBits() holds
        // exactly frameBytes_ bytes.
        if (process_.write(reinterpret_cast<const char *>(frame.constBits()), frameBytes_) !=
            frameBytes_)
            fail();
        // Keep at most a few frames in flight: ffmpeg sets the pace.
        while (process_.bytesToWrite() > 4 * frameBytes_)
            if (!process_.waitForBytesWritten(60000))
                fail();
    }
    // Drains the queue, then closes ffmpeg's input so that it sees the end of the frames. It waits
    // up to ten minutes for encoding, and a crash or a nonzero exit code is a failure.
    void finish()
    {
        while (process_.bytesToWrite() > 0)
            if (!process_.waitForBytesWritten(60000))
                fail();
        process_.closeWriteChannel();
        if (!process_.waitForFinished(600000) || process_.exitStatus() != QProcess::NormalExit ||
            process_.exitCode() != 0)
            fail();
    }

private:
    // Gives ffmpeg two seconds to exit so its error output is complete, then throws with that
    // output attached.
    [[noreturn]] void fail()
    {
        process_.waitForFinished(2000);
        const QString said = QString::fromLocal8Bit(process_.readAllStandardError()).trimmed();
        throw Error(QStringLiteral("ffmpeg failed%1")
                        .arg(said.isEmpty() ? QString() : QStringLiteral(": ") + said));
    }

    QProcess process_;
    qint64 frameBytes_;
};

} // namespace

std::vector<qint16> mixMatchSound(GameState &gs, const std::vector<TimedSoundCall> &calls,
                                  qint64 durationMs, int sampleRate)
{
    const qint64 total = samplesAt(durationMs, sampleRate);
    // Interleaved left/right samples, all zero at first, so a silent match still yields the full
    // length.
    std::vector<qint16> samples(std::size_t(total) * 2, 0);
    if (!gs.snd)
        return samples; // the match was silent
    WaveList *lists[] = {&gs.WaveList1, &gs.WaveList2, &gs.envwave};
    gs.Sound.stop();
    // Stops live output and switches to the loopback device, so render() fills memory instead of
    // playing through speakers.
    gs.Sound.startLoopback(sampleRate);
    for (WaveList *list : lists) {
        // Callbacks are cleared so that replayed plays and stops reach nothing in the game.
        list->setOnPlay({});
        list->setOnStop({});
        list->prepare(gs.Sound);
    }
    qint64 done = 0;
    // Mixes from the current position up to `end`, capped at the buffer's end and never backwards.
    // A request earlier than one already handled simply takes effect at the current position.
    const auto renderTo = [&](qint64 end) {
        end = std::min(end, total);
        if (end > done)
            gs.Sound.render(samples.data() + 2 * done, int(end - done));
        done = std::max(done, end);
    };
    for (const TimedSoundCall &t : calls) {
        // Mixing reaches the request's time before it acts: a request at 250 ms at 48000 Hz mixes
        // up to frame 12000, then starts or stops its wave.
        renderTo(samplesAt(t.ms, sampleRate));
        // A request naming a wave the list does not hold is skipped.
        if (const WavePtr wave = lists[t.call.list]->tryFind(t.call.wave)) {
            if (t.call.play)
                wave->play();
            else
                wave->stop();
        }
    }
    // Mixes the tail after the last request, so the result is exactly `durationMs` long.
    renderTo(total);
    gs.Sound.stop();
    return samples;
}

void exportVideo(const Replay &replay, const ReplaySources &sources,
                 const std::vector<TimedSoundCall> &calls, GameState &played,
                 const VideoOptions &options)
{
    // After a death the clip may run one more second, so the final frame stays visible.
    const qint64 whole = replay.durationMs() + (replay.endedByDeath ? finalFrameMs : 0);
    // The clip is clamped into the match; a negative toMs means its end. With whole 30000 and
    // fromMs 35000, from becomes 30000, the duration 0, and the error is thrown.
    const qint64 from = std::clamp<qint64>(options.fromMs, 0, whole);
    const qint64 to = options.toMs < 0 ? whole : std::clamp<qint64>(options.toMs, from, whole);
    const qint64 duration = to - from;
    if (duration <= 0)
        throw Error(QStringLiteral("The clip from %1 s is beyond the match's end (%2 s)")
                        .arg(from / 1000.0)
                        .arg(whole / 1000.0));
    QTemporaryDir temporary;
    if (!temporary.isValid())
        throw Error(QStringLiteral("Cannot make a temporary folder for the video's sound"));
    const QString audio = temporary.filePath(QStringLiteral("sound.wav"));
    // The whole match's sound, so that a sound begun before the clip still sounds in it.
    std::vector<qint16> sound = mixMatchSound(played, calls, whole, options.sampleRate);
    const auto sampleAt = [&](qint64 ms) {
        return std::size_t(2 * samplesAt(ms, options.sampleRate));
    };
    // Keeps only the clip's samples, with indexes doubled for two channels and clamped to the
    // buffer: from 2000 ms at 48000 Hz starts at index 192000.
    sound = std::vector<qint16>(sound.begin() + qsizetype(std::min(sampleAt(from), sound.size())),
                                sound.begin() + qsizetype(std::min(sampleAt(to), sound.size())));
    writeWav(audio, sound, options.sampleRate);

    // The match again, from the start, this time drawn.
    GameState gs;
    ReplayMatch match(replay);
    MatchOutput output(gs, OutputOptions{});
    SimHost host(gs);
    host.screen = match.desktopPicture();
    // A setup failure reports the host's own message and details.
    if (!match.setUp(gs, host, sources))
        throw Error(host.failure + QLatin1Char('\n') + host.failureDetails);

    const QSize frame(gs.screenWidth, gs.screenHeight);
    // Without a size, the sides are rounded down to even numbers, at least 2, as yuv420p needs:
    // 1023 × 767 becomes 1022 × 766.
    const QSize video = options.size.isValid() ? options.size
                                               : QSize(std::max(2, frame.width() & ~1),
                                                       std::max(2, frame.height() & ~1));
    // Frames are rounded to the nearest whole frame, at least one: 2510 ms at 60 fps gives (150600
    // + 500) / 1000 = 151.
    const qint64 frames = std::max<qint64>(1, (duration * options.fps + 500) / 1000);
    Ffmpeg ffmpeg(frame, video, options.fps, audio, options.path);
    Progress progress(frames);

    // Frame k shows the match at `from` + k / fps seconds: the state after every tick up to then.
    const QImage &surface = gs.engine.surface();
    // Integer milliseconds: at 60 fps frame 1 is at from + 16 and frame 2 at from + 33.
    const auto frameTime = [&options, from](qint64 k) { return from + k * 1000 / options.fps; };
    qint64 next = 0;
    // Sends every frame due before `ms`, each a copy of the surface as it now stands. 32-bit
    // formats go as they are, others are converted first.
    const auto emitUntil = [&](qint64 ms) {
        for (; next < frames && frameTime(next) < ms; ++next) {
            if (surface.format() == QImage::Format_ARGB32_Premultiplied ||
                surface.format() == QImage::Format_ARGB32 ||
                surface.format() == QImage::Format_RGB32)
                ffmpeg.write(surface);
            else
                ffmpeg.write(surface.convertToFormat(QImage::Format_ARGB32_Premultiplied));
            progress.update(next + 1);
        }
    };
    // Setup drew the arena: it shows until the first tick, which covers the countdown.
    ReplayCursor cursor(replay);
    // The game time of the next tick: the next input's lag added to now, with a negative lag
    // counted as 0. After the last input it is the largest time, so every remaining frame becomes
    // due.
    const auto nextTime = [&cursor](qint64 now) {
        return cursor.atEnd() ? std::numeric_limits<qint64>::max()
                              : now + std::max(cursor.peek().lagCount, 0);
    };
    MatchSession session(gs, host);
    session.addObserver(&output);
    qint64 now = 0;
    // Frames due before the first tick show what setup drew.
    emitUntil(nextTime(now));
    // Before the clip nothing is drawn; its first frame is drawn whatever the tick did.
    int lastLag = 0;
    // A clip starting at 0 already has setup's drawing; a later clip needs a fresh drawing at its
    // start.
    bool drawnInClip = from == 0;
    while (!cursor.atEnd()) {
        const TickInput input = cursor.take();
        now += std::max(input.lagCount, 0);
        host.countTick(std::max(input.lagCount, 1));
        const StepResult result = session.advance(input, false);
        // The lag of the last tick that moved is what drawFrame receives, even for a catch-up
        // drawing after ticks that did not move.
        if (result.outcome == StepResult::Outcome::moved)
            lastLag = input.lagCount;
        // A frame is drawn only when one is due before the next tick; a tick that did not
        // move leaves the last frame, as on the screen (the end of a match draws its own).
        const qint64 until = nextTime(now);
        // A tick that did not move draws only when the clip has nothing drawn yet. Ticks that end
        // the match never draw here.
        if (next < frames && frameTime(next) < until &&
            result.outcome != StepResult::Outcome::ending &&
            (result.outcome == StepResult::Outcome::moved || !drawnInClip)) {
            session.drawFrame(lastLag);
            drawnInClip = true;
        }
        emitUntil(until);
        // Stops at the match's end or once every frame is sent; ticks after the clip are never
        // simulated.
        if (result.outcome == StepResult::Outcome::ending || next >= frames)
            break;
    }
    // Frames still due, such as the second after a death, repeat the last surface.
    emitUntil(std::numeric_limits<qint64>::max());
    progress.update(frames, true);
    ffmpeg.finish();
    std::fprintf(stderr, "zk3-sim: wrote %s: %lld frames at %d fps, %.2f s, %dx%d\n",
                 qPrintable(options.path), (long long)frames, options.fps, duration / 1000.0,
                 video.width(), video.height());
}
