// Fuzz target: the INI reader on any bytes (both the settings file and arenas go through it):
// parsing, every kind of read of every key it found, and writes into the content it holds.
#include "platform/core/ini.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    IniFile ini(bytes, QStringLiteral("fuzz.ini"));
    QString last;
    for (const QString &section : ini.sections()) {
        if (!ini.sectionExists(section))
            __builtin_trap(); // sections() lists only sections that hold a key
        for (const QString &key : ini.keys(section)) {
            if (!ini.keyExists(section, key))
                __builtin_trap();
            last = ini.readString(section, key, QString());
            if (last.size() > IniFile::maxValueLength)
                __builtin_trap();
            ini.readInteger(section, key, -7);
            ini.readOptionalInteger(section, key);
            ini.readBool(section, key, true);
        }
    }
    // Writes as the settings file makes them: an existing key, a new key, a new section.
    const QStringList sections = ini.sections();
    const QString first = sections.isEmpty() ? QStringLiteral("Settings") : sections.first();
    const QStringList keys = ini.keys(first);
    ini.writeString(first, keys.isEmpty() ? QStringLiteral("env") : keys.last(), last);
    ini.writeInteger(first, QStringLiteral("slive"), -2147483647 - 1);
    ini.writeBool(QStringLiteral("Nová sekcia"), QStringLiteral("sound"), true);
    const IniFile again(ini.toBytes(), QStringLiteral("again.ini"));
    if (!again.keyExists(QStringLiteral("Nová sekcia"), QStringLiteral("sound")))
        __builtin_trap(); // a written key reads back
    return 0;
}
