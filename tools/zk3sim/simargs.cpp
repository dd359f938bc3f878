#include "tools/zk3sim/simargs.h"

#include <cstdio>
#include <cstdlib>

namespace {

const char *const usage =
    "usage: zk3-sim --settings FILE [--env FILE] [--screen WxH] [--seed N] --script FILE\n"
    "               [--record FILE.zkr] [OUTPUTS]\n"
    "       zk3-sim --replay FILE.zkr [--files DIR] [--force] [OUTPUTS]\n"
    "               [--video OUT.mp4|OUT.webm [--screen WxH] [--fps N]]\n"
    "OUTPUTS: [--trace FILE] [--frame FILE.png] [--frames DIR --every N]\n"
    "Script lines: LAG KEYS1 KEYS2 [xN]  (keys from UDLR123, - for none; # comments)\n"
    "              wheel +1 | wheel -1 [xN]  (one wheel step up / down)\n"
    "Exit codes: 0 done, 1 setup failed or a file is missing, 2 bad arguments, script or\n"
    "            replay, 3 the replay diverged, 4 a file differs from the recorded one\n"
    "Ticks that fail go on as in the game; standard error tells how many and the first.\n";

[[noreturn]] void usageError(const QString &what)
{
    std::fprintf(stderr, "zk3-sim: %s\n%s", qPrintable(what), usage);
    std::exit(simexit::badInput);
}

} // namespace

Arguments parseArguments(const QStringList &args)
{
    Arguments a;
    for (int i = 1; i < args.size(); ++i) {
        const QString &option = args[i];
        if (option == QLatin1String("--force")) {
            a.force = true;
            continue;
        }
        if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
            std::fputs(usage, stdout);
            std::exit(simexit::ok);
        }
        if (i + 1 >= args.size())
            usageError(QStringLiteral("%1 needs a value").arg(option));
        const QString value = args[++i];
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
        else if (option == QLatin1String("--fps")) {
            a.fps = value.toInt(&ok);
            ok = ok && a.fps >= 1 && a.fps <= 240;
        } else if (option == QLatin1String("--screen")) {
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
    if (!a.replay.isEmpty()) {
        if (!a.settings.isEmpty() || !a.script.isEmpty() || !a.env.isEmpty() || !a.record.isEmpty())
            usageError(QStringLiteral("--replay takes its settings, arena and ticks from the "
                                      "replay: no --settings, --script, --env or --record"));
        if (a.screenGiven && a.video.isEmpty())
            usageError(QStringLiteral("with --replay, --screen sizes the video (--video)"));
        if (!a.video.isEmpty() && !a.video.endsWith(QLatin1String(".mp4")) &&
            !a.video.endsWith(QLatin1String(".webm")))
            usageError(QStringLiteral("--video writes OUT.mp4 or OUT.webm"));
        if (a.screenGiven && (a.width % 2 || a.height % 2))
            usageError(QStringLiteral("a video's width and height must be even"));
    } else {
        if (a.settings.isEmpty() || a.script.isEmpty())
            usageError(QStringLiteral("--settings and --script (or --replay) are needed"));
        if (!a.files.isEmpty() || a.force || !a.video.isEmpty())
            usageError(QStringLiteral("--files, --force and --video go with --replay"));
    }
    if (!a.output.frames.isEmpty() && a.output.every < 1)
        usageError(QStringLiteral("--frames needs --every N with N at least 1"));
    return a;
}
