// Fuzz target: an arena file on any bytes, read as match setup reads it (header, then every
// object instantiated into the sprite world), and a short match played in it with both players
// fighting, every option on. A name the arena's collections lack ends setup, as in the game.
#include "environment/envfile.h"
#include "fuzz/fuzzworld.h"
#include "game/rules/envinfo.h"
#include "game/rules/envinstance.h"
#include "game/rules/settingsfile.h"
#include "platform/core/error.h"
#include "platform/core/ini.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const IniFile ini(bytes, QStringLiteral("fuzz.env"));
    // What the information panel and the editor take from the header.
    const EnvHeader panel = readEnvHeader(ini, EnvHeader::panelDefaults(QStringLiteral("a.env")));
    notesForDisplay(panel.text);
    notesFromValue(readEnvHeader(ini, EnvHeader::editorDefaults()).text);
    envFileNamePart(panel.source);

    GameState &gs = fuzzworld::game();
    Settings settings = firstRunSettings(QString());
    for (const OptionInfo &o : optionTable)
        settings.options.*o.field = true;
    fuzzworld::Match match(gs, settings.options);
    const EnvHeader header = readEnvHeader(ini, EnvHeader::gameDefaults());
    if (!gs.sys.tryFind(header.back))
        return 0; // setup ends: no background
    try {
        instantiateEnvironment(gs, ini);
    } catch (const Error &) {
        return 0; // setup ends with the environment's message
    }
    match.createPlayers(settings);
    fuzzworld::play(match, 48);
    return 0;
}
