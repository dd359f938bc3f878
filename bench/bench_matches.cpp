// The memory of one process that plays match after match, as an evening in one window does: the
// resident size after 100 and after 1000 matches of the default arena, the same setup, ticks
// and end as the game's, with two players who never press a key and with two computer players
// ("Ťažký"), each match 2 s of game time or less, with the final frame drawn. The two sizes
// should differ by far less than 2 MB: what a match allocates goes with it.
#include "game/rules/ai/autopilot.h"
#include "game/rules/gameloop.h"
#include "game/rules/gamestate.h"
#include "game/rules/matchsetup.h"
#include "game/rules/quiethost.h"
#include "game/rules/session.h"
#include "game/rules/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(::sysconf(_SC_PAGESIZE)) / 1048576.0
                             : 0;
}

void matches(benchmark::State &state)
{
    const int strength = int(state.range(0));
    Settings s = firstRunSettings(QStringLiteral(ZK3_PROGRAM_DIR "/"));
    s.options.bul = true; // the five bullet-time pictures come and go with every match too
    for (PlayerSettings &p : s.players)
        p.computer = strength;
    GameState gs;
    QuietHost host;
    gs.pllist1.loadFromFile(s.players[0].image);
    gs.pllist2.loadFromFile(s.players[1].image);
    gs.WaveList1.loadFromFile(s.players[0].sound);
    gs.WaveList2.loadFromFile(s.players[1].sound);
    double after100 = 0, after1000 = 0;
    for (auto _ : state) {
        for (int match = 1; match <= 1000; ++match) {
            gs.rng.seed(unsigned(match));
            if (!setupMatch(gs, s, host))
                std::abort();
            MatchSession session(gs, host);
            session.letComputersPlay(s);
            bool over = false;
            for (int ms = 0; ms < 2000 && !over; ms += 16) {
                TickInput input;
                input.lagCount = 16;
                input.drawable = host.readyToDraw();
                over =
                    session.advance(std::move(input), false).outcome == StepResult::Outcome::ending;
            }
            if (!over)
                session.end();
            if (match == 100)
                after100 = residentMegabytes();
        }
        after1000 = residentMegabytes();
    }
    state.counters["MB after 100"] = after100;
    state.counters["MB after 1000"] = after1000;
    state.counters["MB growth"] = after1000 - after100;
}

} // namespace

BENCHMARK(matches)->Name("Memory/idle")->Arg(0)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(matches)->Name("Memory/hard")->Arg(3)->Unit(benchmark::kSecond)->Iterations(1);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The arenas name their collections by bare names, as the game finds them: from its folder.
    QDir::setCurrent(QStringLiteral(ZK3_PROGRAM_DIR));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
