/*
 * Turns the command line into a checked Arguments record for a scripted run, a replay or a
 * tournament. A single pass reads the options: flags without a value come first, and every other
 * option consumes the next argument and range-checks it. After the pass, per-mode rules refuse
 * options that do not fit the chosen mode and turn the --ai strengths of a script into numbers.
 * Any error prints its message with the usage text and exits with the bad-input code.
 */
#include "tools/zk3sim/simargs.h"

#include "platform/core/paths.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Printed on standard output by --help, and on standard error after every usage error.
const char *const usage =
    "usage: zk3-sim --settings FILE [--env FILE] [--screen WxH] [--seed N] --script FILE\n"
    "               [--record FILE.zkr] [--ai1 LEVEL] [--ai2 LEVEL] [--sync-test] [OUTPUTS]\n"
    "       zk3-sim --replay FILE.zkr [--files DIR] [--force] [OUTPUTS]\n"
    "               [--video OUT.mp4|OUT.webm [--screen WxH] [--fps N] [--from S] [--to S]]\n"
    "       zk3-sim --tournament N [--ai1 WHO] [--ai2 WHO] [--settings FILE] [--env FILE]\n"
    "               [--seed N] [--limit SECONDS] [--lag MS] [--weapons random|settings] [--each]\n"
    "       zk3-sim --help | --version\n"
    "OUTPUTS: [--trace FILE] [--frame FILE.png] [--frames DIR --every N]\n"
    "Script lines: LAG KEYS1 KEYS2 [xN]  (keys from UDLR123, - for none; # comments)\n"
    "              wheel +1 | wheel -1 [xN]  (one wheel step up / down)\n"
    "--sync-test: pred každým ťahom snímka, 1 až 8 ťahov, snímka späť a tie isté ťahy znova\n"
    "              musia dať ten istý stav (inak návratový kód 3)\n"
    "--ai1, --ai2 LEVEL: hráča 1 / 2 ovláda počítač namiesto kláves zo skriptu (skript dáva\n"
    "              naďalej lag): 1 Ľahký, 2 Stredný, 3 Ťažký\n"
    "--tournament N: N zápasov so semienkami seed, seed+1, ...; strany sa striedajú; vypíše\n"
    "              výhry, remízy (nikto nezomrel do limitu, predvolene 120 s) a priemernú dĺžku.\n"
    "              WHO: 1, 2, 3 (sila počítača), idle (nestláča nič), baseline (otáča sa k\n"
    "              súperovi a drží tlačidlo 1); predvolene --ai1 3 --ai2 idle. Bez --settings\n"
    "              sa berú súbory vedľa programu ako pri prvom spustení; --weapons random\n"
    "              (predvolené) dá každej strane tri rôzne z desiatich ponúkaných zbraní;\n"
    "              --each vypíše riadok o každom zápase.\n"
    "Exit codes: 0 done, 1 setup failed or a file is missing, 2 bad arguments, script or\n"
    "            replay, 3 the replay diverged, 4 a file differs from the recorded one\n"
    "Ticks that fail go on as in the game; standard error tells how many and the first.\n";

// Exits with the bad-input code, so the lines after any call to it run only on valid input.
[[noreturn]] void usageError(const QString &what)
{
    std::fprintf(stderr, "zk3-sim: %s\n%s", qPrintable(what), usage);
    std::exit(simexit::badInput);
}

} // namespace

Arguments parseArguments(const QStringList &args)
{
    Arguments a;
    // Records which --ai options were given, since contenders starts with defaults that look the
    // same as given values.
    bool aiGiven[2] = {false, false};
    // Index 0 is the program and is skipped.
    for (int i = 1; i < args.size(); ++i) {
        const QString &option = args[i];
        if (option == QLatin1String("--force")) {
            a.force = true;
            continue;
        }
        if (option == QLatin1String("--sync-test")) {
            a.syncTest = true;
            continue;
        }
        if (option == QLatin1String("--each")) {
            a.each = true;
            continue;
        }
        // --help and --version exit with 0 wherever they stand and ignore the options after them;
        // a bad option before them has already exited with 2.
        if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
            std::fputs(usage, stdout);
            std::exit(simexit::ok);
        }
        if (option == QLatin1String("--version")) {
            std::printf("zk3-sim %s\n", qPrintable(programVersion()));
            std::exit(simexit::ok);
        }
        // Every remaining option takes a value. An option last on the line therefore fails here,
        // before its name is checked: an unknown last option is reported as needing a value.
        if (i + 1 >= args.size())
            usageError(QStringLiteral("%1 needs a value").arg(option));
        // The value is consumed even when the option name turns out to be unknown.
        const QString value = args[++i];
        // ok stays true for string options. Numeric options set it from the conversion and then
        // narrow it with their allowed range.
        bool ok = true;
        if (option == QLatin1String("--settings"))
            a.settings = value;
        else if (option == QLatin1String("--env"))
            a.env = value;
        else if (option == QLatin1String("--script"))
            a.script = value;
        else if (option == QLatin1String("--record"))
            a.record = value;
        else if (option == QLatin1String("--replay"))
            a.replay = value;
        else if (option == QLatin1String("--files"))
            a.files = value;
        else if (option == QLatin1String("--video"))
            a.video = value;
        else if (option == QLatin1String("--trace"))
            a.output.trace = value;
        else if (option == QLatin1String("--frame"))
            a.output.frame = value;
        else if (option == QLatin1String("--frames"))
            a.output.frames = value;
        else if (option == QLatin1String("--every"))
            a.output.every = value.toInt(&ok);
        else if (option == QLatin1String("--seed"))
            a.seed = value.toUInt(&ok);
        else if (option == QLatin1String("--ai1") || option == QLatin1String("--ai2")) {
            // --ai1 fills index 0 and --ai2 fills index 1.
            const int p = option.endsWith(QLatin1Char('1')) ? 0 : 1;
            ok = parseContender(value, a.contenders[std::size_t(p)]);
            aiGiven[p] = true;
        } else if (option == QLatin1String("--tournament")) {
            a.tournament = value.toInt(&ok);
            ok = ok && a.tournament >= 1 && a.tournament <= 1000000;
        } else if (option == QLatin1String("--limit")) {
            a.limitSeconds = value.toInt(&ok);
            ok = ok && a.limitSeconds >= 1 && a.limitSeconds <= 24 * 3600;
        } else if (option == QLatin1String("--lag")) {
            a.lag = value.toInt(&ok);
            ok = ok && a.lag >= 1 && a.lag <= 1000;
        } else if (option == QLatin1String("--weapons")) {
            // Any word other than random or settings is refused; settings turns random weapons
            // off.
            ok = value == QLatin1String("random") || value == QLatin1String("settings");
            a.randomWeapons = value == QLatin1String("random");
        } else if (option == QLatin1String("--from") || option == QLatin1String("--to")) {
            // at refers to whichever field the option names, so both options share one parse and
            // one range check.
            double &at = option == QLatin1String("--from") ? a.fromSeconds : a.toSeconds;
            at = value.toDouble(&ok);
            ok = ok && at >= 0 && at <= 1e7;
        } else if (option == QLatin1String("--fps")) {
            a.fps = value.toInt(&ok);
            ok = ok && a.fps >= 1 && a.fps <= 240;
        } else if (option == QLatin1String("--screen")) {
            // The value must be two numbers around one 'x': 1280x720 gives width 1280 and height
            // 720, while 1280 or 1280x720x2 leave okw and okh false. screenGiven is set before the
            // check, but a bad value exits anyway.
            const QStringList wh = value.split(QLatin1Char('x'));
            bool okw = false, okh = false;
            if (wh.size() == 2) {
                a.width = wh[0].toInt(&okw);
                a.height = wh[1].toInt(&okh);
            }
            ok = okw && okh && a.width >= 1 && a.height >= 1 && a.width <= 8192 && a.height <= 8192;
            a.screenGiven = true;
        } else
            usageError(QStringLiteral("unknown option %1").arg(option));
        if (!ok)
            usageError(QStringLiteral("bad value '%1' for %2").arg(value, option));
    }
    // A tournament returns here, before the script and replay rules, so its contenders stay as
    // parsed and computer stays all zero.
    if (a.tournament > 0) {
        if (!a.replay.isEmpty() || !a.script.isEmpty() || !a.record.isEmpty() || !a.video.isEmpty())
            usageError(QStringLiteral("--tournament plays its own matches: no --replay, --script, "
                                      "--record or --video"));
        return a;
    }
    // A scripted run: only the strengths steer a player; nobody else replaces the script.
    for (int p = 0; p < 2; ++p) {
        if (!aiGiven[p])
            continue;
        const Contender c = a.contenders[std::size_t(p)];
        // idle and baseline belong to tournaments only. easy, medium and hard become 1, 2 and 3,
        // so --ai2 2 sets computer[1] to 2.
        if (c == Contender::idle || c == Contender::baseline)
            usageError(QStringLiteral("--ai%1 takes 1, 2 or 3 without --tournament").arg(p + 1));
        a.computer[std::size_t(p)] = c == Contender::easy ? 1 : c == Contender::medium ? 2 : 3;
    }
    // A replay takes everything from the recording. --screen, --from and --to only shape the
    // video, so they need --video.
    if (!a.replay.isEmpty()) {
        if (aiGiven[0] || aiGiven[1])
            usageError(QStringLiteral("--replay plays the recorded keys: no --ai1 or --ai2"));
        if (a.syncTest)
            usageError(QStringLiteral("--sync-test runs a script"));
        if (!a.settings.isEmpty() || !a.script.isEmpty() || !a.env.isEmpty() || !a.record.isEmpty())
            usageError(QStringLiteral("--replay takes its settings, arena and ticks from the "
                                      "replay: no --settings, --script, --env or --record"));
        if (a.screenGiven && a.video.isEmpty())
            usageError(QStringLiteral("with --replay, --screen sizes the video (--video)"));
        // from and to start at -1, so a value of 0 or more means the option was given.
        if ((a.fromSeconds >= 0 || a.toSeconds >= 0) && a.video.isEmpty())
            usageError(QStringLiteral("--from and --to cut the video (--video)"));
        // Equal times are refused too, so --from 10 --to 10 fails and the clip is never empty.
        if (a.fromSeconds >= 0 && a.toSeconds >= 0 && a.toSeconds <= a.fromSeconds)
            usageError(QStringLiteral("--to must come after --from"));
        if (!a.video.isEmpty() && !a.video.endsWith(QLatin1String(".mp4")) &&
            !a.video.endsWith(QLatin1String(".webm")))
            usageError(QStringLiteral("--video writes OUT.mp4 or OUT.webm"));
        if (a.screenGiven && (a.width % 2 || a.height % 2))
            usageError(QStringLiteral("a video's width and height must be even"));
    } else {
        // A scripted run needs both files and refuses the replay-only options.
        if (a.settings.isEmpty() || a.script.isEmpty())
            usageError(QStringLiteral("--settings and --script (or --replay) are needed"));
        if (!a.files.isEmpty() || a.force || !a.video.isEmpty())
            usageError(QStringLiteral("--files, --force and --video go with --replay"));
    }
    // Checked in every mode. --frames without --every fails because every defaults to 0, while
    // --every alone is accepted and has no effect.
    if (!a.output.frames.isEmpty() && a.output.every < 1)
        usageError(QStringLiteral("--frames needs --every N with N at least 1"));
    return a;
}
