// What a computer player's thinking costs beside the tick it thinks for: duels of two computer
// players on the default arenas (the files of the program folder, 1024 x 768, 16 ms ticks), the
// step and each player's thinking timed apart in the same run. Prints the figures at the end.
#include "game/rules/ai/autopilot.h"
#include "game/rules/gameloop.h"
#include "game/rules/gamestate.h"
#include "game/rules/matchsetup.h"
#include "game/rules/quiethost.h"
#include "game/rules/session.h"
#include "game/rules/settingsfile.h"

#include <QDir>
#include <QGuiApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start)
{
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// Weapons for each duel: every offered weapon appears, each side a different mix.
const std::array<std::array<QString, 3>, 2> arsenals[] = {
    {{{"Strela", "Štít", "Ozdravovanie"}, {"Gulomet", "Mina", "Pulz"}}},
    {{{"Sekera", "Duch", "Plamen"}, {"Slide", "Strela", "Štít"}}},
    {{{"Pulz", "Gulomet", "Štít"}, {"Plamen", "Ozdravovanie", "Mina"}}},
};

struct Figures
{
    double stepNs = 0, thinkNs = 0, worstThinkNs = 0, ticks = 0;
    std::vector<double> thinking; // ns of both players' thinking, per tick
};
Figures figures[4];

// A controller whose thinking is timed.
class Timed : public Controller
{
public:
    Timed(std::unique_ptr<Controller> inner, double &ns) : inner_(std::move(inner)), ns_(ns) {}
    void decide(const GameState &gs, TickInput &input, int player) override
    {
        const auto start = Clock::now();
        inner_->decide(gs, input, player);
        ns_ += since(start);
    }
    std::unique_ptr<Controller> clone() const override
    {
        return std::make_unique<Timed>(inner_->clone(), ns_);
    }

private:
    std::unique_ptr<Controller> inner_;
    double &ns_;
};

// Plays duels of two computer players of `strength` until each has run 120 s of game time or
// ended in a death, timing the step and the thinking of each tick.
void duels(benchmark::State &state)
{
    const int strength = int(state.range(0));
    Figures &f = figures[strength];
    f = Figures();
    unsigned seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        const auto &arsenal = arsenals[seed % 3];
        Settings s = firstRunSettings(QStringLiteral(ZK3_PROGRAM_DIR "/"));
        s.env = QStringLiteral(ZK3_PROGRAM_DIR "/") + (seed % 2 ? "zem.env" : "veza.env");
        for (int p = 0; p < 2; ++p) {
            s.players[p].weapons = arsenal[std::size_t(p)];
            s.players[p].computer = strength;
        }
        GameState gs;
        QuietHost host;
        gs.rng.seed(seed++);
        gs.pllist1.loadFromFile(s.players[0].image);
        gs.pllist2.loadFromFile(s.players[1].image);
        gs.WaveList1.loadFromFile(s.players[0].sound);
        gs.WaveList2.loadFromFile(s.players[1].sound);
        if (!setupMatch(gs, s, host))
            std::abort();
        // The computers' thinking is timed apart from the rest of the tick.
        double thinking = 0;
        MatchSession session(gs, host);
        for (int p = 0; p < 2; ++p)
            session.setController(p, std::make_unique<Timed>(
                                         computerController(gs, p, Strength(strength)), thinking));
        state.ResumeTiming();
        for (int ms = 0; ms < 120'000; ms += 16) {
            TickInput input;
            input.lagCount = 16;
            input.drawable = host.readyToDraw();
            const auto start = Clock::now();
            thinking = 0;
            const StepResult r = session.advance(std::move(input), false);
            const double think = thinking;
            f.stepNs += since(start) - think;
            f.thinkNs += think;
            f.worstThinkNs = std::max(f.worstThinkNs, think);
            f.thinking.push_back(think);
            ++f.ticks;
            if (r.outcome == StepResult::Outcome::ending)
                break;
        }
        state.PauseTiming();
        clearMatch(gs);
        state.ResumeTiming();
    }
    state.counters["step ns/tick"] = f.stepNs / f.ticks;
    state.counters["think ns/tick"] = f.thinkNs / f.ticks;
}

} // namespace

BENCHMARK(duels)->Name("Duel/easy")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(duels)->Name("Duel/medium")->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(duels)->Name("Duel/hard")->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(6);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The arenas name their collections by bare names, as the game finds them: from its folder.
    QDir::setCurrent(QStringLiteral(ZK3_PROGRAM_DIR));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const char *const names[] = {"", "Ľahký", "Stredný", "Ťažký"};
    for (int s = 1; s <= 3; ++s) {
        Figures &f = figures[s];
        if (f.ticks == 0)
            continue;
        std::sort(f.thinking.begin(), f.thinking.end());
        const auto percentile = [&f](double q) {
            return f.thinking[std::size_t(q * double(f.thinking.size() - 1))] / 1e3;
        };
        std::printf("%s proti %s: %.0f tikov; krok %.1f µs/tik; myslenie oboch hráčov %.1f µs/tik "
                    "(%.0f %% kroku), na hráča %.1f µs; medián %.1f µs, 99. percentil %.1f µs, "
                    "najviac %.1f µs\n",
                    names[s], names[s], f.ticks, f.stepNs / f.ticks / 1e3,
                    f.thinkNs / f.ticks / 1e3, 100.0 * f.thinkNs / f.stepNs,
                    f.thinkNs / f.ticks / 2e3, percentile(0.5), percentile(0.99),
                    f.worstThinkNs / 1e3);
    }
    return 0;
}
