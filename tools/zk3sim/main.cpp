// zk3-sim: runs a match with no window, with the game's own setup, loop and sprites, from a
// script of ticks or from a recorded replay, and writes what happened as a CSV trace, pictures
// or a video; or plays seeded tournaments of computer players.
#include "game/rules/gamestate.h"
#include "game/rules/matchsetup.h"
#include "game/rules/replay/recorder.h"
#include "game/rules/replay/statehash.h"
#include "game/rules/session.h"
#include "game/rules/settingsfile.h"
#include "platform/core/error.h"
#include "platform/core/ini.h"
#include "platform/core/paths.h"
#include "tools/zk3sim/replaymode.h"
#include "tools/zk3sim/simargs.h"
#include "tools/zk3sim/simhost.h"
#include "tools/zk3sim/simrun.h"
#include "tools/zk3sim/simscript.h"
#include "tools/zk3sim/tournament.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>
#include <optional>
#include <random>

namespace {

// Where the default files lie: beside the program, or installed in the data folder.
QString defaultFiles;

// The settings of a run: as the game at its first start, without a settings file the default
// files beside it (or, with no --settings at all, the program's default files) are used, with
// the first-run weapons, skills and options.
Settings loadSettings(const Arguments &a)
{
    Settings settings;
    if (a.settings.isEmpty()) {
        settings = firstRunSettings(defaultFiles);
    } else {
        const QFileInfo settingsFile(a.settings);
        settings = settingsFile.exists()
                       ? readSettings(IniFile(a.settings))
                       : firstRunSettings(settingsFile.absolutePath() + QLatin1Char('/'));
    }
    if (!a.env.isEmpty())
        settings.env = a.env;
    return settings;
}

int runTournament(const Arguments &a)
{
    TournamentOptions o;
    o.a = a.contenders[0];
    o.b = a.contenders[1];
    o.matches = a.tournament;
    o.seed = a.seed;
    o.limitMs = a.limitSeconds * 1000;
    o.lag = a.lag;
    o.randomWeapons = a.randomWeapons;
    o.each = a.each;
    o.width = a.width;
    o.height = a.height;
    const Settings settings = loadSettings(a);
    QTextStream out(stdout);
    const TournamentResult r = playTournament(settings, o, out);
    printTournament(out, QFileInfo(settings.env).fileName(), o, r);
    return simexit::ok;
}

// A script's ticks one after another, each with the wheel steps before it. A copy goes on from
// where the original stands.
class ScriptTicks
{
public:
    explicit ScriptTicks(const std::vector<ScriptLine> &script) : script_(&script) {}
    std::optional<TickInput> next()
    {
        while (line_ < script_->size()) {
            const ScriptLine &line = (*script_)[line_];
            if (repeat_ >= line.repeat) {
                ++line_;
                repeat_ = 0;
                continue;
            }
            ++repeat_;
            if (line.kind == ScriptLine::Kind::wheel) {
                wheel_.push_back(std::int8_t(line.wheel));
                continue;
            }
            TickInput input;
            input.lagCount = line.lag;
            input.keys = {keyStates(line.keys1), keyStates(line.keys2)};
            input.wheel.swap(wheel_);
            return input;
        }
        return std::nullopt;
    }

private:
    const std::vector<ScriptLine> *script_;
    std::size_t line_ = 0;
    long long repeat_ = 0;
    std::vector<std::int8_t> wheel_;
};

// --sync-test before tick `tickNumber` (whose input is `input`, the script's next after
// `ahead`): a snapshot, `k` ticks, the snapshot restored and the same ticks again must give the
// same state hashes; the snapshot is then restored for the tick itself. False (and said on
// standard error) when they differ.
bool syncTickAgain(MatchSession &session, const ScriptTicks &ahead, long long tickNumber, int k,
                   bool drawable, const TickInput &input)
{
    const SessionSnapshot saved = session.snapshot();
    const auto run = [&] {
        std::vector<std::uint64_t> hashes;
        ScriptTicks rest = ahead;
        std::optional<TickInput> next = input;
        for (int i = 0; i < k && next; ++i, next = rest.next()) {
            next->drawable = drawable;
            const StepResult r = session.rerun(std::move(*next));
            hashes.push_back(matchStateHash(session.state()));
            if (r.outcome == StepResult::Outcome::ending)
                break;
        }
        return hashes;
    };
    const std::vector<std::uint64_t> first = run();
    session.restore(saved);
    const std::vector<std::uint64_t> second = run();
    session.restore(saved);
    if (first == second)
        return true;
    std::size_t at = 0;
    while (at < std::min(first.size(), second.size()) && first[at] == second[at])
        ++at;
    std::fprintf(stderr,
                 "zk3-sim: tick %lld run again from the snapshot before tick %lld (k = %d) took "
                 "another course\n",
                 tickNumber + (long long)at, tickNumber, k);
    return false;
}

int runScript(const Arguments &a, const std::vector<ScriptLine> &script)
{
    Settings settings = loadSettings(a);
    for (int p = 0; p < 2; ++p)
        if (a.computer[std::size_t(p)] != 0)
            settings.players[std::size_t(p)].computer = a.computer[std::size_t(p)];

    GameState gs;
    gs.screenWidth = a.width;
    gs.screenHeight = a.height;
    gs.rng.seed(a.seed);
    // What the settings window loads at start-up.
    gs.pllist1.loadFromFile(settings.players[0].image);
    gs.pllist2.loadFromFile(settings.players[1].image);
    gs.WaveList1.loadFromFile(settings.players[0].sound);
    gs.WaveList2.loadFromFile(settings.players[1].sound);

    MatchOutput output(gs, a.output);
    ReplayRecorder recorder;
    if (!a.record.isEmpty())
        recorder.begin(gs, settings, a.seed);
    SimHost host(gs);
    if (!setupMatch(gs, settings, host)) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(host.failure), qPrintable(host.failureDetails));
        return simexit::setupFailed;
    }
    recorder.started(gs);

    // The computer's keys replace the script's for a player it plays; the recorder keeps them.
    MatchSession session(gs, host);
    session.letComputersPlay(settings);
    std::optional<Replay> replay;
    session.addObserver(&recorder);
    // The last hash is of the state the match ended in, before the end clears it.
    StepWatcher finisher([&](const TickInput &, const StepResult &stepped, const GameState &) {
        if (stepped.outcome == StepResult::Outcome::ending && recorder.isRecording())
            replay = recorder.finish(gs);
    });
    session.addObserver(&finisher);
    session.addObserver(&output);

    long long tickNumber = 0, failedTicks = 0;
    QString firstFailure;
    std::mt19937 pickRunLength(a.seed);
    ScriptTicks ticks(script);
    while (std::optional<TickInput> input = ticks.next()) {
        ++tickNumber;
        input->drawable = host.readyToDraw();
        if (a.syncTest && !syncTickAgain(session, ticks, tickNumber, int(pickRunLength() % 8) + 1,
                                         input->drawable, *input))
            return simexit::diverged;
        host.countTick(std::max(input->lagCount, 1));
        const StepResult result = session.advance(std::move(*input), output.drawing());
        if (result.outcome == StepResult::Outcome::failed && failedTicks++ == 0)
            firstFailure = QStringLiteral("tick %1: %2").arg(tickNumber).arg(result.error);
        if (result.outcome == StepResult::Outcome::ending)
            break;
    }
    output.finish();
    // A failing tick ends only itself, as in the game, whose counter panel shows it; here it is
    // told on standard error, while the exit stays that of a match that ran.
    if (failedTicks > 0)
        std::fprintf(stderr, "zk3-sim: %lld ticks failed, the first at %s\n", failedTicks,
                     qPrintable(firstFailure));
    if (!a.record.isEmpty()) {
        // Written beside and renamed into place: a run killed while writing leaves the previous
        // recording whole.
        QSaveFile file(a.record);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(encodeReplay(replay ? *replay : recorder.finish(gs))) < 0 || !file.commit())
            throw Error(QStringLiteral("Cannot write '%1'").arg(a.record));
    }
    return simexit::ok;
}

// Standard error carries the runner's own messages only: Qt's notes about the headless
// platform (no runtime folder, no fonts configured) would bury them.
void quietQt(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(quietQt);
    // No window: the offscreen platform gives fonts and painting without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const Arguments arguments = parseArguments(QCoreApplication::arguments());
    defaultFiles = setUpProgramFolders().defaults;
    try {
        if (arguments.tournament > 0)
            return runTournament(arguments);
        if (!arguments.replay.isEmpty())
            return runReplay(arguments);
        std::vector<ScriptLine> script;
        try {
            script = readScript(arguments.script);
        } catch (const Error &e) {
            std::fprintf(stderr, "zk3-sim: %s\n", qPrintable(e.text()));
            return simexit::badInput;
        }
        return runScript(arguments, script);
    } catch (const Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return simexit::setupFailed;
}
