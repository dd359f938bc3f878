// Fuzz target: a replay file (.zkr) on any bytes, read by the replay reader. A replay it accepts
// must write back to bytes that read as the same replay, and its first ticks are played in a
// small match with the recorded options, the way the headless runner plays them back.
//
// An input that begins with the file's magic is a whole file. Any other input is a body: the
// target packs it as a recording would (compressed, with its checksum), so that mutations reach
// the body's fields rather than dying at the checksum.
#include "game/rules/replay/replay.h"
#include "fuzz/fuzzworld.h"
#include "game/rules/gameloop.h"

#include <cstdint>
#include <cstring>
#include <zlib.h>

namespace {

void putLE(QByteArray &out, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        out.append(char(value >> (8 * i) & 0xFF));
}

QByteArray packedBody(const QByteArray &body)
{
    uLongf size = compressBound(uLong(body.size()));
    QByteArray compressed(qsizetype(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef *>(compressed.data()), &size,
              reinterpret_cast<const Bytef *>(body.constData()), uLong(body.size()), 1);
    compressed.resize(qsizetype(size));
    QByteArray file("ZK3R", 4);
    putLE(file, replaylimits::formatVersion, 2);
    putLE(file, 0, 2);
    putLE(file, std::uint32_t(body.size()), 4);
    putLE(file, std::uint32_t(compressed.size()), 4);
    file.append(compressed);
    putLE(file,
          std::uint32_t(
              crc32(0L, reinterpret_cast<const Bytef *>(file.constData()), uInt(file.size()))),
          4);
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (size < 4 || std::memcmp(data, "ZK3R", 4) != 0)
        bytes = packedBody(bytes);
    const ReplayRead read = decodeReplay(bytes);
    if (!read.replay) {
        if (read.error.detail.isEmpty())
            __builtin_trap(); // every refusal says why
        return 0;
    }
    const Replay &replay = *read.replay;

    // What was read is what a recording would write: writing it again gives a file that reads
    // back and writes to the very same bytes.
    const QByteArray again = encodeReplay(replay);
    const ReplayRead reread = decodeReplay(again);
    if (!reread.replay || encodeReplay(*reread.replay) != again)
        __builtin_trap();

    GameState &gs = fuzzworld::game();
    fuzzworld::Match match(gs, replay.settings.options);
    fuzzworld::addWall(gs);
    match.createPlayers(replay.settings);
    ReplayCursor cursor(replay);
    for (int tick = 0; tick < 64 && !cursor.atEnd() && !gs.matchOver; ++tick) {
        const TickInput input = cursor.take();
        match.session().advance(input, false);
        if (input.drawable && tick % 8 == 0)
            match.session().drawFrame(input.lagCount);
    }
    return 0;
}
