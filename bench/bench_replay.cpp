// Replays of a one-minute duel on the default arena (1920 x 1080, the default files of the
// program folder): playing the replay without drawing against real time, the step with and
// without the recorder in the same run, and the size of the replay file; and the viewer's
// jumps in a five-minute replay. Prints the figures at the end.
#include "game/rules/gamestate.h"
#include "game/rules/matchsetup.h"
#include "game/rules/quiethost.h"
#include "game/rules/replay/playback.h"
#include "game/rules/replay/recorder.h"
#include "game/rules/replay/timeline.h"
#include "game/rules/session.h"
#include "game/rules/settingsfile.h"

#include <QDir>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <random>

namespace {

// One minute of a lively duel: the countdown, then 16 and 17 ms ticks of both players
// flying, turning and firing their three weapons now and then (`firing` off: only flying).
std::vector<TickInput> duelInput(int lengthMs = 60'000, bool firing = true)
{
    // Ticks are built until their lag adds up to at least lengthMs, so the last one can overshoot
    // it; the first tick's 3200 ms is the countdown.
    std::vector<TickInput> ticks;
    for (int i = 0, ms = 0; ms < lengthMs; ++i) {
        TickInput t;
        // After the first tick every third tick lasts 17 ms and the others 16: ticks 1, 2 and 3
        // take 16, 16 and 17 ms, 49 ms for each three.
        t.lagCount = i == 0 ? 3200 : 16 + (i % 3 == 0);
        ms += t.lagCount;
        // Each key is held for a fixed share of a fixed period of ticks: player one flies up 50 of
        // every 90 ticks and turns left 12 of every 140, player two flies up 30 of every 70; the
        // rarest presses come once per 400 or 600 ticks.
        t.keys[0].set(KeyState::Up, i % 90 < 50);
        t.keys[0].set(KeyState::Left, i % 140 < 12);
        t.keys[0].set(KeyState::Button1, i % 45 < 3);
        t.keys[0].set(KeyState::Button2, i % 400 == 7);
        t.keys[1].set(KeyState::Up, i % 70 < 30);
        t.keys[1].set(KeyState::Right, i % 110 < 15);
        t.keys[1].set(KeyState::Button2, i % 33 < 2);
        t.keys[1].set(KeyState::Button3, i % 600 == 300);
        // The buttons are cleared after the pattern is set, so a duel without firing flies exactly
        // as the firing one does.
        if (!firing)
            for (KeyStates &k : t.keys)
                for (KeyState b : {KeyState::Button1, KeyState::Button2, KeyState::Button3})
                    k.set(b, false);
        ticks.push_back(t);
    }
    return ticks;
}

Settings duelSettings()
{
    // Starts from the settings a first run gets from the program folder and changes only the two
    // players' weapon lists.
    Settings s = firstRunSettings(QStringLiteral(ZK3_PROGRAM_DIR "/"));
    s.players[0].weapons = {"Strela", "Plamen", "Štít"};
    s.players[1].weapons = {"Pulz", "Strela", "Mina"};
    return s;
}

void setUp(GameState &gs, const Settings &s, MatchHost &host)
{
    // Only the screen size and each player's pictures and sounds are set before setupMatch; a
    // failed setup aborts, as no benchmark or printed figure can go on without a match.
    gs.screenWidth = 1920;
    gs.screenHeight = 1080;
    gs.pllist1.loadFromFile(s.players[0].image);
    gs.pllist2.loadFromFile(s.players[1].image);
    gs.WaveList1.loadFromFile(s.players[0].sound);
    gs.WaveList2.loadFromFile(s.players[1].sound);
    if (!setupMatch(gs, s, host))
        std::abort();
}

Replay record(const std::vector<TickInput> &input)
{
    const Settings s = duelSettings();
    GameState gs;
    QuietHost host;
    ReplayRecorder recorder;
    // The recorder begins before the match is set up, with seed 12345, and is told of the start
    // after it.
    recorder.begin(gs, s, 12345);
    setUp(gs, s, host);
    recorder.started(gs);
    MatchSession session(gs, host);
    session.addObserver(&recorder);
    std::optional<Replay> replay;
    // Finishes the replay on the very tick whose step ends the match, while gs still holds that
    // tick's state.
    StepWatcher finisher([&](const TickInput &, const StepResult &r, const GameState &) {
        if (r.outcome == StepResult::Outcome::ending)
            replay = recorder.finish(gs);
    });
    session.addObserver(&finisher);
    // The input is cut off at the ending tick; if it runs out with no ending, the replay is
    // finished after the last tick instead.
    for (const TickInput &t : input)
        if (session.advance(t, false).outcome == StepResult::Outcome::ending)
            break;
    return replay ? *replay : recorder.finish(gs);
}

// The duel recorded once; every benchmark plays it.
const Replay &duelReplay()
{
    // A function-local static: recorded on the first call only, which may be main's call after the
    // benchmarks if none of them ran.
    static const Replay replay = record(duelInput());
    return replay;
}

// Five minutes of flying without a shot, for the viewer's jumps.
const Replay &longReplay()
{
    // The same key patterns over 300 s, with every button cleared.
    static const Replay replay = record(duelInput(300'000, false));
    return replay;
}

// A replay's match set up as the viewer sets it up, with its timeline.
struct Viewed
{
    explicit Viewed(const Replay &replay) : match(replay)
    {
        // The session is built only after match.setUp has prepared gs, and the timeline needs both
        // the match and that session.
        if (!match.setUp(gs, host, locateReplayFiles(replay)))
            std::abort();
        session = std::make_unique<MatchSession>(gs, host);
        timeline = std::make_unique<ReplayTimeline>(replay, match, *session);
    }
    ~Viewed()
    {
        // The explicit resets matter: the destructor's body runs before the members are destroyed,
        // so without them clearMatch would clear gs while the timeline and session built on it
        // still exist.
        timeline.reset();
        session.reset();
        clearMatch(gs);
    }
    GameState gs;
    QuietHost host;
    ReplayMatch match;
    std::unique_ptr<MatchSession> session;
    std::unique_ptr<ReplayTimeline> timeline;
};

// Mean timed jump in milliseconds, indexed by BM_Seek's kind and printed by main; a kind that did
// not run stays 0.
double seekMs[4] = {};

// A jump of the viewer: from a random moment of the five-minute replay, 5 s back (0), 5 s on
// into ticks already played (1), 5 s on into ticks never played (2), anywhere (3).
void BM_Seek(benchmark::State &state)
{
    const int kind = int(state.range(0));
    const Replay &replay = longReplay();
    const qint64 length = replay.durationMs();
    // A fixed seed gives every run the same sequence of jumps.
    std::mt19937 pick(5);
    std::unique_ptr<Viewed> played;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The start lies at least 6 s from either end, so a 5 s jump back or on stays inside the
        // replay; the replay must last more than 12 s. For a 300,000 ms replay, from falls in 6000
        // to 293,999.
        const qint64 from = 6000 + qint64(pick() % unsigned(length - 12000));
        // Kind 2 builds a fresh viewer each iteration and plays it only up to the start, so the 5
        // s after it are unplayed; the other kinds build one viewer once and play it through, so
        // their jumps land in played ticks.
        if (kind == 2 || !played) {
            played = std::make_unique<Viewed>(replay);
            // Played to the start (never beyond it), or all through once.
            while (!played->timeline->atEnd() &&
                   (kind == 2 ? played->timeline->position() < from : true) &&
                   played->timeline->playTick(false).outcome != StepResult::Outcome::ending) {
            }
        }
        // The move to the start is untimed; only the jump from there is measured.
        played->timeline->seek(from);
        const qint64 to = kind == 0   ? from - 5000
                          : kind == 3 ? qint64(pick() % unsigned(length))
                                      : from + 5000;
        state.ResumeTiming();
        // Timed with its own clock as well as the library's, to feed seekMs.
        const auto start = std::chrono::steady_clock::now();
        played->timeline->seek(to);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(played->timeline->position());
    }
    // Example: 40 jumps totalling 0.2 s give 5 ms.
    seekMs[kind] = seconds * 1000.0 / double(state.iterations());
    state.counters["ms"] = seekMs[kind];
}

// Figures the benchmarks leave for main; each stays 0 if its benchmark was filtered out.
double replayTicksPerSecond = 0, realTimeFactor = 0, stepNs = 0, recordNs = 0, recorderNs = 0;

void BM_ReplayWithoutDrawing(benchmark::State &state)
{
    const Replay &replay = duelReplay();
    // Located once, since every iteration plays the same replay.
    const ReplaySources sources = locateReplayFiles(replay);
    qint64 ticks = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GameState gs;
        QuietHost host;
        // A fresh state and match each iteration, set up untimed, so each pass plays the replay
        // from its start.
        ReplayMatch match(replay);
        if (!match.setUp(gs, host, sources))
            std::abort();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        ReplayCursor cursor(replay);
        while (!cursor.atEnd()) {
            const StepResult r = step(gs, cursor.take());
            // Every tick is checked against the replay, and a mismatch marks the benchmark as
            // failed; the check's cost is part of the timed play.
            if (match.check(gs, cursor.tickNumber()))
                state.SkipWithError("the replay diverged");
            if (r.outcome == StepResult::Outcome::ending)
                break;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ticks += cursor.tickNumber();
        // Clearing the match is paused out like its setup.
        state.PauseTiming();
        clearMatch(gs);
        state.ResumeTiming();
    }
    replayTicksPerSecond = double(ticks) / seconds;
    // Seconds of play per second of computing: a 60 s replay played 100 times in 2 s is 3000 times
    // real time.
    realTimeFactor = double(replay.durationMs()) / 1000.0 * double(state.iterations()) / seconds;
    state.counters["ticks/s"] = replayTicksPerSecond;
    state.counters["x real time"] = realTimeFactor;
}

// The step alone, or the step and the recorder, over the same duel.
void stepDuel(benchmark::State &state, bool recording)
{
    // Uses the recorded duel's input and seed but sets the match up directly with setUp, with no
    // replay match and no checking.
    const Replay &replay = duelReplay();
    const Settings s = duelSettings();
    qint64 ticks = 0;
    double seconds = 0, recorderSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GameState gs;
        QuietHost host;
        ReplayRecorder recorder;
        // Without recording, the state's generator is seeded directly with the replay's seed,
        // which the recording branch hands to begin.
        if (recording)
            recorder.begin(gs, s, replay.seed);
        else
            gs.rng.seed(replay.seed);
        setUp(gs, s, host);
        recorder.started(gs);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        ReplayCursor cursor(replay);
        while (!cursor.atEnd()) {
            const TickInput input = cursor.take();
            const StepResult r = step(gs, input);
            if (recording) {
                // Only recorder.stepped is timed separately; finish is counted in the total but
                // not in recorderSeconds.
                const auto before = std::chrono::steady_clock::now();
                recorder.stepped(input, gs);
                recorderSeconds +=
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - before)
                        .count();
            }
            if (r.outcome == StepResult::Outcome::ending)
                break;
        }
        if (recording)
            benchmark::DoNotOptimize(recorder.finish(gs));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ticks += cursor.tickNumber();
        state.PauseTiming();
        clearMatch(gs);
        state.ResumeTiming();
    }
    (recording ? recordNs : stepNs) = seconds * 1e9 / double(ticks);
    state.counters["ns/tick"] = seconds * 1e9 / double(ticks);
    if (recording) {
        recorderNs = recorderSeconds * 1e9 / double(ticks);
        state.counters["recorder ns/tick"] = recorderNs;
    }
}

void BM_Step(benchmark::State &state)
{
    stepDuel(state, false);
}
void BM_StepAndRecord(benchmark::State &state)
{
    stepDuel(state, true);
}

} // namespace

// Each of these three runs for at least 2 s.
BENCHMARK(BM_ReplayWithoutDrawing)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Step)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StepAndRecord)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// Jumps run a fixed number of times; the unplayed kind only 10, as each of its iterations rebuilds
// a viewer and plays it up to the start.
BENCHMARK(BM_Seek)->Name("Seek/back5s")->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_Seek)->Name("Seek/on5s")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_Seek)
    ->Name("Seek/on5sUnplayed")
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_Seek)->Name("Seek/anywhere")->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(40);

int main(int argc, char **argv)
{
    // An offscreen platform unless one is chosen, so the benchmark needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The arena names its collections by bare names, as the game finds them: from its folder.
    QDir::setCurrent(QStringLiteral(ZK3_PROGRAM_DIR));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Records the duel here if no benchmark has done so yet.
    const Replay &replay = duelReplay();
    std::printf("duel: %zu ticks, %.1f s of play, ended by a death: %s\n", replay.ticks.size(),
                double(replay.durationMs()) / 1000.0, replay.endedByDeath ? "yes" : "no");
    // The size of the encoded replay, as its file would hold it.
    std::printf("replay file: %lld bytes\n", (long long)encodeReplay(replay).size());
    const Replay &five = longReplay();
    std::printf("five-minute replay: %.1f s, %zu ticks; jumps: 5 s back %.2f ms, 5 s on %.2f ms, "
                "5 s on into unplayed ticks %.2f ms, anywhere %.2f ms\n",
                double(five.durationMs()) / 1000.0, five.ticks.size(), seekMs[0], seekMs[1],
                seekMs[2], seekMs[3]);
    std::printf("replay without drawing: %.0f ticks/s, %.0f x real time\n", replayTicksPerSecond,
                realTimeFactor);
    // Printed only when both step benchmarks ran. A tick is taken here as 16e6 ns: a recorder cost
    // of 200 ns is 0.00125 % of it.
    if (stepNs > 0 && recordNs > 0)
        std::printf("step %.0f ns/tick; with the recorder %.0f ns/tick, of which the recorder "
                    "itself %.0f ns (every 60th tick hashes the state): %.2f %% of a step, "
                    "%.4f %% of a 16 ms tick\n",
                    stepNs, recordNs, recorderNs, recorderNs / stepNs * 100.0,
                    recorderNs / 16e6 * 100.0);
    return 0;
}
