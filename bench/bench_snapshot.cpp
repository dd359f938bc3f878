// Snapshots of a duel holding about a thousand sprites (the default arena, both players, their
// marks and shots): taking one, restoring one, and one step of the same duel in the same run, so
// that the ratio to a step says what a rollback of several ticks costs. Reports the bytes a
// snapshot holds.
#include "game/rules/gameloop.h"
#include "game/rules/gamestate.h"
#include "game/rules/matchsetup.h"
#include "game/rules/quiethost.h"
#include "game/rules/settingsfile.h"
#include "game/rules/snapshot.h"
#include "game/rules/sprites/tbod.h"

#include <QDir>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>

namespace {

struct Duel
{
    GameState gs;
    QuietHost host;
    std::unique_ptr<MatchSnapshot> saved;
};

KeyStates keysOf(const char *letters)
{
    KeyStates k;
    for (const char *c = letters; *c; ++c)
        k.set(KeyState(std::string("UDLR123").find(*c)), true);
    return k;
}

TickInput tickOf(int i)
{
    TickInput input;
    input.lagCount = 16;
    input.keys = {keysOf(i % 40 < 20 ? "U1" : "L2"), keysOf(i % 30 < 15 ? "U1" : "R3")};
    return input;
}

// The duel after a second of fire, with marks strewn over the arena up to `sprites`.
std::unique_ptr<Duel> duel(int sprites)
{
    auto d = std::make_unique<Duel>();
    GameState &gs = d->gs;
    gs.screenWidth = 1920;
    gs.screenHeight = 1080;
    Settings s = firstRunSettings(QStringLiteral(ZK3_PROGRAM_DIR "/"));
    s.players[0].weapons = {"Gulomet", "Plamen", "Duch"};
    s.players[1].weapons = {"Gulomet", "Sekera", "Mina"};
    s.options.fly = s.options.krv = s.options.cur = true;
    gs.pllist1.loadFromFile(s.players[0].image);
    gs.pllist2.loadFromFile(s.players[1].image);
    gs.WaveList1.loadFromFile(s.players[0].sound);
    gs.WaveList2.loadFromFile(s.players[1].sound);
    if (!setupMatch(gs, s, d->host))
        return nullptr;
    for (int i = 0; i < 60; ++i)
        step(gs, tickOf(i));
    const ImagePtr picture = gs.pllist1.entry(0);
    for (int i = 0; gs.engine.spriteCount() < sprites; ++i) {
        Tbod *mark = makeMark(gs, picture, 1'000'000, 0);
        mark->setPosition(gs.Random(1900), gs.Random(1060));
        mark->spinRate = i % 3;
    }
    return d;
}

std::unique_ptr<Duel> ready(benchmark::State &state)
{
    QDir::setCurrent(QStringLiteral(ZK3_PROGRAM_DIR));
    auto d = duel(1000);
    if (!d)
        state.SkipWithError("match setup failed: are the default files in the program folder?");
    return d;
}

void take(benchmark::State &state)
{
    auto d = ready(state);
    if (!d)
        return;
    const size_t before = mallinfo2().uordblks;
    auto kept = std::make_unique<MatchSnapshot>(snapshot(d->gs));
    state.counters["bytes"] = double(mallinfo2().uordblks - before);
    state.counters["sprites"] = d->gs.engine.spriteCount();
    kept.reset();
    for (auto _ : state)
        benchmark::DoNotOptimize(snapshot(d->gs));
}

void restoring(benchmark::State &state)
{
    auto d = ready(state);
    if (!d)
        return;
    const MatchSnapshot kept = snapshot(d->gs);
    for (auto _ : state)
        restore(d->gs, kept);
}

void stepping(benchmark::State &state)
{
    auto d = ready(state);
    if (!d)
        return;
    const MatchSnapshot kept = snapshot(d->gs);
    int i = 60;
    for (auto _ : state) {
        step(d->gs, tickOf(i++));
        if (i % 8 == 0) { // the same stretch of the duel over and over
            state.PauseTiming();
            restore(d->gs, kept);
            state.ResumeTiming();
        }
    }
}

} // namespace

BENCHMARK(take)->Name("Snapshot/take")->Unit(benchmark::kMicrosecond);
BENCHMARK(restoring)->Name("Snapshot/restore")->Unit(benchmark::kMicrosecond);
BENCHMARK(stepping)->Name("Snapshot/step")->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
