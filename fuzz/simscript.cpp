// Fuzz target: the zk3-sim script parser on any bytes, and the ticks it parsed played in a
// small match (lags up to the parser's limit, the wheel, every key), at most 64 of them.
#include "tools/zk3sim/simscript.h"
#include "fuzz/fuzzworld.h"
#include "game/rules/gameloop.h"
#include "game/rules/settingsfile.h"
#include "platform/core/error.h"

#include <cstdint>

namespace {

KeyStates keyStates(const QString &letters)
{
    KeyStates states;
    for (const QChar c : letters) {
        const int k = QStringLiteral("UDLR123").indexOf(c);
        if (k < 0)
            __builtin_trap(); // the parser lets only these letters through
        states.set(KeyState(k), true);
    }
    return states;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    std::vector<ScriptLine> script;
    try {
        script = parseScript(QString::fromUtf8(bytes));
    } catch (const Error &e) {
        if (!e.text().startsWith(QLatin1String("script line ")))
            __builtin_trap(); // every script error names its line
        return 0;
    }
    GameState &gs = fuzzworld::game();
    Settings settings = firstRunSettings(QString());
    settings.options.ski = true;
    fuzzworld::Match match(gs, settings.options);
    fuzzworld::addWall(gs);
    match.createPlayers(settings);
    int ticks = 0;
    std::vector<std::int8_t> wheel;
    for (const ScriptLine &line : script) {
        if (line.lag < 0 || line.repeat < 1)
            __builtin_trap();
        for (long long r = 0; r < line.repeat && ticks < 64 && !gs.matchOver; ++r) {
            if (line.kind == ScriptLine::Kind::wheel) {
                wheel.push_back(std::int8_t(line.wheel));
                continue;
            }
            ++ticks;
            TickInput input;
            input.lagCount = line.lag;
            input.keys = {keyStates(line.keys1), keyStates(line.keys2)};
            input.wheel.swap(wheel);
            match.session().advance(std::move(input), false);
            if (ticks % 8 == 0)
                match.session().drawFrame(line.lag);
        }
    }
    return 0;
}
