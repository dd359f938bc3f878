// Replays of a one-minute duel on the default arena (1920 x 1080, the default files of the
// program folder): playing the replay without drawing against real time, the step with and
// without the recorder in the same run, and the size of the replay file. Prints the figures
// at the end.
#include "bench/quiethost.h"
#include "game/rules/gamestate.h"
#include "game/rules/matchsetup.h"
#include "game/rules/replay/playback.h"
#include "game/rules/replay/recorder.h"
#include "game/rules/settingsfile.h"

#include <QDir>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// One minute of a lively duel: the countdown, then 16 and 17 ms ticks of both players
// flying, turning and firing their three weapons now and then.
std::vector<TickInput> duelInput()
{
    std::vector<TickInput> ticks;
    for (int i = 0, ms = 0; ms < 60'000; ++i) {
        TickInput t;
        t.lagCount = i == 0 ? 3200 : 16 + (i % 3 == 0);
        ms += t.lagCount;
        t.keys[0].set(KeyState::Up, i % 90 < 50);
        t.keys[0].set(KeyState::Left, i % 140 < 12);
        t.keys[0].set(KeyState::Button1, i % 45 < 3);
        t.keys[0].set(KeyState::Button2, i % 400 == 7);
        t.keys[1].set(KeyState::Up, i % 70 < 30);
        t.keys[1].set(KeyState::Right, i % 110 < 15);
        t.keys[1].set(KeyState::Button2, i % 33 < 2);
        t.keys[1].set(KeyState::Button3, i % 600 == 300);
        ticks.push_back(t);
    }
    return ticks;
}

Settings duelSettings()
{
    Settings s = firstRunSettings(QStringLiteral(ZK3_PROGRAM_DIR "/"));
    s.players[0].weapons = {"Strela", "Plamen", "Štít"};
    s.players[1].weapons = {"Pulz", "Strela", "Mina"};
    return s;
}

void setUp(GameState &gs, const Settings &s, MatchHost &host)
{
    gs.screenWidth = 1920;
    gs.screenHeight = 1080;
    gs.pllist1.loadFromFile(s.players[0].image);
    gs.pllist2.loadFromFile(s.players[1].image);
    gs.WaveList1.loadFromFile(s.players[0].sound);
    gs.WaveList2.loadFromFile(s.players[1].sound);
    if (!setupMatch(gs, s, host))
        std::abort();
}

// The duel recorded once; every benchmark plays it.
const Replay &duelReplay()
{
    static const Replay replay = [] {
        const Settings s = duelSettings();
        GameState gs;
        QuietHost host;
        ReplayRecorder recorder;
        recorder.begin(gs, s, 12345);
        setUp(gs, s, host);
        recorder.started(gs);
        for (const TickInput &t : duelInput()) {
            const StepResult r = step(gs, t);
            recorder.stepped(t, gs);
            if (r.outcome == StepResult::Outcome::ending)
                break;
        }
        return recorder.finish(gs);
    }();
    return replay;
}

double replayTicksPerSecond = 0, realTimeFactor = 0, stepNs = 0, recordNs = 0, recorderNs = 0;

void BM_ReplayWithoutDrawing(benchmark::State &state)
{
    const Replay &replay = duelReplay();
    const ReplaySources sources = locateReplayFiles(replay);
    qint64 ticks = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GameState gs;
        QuietHost host;
        ReplayMatch match(replay);
        if (!match.setUp(gs, host, sources))
            std::abort();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        ReplayCursor cursor(replay);
        while (!cursor.atEnd()) {
            const StepResult r = step(gs, cursor.take());
            if (match.check(gs, cursor.tickNumber()))
                state.SkipWithError("the replay diverged");
            if (r.outcome == StepResult::Outcome::ending)
                break;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ticks += cursor.tickNumber();
        state.PauseTiming();
        clearMatch(gs);
        state.ResumeTiming();
    }
    replayTicksPerSecond = double(ticks) / seconds;
    realTimeFactor = double(replay.durationMs()) / 1000.0 * double(state.iterations()) / seconds;
    state.counters["ticks/s"] = replayTicksPerSecond;
    state.counters["x real time"] = realTimeFactor;
}

// The step alone, or the step and the recorder, over the same duel.
void stepDuel(benchmark::State &state, bool recording)
{
    const Replay &replay = duelReplay();
    const Settings s = duelSettings();
    qint64 ticks = 0;
    double seconds = 0, recorderSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GameState gs;
        QuietHost host;
        ReplayRecorder recorder;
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

BENCHMARK(BM_ReplayWithoutDrawing)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Step)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StepAndRecord)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The arena names its collections by bare names, as the game finds them: from its folder.
    QDir::setCurrent(QStringLiteral(ZK3_PROGRAM_DIR));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const Replay &replay = duelReplay();
    std::printf("duel: %zu ticks, %.1f s of play, ended by a death: %s\n", replay.ticks.size(),
                double(replay.durationMs()) / 1000.0, replay.endedByDeath ? "yes" : "no");
    std::printf("replay file: %lld bytes\n", (long long)encodeReplay(replay).size());
    std::printf("replay without drawing: %.0f ticks/s, %.0f x real time\n", replayTicksPerSecond,
                realTimeFactor);
    if (stepNs > 0 && recordNs > 0)
        std::printf("step %.0f ns/tick; with the recorder %.0f ns/tick, of which the recorder "
                    "itself %.0f ns (every 60th tick hashes the state): %.2f %% of a step, "
                    "%.4f %% of a 16 ms tick\n",
                    stepNs, recordNs, recorderNs, recorderNs / stepNs * 100.0,
                    recorderNs / 16e6 * 100.0);
    return 0;
}
