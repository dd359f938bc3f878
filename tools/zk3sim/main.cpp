// zk3-sim: runs a match with no window, with the game's own setup, loop and sprites, from a
// script of ticks or from a recorded replay, and writes what happened as a CSV trace, pictures
// or a video; or plays seeded tournaments of computer players.
#include "game/rules/ai/autopilot.h"
#include "game/rules/gamestate.h"
#include "game/rules/matchsetup.h"
#include "game/rules/replay/recorder.h"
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

    bool over = false;
    long long ticks = 0, failedTicks = 0;
    QString firstFailure;
    std::optional<Replay> replay;
    std::vector<std::int8_t> wheel;
    for (const ScriptLine &line : script) {
        for (long long r = 0; r < line.repeat && !over; ++r) {
            if (line.kind == ScriptLine::Kind::wheel) {
                wheel.push_back(std::int8_t(line.wheel));
                continue;
            }
            TickInput input;
            input.lagCount = line.lag;
            input.keys = {keyStates(line.keys1), keyStates(line.keys2)};
            input.wheel.swap(wheel);
            input.drawable = host.readyToDraw();
            // A computer player's keys replace the script's; the recorder keeps them.
            computerKeys(gs, input);
            const StepResult result = output.tick(host, input, [&](const StepResult &stepped) {
                recorder.stepped(input, gs);
                // The last hash is of the state the match ended in, before the end clears
                // it.
                if (stepped.outcome == StepResult::Outcome::ending && recorder.isRecording())
                    replay = recorder.finish(gs);
            });
            ++ticks;
            if (result.outcome == StepResult::Outcome::failed && failedTicks++ == 0)
                firstFailure = QStringLiteral("tick %1: %2").arg(ticks).arg(result.error);
            over = result.outcome == StepResult::Outcome::ending;
        }
        if (over)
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
