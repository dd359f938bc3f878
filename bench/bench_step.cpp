// The step of a real duel without drawing: match setup with the default files of the program
// folder, then a scripted duel (both players moving, turning and firing every weapon) of which
// only step() is timed, with the engine's grid and with the all-pairs collision scan. Prints the
// median step and the ticks per second it allows.
#include "game/rules/gameloop.h"
#include "game/rules/gamestate.h"
#include "game/rules/matchsetup.h"
#include "game/rules/quiethost.h"
#include "game/rules/settingsfile.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

KeyStates keys(const char *letters)
{
    KeyStates states;
    for (const char *c = letters; *c; ++c)
        states.set(KeyState(std::string("UDLR123").find(*c)), true);
    return states;
}

// Sixteen-millisecond ticks of a duel: both players close in, turn, run and fire.
struct Phase
{
    const char *player1, *player2;
    int ticks;
};
const Phase duel[] = {
    {"U", "U", 30},    {"1", "1", 200},   {"3", "3", 5},     {"1L", "2R", 300}, {"2", "2", 100},
    {"U1", "U2", 200}, {"R3", "L1", 150}, {"12", "13", 400}, {"U", "D", 60},    {"123", "123", 300},
};

struct Match
{
    GameState gs;
    QuietHost host;
};

std::unique_ptr<Match> startMatch(CollisionSearch search)
{
    auto match = std::make_unique<Match>();
    GameState &gs = match->gs;
    gs.engine.setCollisionSearch(search);
    // The arena names its collections beside it, as the game finds them from its own folder.
    QDir::setCurrent(QStringLiteral(ZK3_PROGRAM_DIR));
    const Settings settings = firstRunSettings(QStringLiteral(ZK3_PROGRAM_DIR "/"));
    gs.pllist1.loadFromFile(settings.players[0].image);
    gs.pllist2.loadFromFile(settings.players[1].image);
    gs.WaveList1.loadFromFile(settings.players[0].sound);
    gs.WaveList2.loadFromFile(settings.players[1].sound);
    if (!setupMatch(gs, settings, match->host))
        return nullptr;
    return match;
}

std::map<std::string, double> medians;

void runDuel(benchmark::State &state, CollisionSearch search, const char *name)
{
    std::unique_ptr<Match> match = startMatch(search);
    if (!match) {
        state.SkipWithError("match setup failed: are the default files in the program folder?");
        return;
    }
    std::vector<double> times;
    double sprites = 0;
    size_t phase = 0;
    int tickOfPhase = 0;
    for (auto _ : state) {
        const Phase &now = duel[phase];
        TickInput input;
        input.lagCount = 16;
        input.keys = {keys(now.player1), keys(now.player2)};
        const auto start = std::chrono::steady_clock::now();
        const StepResult result = step(match->gs, input);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        sprites += match->gs.engine.spriteCount();
        if (++tickOfPhase == now.ticks) {
            tickOfPhase = 0;
            phase = (phase + 1) % std::size(duel);
        }
        if (result.outcome == StepResult::Outcome::ending) {
            // One of them won: the next match begins, untimed.
            state.PauseTiming();
            match.reset();
            match = startMatch(search);
            state.ResumeTiming();
            if (!match) {
                state.SkipWithError("match setup failed");
                return;
            }
        }
    }
    std::sort(times.begin(), times.end());
    const double median = times.empty() ? 0 : times[times.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["ticks_per_s"] = median > 0 ? 1000.0 / median : 0;
    state.counters["sprites"] = times.empty() ? 0 : sprites / double(times.size());
    medians[name] = median;
}

void BM_DuelStep(benchmark::State &state)
{
    runDuel(state, CollisionSearch::grid, "BM_DuelStep");
}

void BM_DuelStepAllPairs(benchmark::State &state)
{
    runDuel(state, CollisionSearch::allPairs, "BM_DuelStepAllPairs");
}

} // namespace

// A duel's worth of ticks each.
BENCHMARK(BM_DuelStep)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DuelStepAllPairs)->Iterations(20000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto &[name, median] : medians)
        std::printf("%-22s median %.4f ms per step, %.0f ticks per second\n", name.c_str(), median,
                    median > 0 ? 1000.0 / median : 0.0);
    const auto grid = medians.find("BM_DuelStep");
    const auto pairs = medians.find("BM_DuelStepAllPairs");
    if (grid != medians.end() && pairs != medians.end() && grid->second > 0)
        std::printf("all pairs / grid = %.2fx\n", pairs->second / grid->second);
    return 0;
}
