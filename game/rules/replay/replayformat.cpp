// The .zkr file: a 16-byte header, a zlib-compressed body and a CRC-32 of everything before it.
// docs/replay-format.md describes every field.
#include "game/rules/replay/replay.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// The first four bytes of every .zkr file; decodeReplay calls anything else not a replay.
const char magic[4] = {'Z', 'K', '3', 'R'};
// Header: magic (4), version (2), two bytes written as zero and never read, body size (4),
// compressed size (4), all little-endian.
constexpr int headerBytes = 16;
// The trailing CRC-32 covers the header and the compressed body.
constexpr int crcBytes = 4;

// Option bits of the body, in the order of the settings window's list.
constexpr bool Options::*optionBits[] = {
    &Options::dor, &Options::ski, &Options::plc, &Options::fly, &Options::krv,
    &Options::exl, &Options::bul, &Options::cur, &Options::dcr, &Options::nam,
    &Options::hlt, &Options::fps, &Options::snd,
};

// The body's flag number; decodeBody accepts only values up to 15, which are these four bits.
constexpr std::uint32_t flagDesktop = 1u << 0;
constexpr std::uint32_t flagWarning = 1u << 1;
constexpr std::uint32_t flagDeath = 1u << 2;
constexpr std::uint32_t flagBullet = 1u << 3;

// ---- writing ------------------------------------------------------------------------------

class Writer
{
public:
    void u8(std::uint8_t v) { out_.append(char(v)); }
    // Seven bits per byte, lowest first, with the high bit set on every byte but the last, e.g.
    // 300 is written as 0xAC 0x02.
    void varint(std::uint64_t v)
    {
        while (v >= 0x80) {
            u8(std::uint8_t(v | 0x80));
            v >>= 7;
        }
        u8(std::uint8_t(v));
    }
    // Zigzag coding maps 0, -1, 1, -2 to 0, 1, 2, 3, so small negative numbers stay short; v >> 63
    // is all ones for a negative v.
    void svarint(std::int64_t v) { varint((std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63)); }
    // A fixed eight bytes, lowest first; the state hashes take this form.
    void fixed64(std::uint64_t v)
    {
        for (int i = 0; i < 8; ++i)
            u8(std::uint8_t(v >> (8 * i)));
    }
    // The length as a varint, then the raw bytes.
    void bytes(const QByteArray &b)
    {
        varint(std::uint64_t(b.size()));
        out_.append(b);
    }
    void text(const QString &s) { bytes(s.toUtf8()); }
    QByteArray &data() { return out_; }

private:
    QByteArray out_;
};

// Writes the low `bytes` bytes of v, lowest first; any higher bytes are dropped.
void putLE(QByteArray &out, std::uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char(std::uint8_t(v >> (8 * i))));
}

// The field order here must match decodeBody exactly, so any added field changes both sides.
QByteArray encodeBody(const Replay &r)
{
    Writer w;
    w.text(r.programVersion);
    w.text(r.recordedAt);
    std::uint64_t options = 0;
    // Option i becomes bit i in optionBits order, e.g. dor alone gives 1, and dor with ski gives
    // 3.
    for (std::size_t i = 0; i < std::size(optionBits); ++i)
        options |= std::uint64_t(r.settings.options.*optionBits[i]) << i;
    w.varint(options);
    for (const PlayerSettings &p : r.settings.players) {
        w.text(p.name);
        // Every weapon slot of the player is written, so the count comes from PlayerSettings and
        // is not stored.
        for (const QString &weapon : p.weapons)
            w.text(weapon);
        w.text(p.image);
        w.text(p.sound);
        // Skills are written zigzag-signed, so negative values stay short.
        for (int v : {p.skills.ziv, p.skills.spel, p.skills.odl, p.skills.spd})
            w.svarint(v);
    }
    w.text(r.settings.env);
    w.text(r.workingFolder);
    w.varint(r.files.size());
    for (const ReplayFile &f : r.files) {
        w.text(f.role);
        w.text(f.path);
        w.bytes(f.sha256);
    }
    // Width and height go out as unsigned varints; decodeBody rejects anything below 1 or above
    // maxScreen.
    w.varint(std::uint64_t(r.screenWidth));
    w.varint(std::uint64_t(r.screenHeight));
    w.varint(r.seed);
    w.svarint(r.totalTime);
    w.svarint(r.timeDivisor);
    w.svarint(r.lastMoveCount);
    w.svarint(r.bulletStart);
    // The four booleans share one varint.
    w.varint((r.desktopMode ? flagDesktop : 0u) | (r.warningShown ? flagWarning : 0u) |
             (r.endedByDeath ? flagDeath : 0u) | (r.bulletActive ? flagBullet : 0u));
    w.bytes(r.desktopPicture);

    // Column by column: runs of equal lags and held keys compress far better than rows.
    w.varint(r.ticks.size());
    // The order is all lag counts, then every keys1 byte, then every keys2 byte, then the per-tick
    // flags, then every wheel step.
    for (const ReplayTick &t : r.ticks)
        w.svarint(t.lagCount);
    for (const ReplayTick &t : r.ticks)
        w.u8(t.keys1.bits);
    for (const ReplayTick &t : r.ticks)
        w.u8(t.keys2.bits);
    // Each tick puts its wheel step count above a low bit that is set when the tick was not
    // drawable, e.g. 3 steps give 6 when drawable and 7 when not.
    for (const ReplayTick &t : r.ticks)
        w.varint((std::uint64_t(t.wheelCount) << 1) | (t.drawable ? 0u : 1u));
    // Wheel steps go out as raw bytes; decodeBody accepts only +1 and -1.
    for (const std::int8_t s : r.wheel)
        w.u8(std::uint8_t(s));

    w.varint(r.hashes.size());
    // Ticks are stored as gaps from the previous hash's tick, e.g. hashes at 0, 60, 120 and 125
    // write 0, 60, 60 and 5.
    std::uint32_t previous = 0;
    for (const ReplayHash &h : r.hashes) {
        w.varint(h.tick - previous);
        previous = h.tick;
        w.fixed64(h.hash);
    }
    return std::move(w.data());
}

// ---- reading ------------------------------------------------------------------------------

struct Damaged : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Reads a body with bounds checks, throwing Damaged on each failure, which decodeReplay turns into
// a damaged result. Only a reference to the data is kept, so the body must outlive the Reader.
class Reader
{
public:
    explicit Reader(const QByteArray &data) : data_(data) {}

    qsizetype remaining() const { return data_.size() - at_; }
    std::uint8_t u8()
    {
        // Every read goes through need, either here or in bytes, so reading past the end throws
        // before any byte beyond the data is touched.
        need(1, "a byte");
        return std::uint8_t(data_[at_++]);
    }
    std::uint64_t varint()
    {
        std::uint64_t v = 0;
        // At most ten bytes are read; a tenth byte that still has its high bit set throws.
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = u8();
            v |= std::uint64_t(b & 0x7f) << shift;
            if (!(b & 0x80))
                return v;
        }
        throw Damaged("a number runs on past 64 bits");
    }
    std::int64_t svarint()
    {
        const std::uint64_t v = varint();
        // Undoes the zigzag coding, e.g. 3 becomes -2 and 4 becomes 2.
        return std::int64_t(v >> 1) ^ -std::int64_t(v & 1);
    }
    // A number that must lie in [low, high].
    std::int64_t sint(std::int64_t low, std::int64_t high, const char *what)
    {
        const std::int64_t v = svarint();
        if (v < low || v > high)
            throw Damaged(std::string(what) + " out of range: " + std::to_string(v));
        return v;
    }
    std::uint64_t uint(std::uint64_t high, const char *what)
    {
        const std::uint64_t v = varint();
        if (v > high)
            throw Damaged(std::string(what) + " out of range: " + std::to_string(v));
        return v;
    }
    std::uint64_t fixed64()
    {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v |= std::uint64_t(u8()) << (8 * i);
        return v;
    }
    // The length is checked against limit before need checks it against what remains, so a false
    // length allocates nothing, e.g. a claimed 5000-byte name fails against maxTextBytes.
    QByteArray bytes(qsizetype limit, const char *what)
    {
        const auto n = qsizetype(uint(std::uint64_t(limit), what));
        need(n, what);
        QByteArray b = data_.mid(at_, n);
        at_ += n;
        return b;
    }
    QString text(const char *what)
    {
        return QString::fromUtf8(bytes(replaylimits::maxTextBytes, what));
    }
    void need(qsizetype n, const char *what) const
    {
        // A negative n is also rejected.
        if (n < 0 || n > remaining())
            throw Damaged(std::string("the body ends inside ") + what);
    }

private:
    const QByteArray &data_;
    qsizetype at_ = 0;
};

Replay decodeBody(const QByteArray &body, std::uint16_t version)
{
    using namespace replaylimits;
    Reader in(body);
    Replay r;
    r.version = version;
    r.programVersion = in.text("the program version");
    r.recordedAt = in.text("the recording time");
    // The options must fit in one bit per optionBits entry; any higher bit makes the body damaged.
    const std::uint64_t options = in.uint((1u << std::size(optionBits)) - 1, "the options");
    for (std::size_t i = 0; i < std::size(optionBits); ++i)
        r.settings.options.*optionBits[i] = (options >> i) & 1u;
    for (PlayerSettings &p : r.settings.players) {
        p.name = in.text("a player's name");
        // The weapon slots are read in the same fixed number they were written.
        for (QString &weapon : p.weapons)
            weapon = in.text("a weapon");
        p.image = in.text("an image collection's path");
        p.sound = in.text("a sound collection's path");
        for (int *v : {&p.skills.ziv, &p.skills.spel, &p.skills.odl, &p.skills.spd})
            *v = int(in.sint(INT32_MIN, INT32_MAX, "a skill"));
    }
    r.settings.env = in.text("the environment's path");
    r.workingFolder = in.text("the working folder");
    const auto fileCount = in.uint(maxFiles, "the number of files");
    for (std::uint64_t i = 0; i < fileCount; ++i) {
        ReplayFile f;
        f.role = in.text("a file's role");
        f.path = in.text("a file's path");
        // A fingerprint longer than 32 bytes fails the limit, and a shorter one fails the check
        // below.
        f.sha256 = in.bytes(32, "a file's SHA-256");
        if (f.sha256.size() != 32)
            throw Damaged("a file's SHA-256 is not 32 bytes");
        r.files.push_back(std::move(f));
    }
    r.screenWidth = int(in.uint(maxScreen, "the screen width"));
    r.screenHeight = int(in.uint(maxScreen, "the screen height"));
    // uint already rules out negative sizes, so only 0 is left to reject here.
    if (r.screenWidth < 1 || r.screenHeight < 1)
        throw Damaged("the screen has no size");
    r.seed = std::uint32_t(in.uint(UINT32_MAX, "the seed"));
    r.totalTime = int(in.sint(INT32_MIN, INT32_MAX, "the game time"));
    // The divisor must be at least 1.
    r.timeDivisor = int(in.sint(1, INT32_MAX, "the time divisor"));
    r.lastMoveCount = int(in.sint(INT32_MIN, INT32_MAX, "the last move count"));
    r.bulletStart = int(in.sint(INT32_MIN, INT32_MAX, "the bullet-time start"));
    // 15 allows exactly the four flag bits.
    const std::uint64_t flags = in.uint(15, "the flags");
    r.desktopMode = flags & flagDesktop;
    r.warningShown = flags & flagWarning;
    r.endedByDeath = flags & flagDeath;
    r.bulletActive = flags & flagBullet;
    r.desktopPicture = in.bytes(maxPictureBytes, "the desktop picture");
    // A picture is required in desktop mode and refused outside it.
    if (r.desktopMode != !r.desktopPicture.isEmpty())
        throw Damaged("the desktop picture does not match the desktop mode");

    // Each tick takes at least four bytes of columns: a count beyond what is left is a lie, and
    // nothing is allocated for it.
    const auto tickCount = std::size_t(in.uint(maxTicks, "the number of ticks"));
    // Each tick needs one lag varint, two key bytes and one flag varint, e.g. 1000 ticks need 4000
    // bytes left before anything is resized.
    in.need(qsizetype(tickCount) * 4, "the ticks");
    r.ticks.resize(tickCount);
    for (ReplayTick &t : r.ticks)
        t.lagCount = std::int32_t(in.sint(INT32_MIN, INT32_MAX, "a lag count"));
    // Reads keys1 for every tick, then keys2, in the order they were written.
    for (KeyStates ReplayTick::*keys : {&ReplayTick::keys1, &ReplayTick::keys2})
        for (ReplayTick &t : r.ticks) {
            (t.*keys).bits = in.u8();
            // Any bit at keyStateCount or above marks the byte as damaged.
            if ((t.*keys).bits >> keyStateCount)
                throw Damaged("a key state byte uses more than seven bits");
        }
    std::size_t wheelTotal = 0;
    for (ReplayTick &t : r.ticks) {
        // Allows up to maxWheelSteps steps in the upper bits, with the drawable bit below them.
        const std::uint64_t v = in.uint((std::uint64_t(maxWheelSteps) << 1) | 1, "a tick's flags");
        t.drawable = !(v & 1);
        t.wheelCount = std::uint16_t(v >> 1);
        wheelTotal += t.wheelCount;
    }
    // The total is checked against the bytes left before resizing, one byte per step.
    in.need(qsizetype(wheelTotal), "the wheel steps");
    r.wheel.resize(wheelTotal);
    for (std::int8_t &s : r.wheel) {
        s = std::int8_t(in.u8());
        if (s != 1 && s != -1)
            throw Damaged("a wheel step is neither +1 nor -1");
    }

    // Allows at most one hash per interval plus two, for tick 0 and the end, e.g. 125 ticks allow
    // 125 / 60 + 2 = 4 hashes.
    const auto hashCount =
        std::size_t(in.uint(tickCount / hashInterval + 2, "the number of hashes"));
    std::uint64_t tick = 0;
    for (std::size_t i = 0; i < hashCount; ++i) {
        // The gaps add up to the tick; a zero gap after the first hash repeats a tick and is
        // refused, so ticks strictly rise and stay within tickCount.
        tick += in.uint(tickCount, "a hash's tick");
        if (tick > tickCount || (i > 0 && tick == r.hashes.back().tick))
            throw Damaged("the hashes' ticks are out of order");
        r.hashes.push_back({std::uint32_t(tick), in.fixed64()});
    }
    // Every byte of the body must be used.
    if (in.remaining() != 0)
        throw Damaged("bytes follow the end of the body");
    return r;
}

// Inflates a zlib stream of exactly `size` bytes, never producing more.
QByteArray inflateBody(const QByteArray &compressed, qsizetype size)
{
    // The output buffer is exactly size bytes, so inflate cannot write more than the header
    // claimed.
    QByteArray out;
    out.resize(size);
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        throw Damaged("zlib could not start");
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData()));
    z.avail_in = uInt(compressed.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(size);
    // A single Z_FINISH call must finish the whole stream into this buffer.
    const int status = inflate(&z, Z_FINISH);
    const uLong produced = z.total_out;
    const uInt unread = z.avail_in;
    inflateEnd(&z);
    // The stream must end, fill the buffer exactly and use every compressed byte; a short body or
    // leftover input counts as damage.
    if (status != Z_STREAM_END || qsizetype(produced) != size || unread != 0)
        throw Damaged("the compressed body is damaged");
    return out;
}

// A little-endian read of up to 4 bytes; callers make sure that at + bytes lies inside b.
std::uint32_t readLE(const QByteArray &b, qsizetype at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= std::uint32_t(std::uint8_t(b[at + i])) << (8 * i);
    return v;
}

std::uint32_t crcOf(const char *data, qsizetype size)
{
    // A CRC-32 started from 0, as zlib's crc32 takes it.
    return std::uint32_t(crc32(0L, reinterpret_cast<const Bytef *>(data), uInt(size)));
}

} // namespace

qint64 Replay::durationMs() const
{
    qint64 total = 0;
    // Each tick adds its lagCount, and a negative count adds 0.
    for (const ReplayTick &t : ticks)
        total += std::max<qint64>(t.lagCount, 0);
    return total;
}

TickInput ReplayCursor::take()
{
    // Uses up the tick; wheelAt_ is where its steps begin in the shared wheel list, so ticks must
    // be taken in order.
    const ReplayTick &t = replay_->ticks[next_++];
    TickInput input;
    input.lagCount = t.lagCount;
    input.keys = {t.keys1, t.keys2};
    input.drawable = t.drawable;
    // The end is capped at the wheel list's size; decodeBody makes the counts sum to exactly that
    // size.
    const std::size_t end = std::min(wheelAt_ + t.wheelCount, replay_->wheel.size());
    input.wheel.assign(replay_->wheel.begin() + qsizetype(wheelAt_),
                       replay_->wheel.begin() + qsizetype(end));
    wheelAt_ = end;
    return input;
}

QByteArray encodeReplay(const Replay &replay)
{
    const QByteArray body = encodeBody(replay);
    // compressBound gives the worst-case size, so the buffer is large enough before compress2
    // shrinks compressedSize to the real size.
    uLongf compressedSize = compressBound(uLong(body.size()));
    QByteArray compressed(qsizetype(compressedSize), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef *>(compressed.data()), &compressedSize,
              reinterpret_cast<const Bytef *>(body.constData()), uLong(body.size()),
              Z_BEST_COMPRESSION);
    compressed.resize(qsizetype(compressedSize));

    QByteArray out(magic, 4);
    // A replay read from an older file keeps its version: its hashes were made that way.
    putLE(out,
          replay.version >= 1 && replay.version <= replaylimits::formatVersion
              ? replay.version
              : replaylimits::formatVersion,
          2);
    // Two zero bytes that decodeReplay does not read.
    putLE(out, 0, 2);
    putLE(out, std::uint64_t(body.size()), 4);
    putLE(out, std::uint64_t(compressed.size()), 4);
    out.append(compressed);
    // The CRC covers everything appended so far: the header and the compressed body.
    putLE(out, crcOf(out.constData(), out.size()), 4);
    return out;
}

ReplayRead decodeReplay(const QByteArray &bytes)
{
    using Kind = ReplayError::Kind;
    const auto fail = [](Kind kind, const QString &detail) {
        return ReplayRead{std::nullopt, ReplayError{kind, detail}};
    };
    // The magic is tested before any size check, so a short file that is not a replay is reported
    // as not a replay.
    if (bytes.size() < 4 || std::memcmp(bytes.constData(), magic, 4) != 0)
        return fail(Kind::notReplay, QStringLiteral("it does not begin with ZK3R"));
    if (bytes.size() < headerBytes + crcBytes)
        return fail(Kind::damaged, QStringLiteral("the file ends inside its header"));
    if (bytes.size() > replaylimits::maxFileBytes)
        return fail(
            Kind::damaged,
            QStringLiteral("the file is larger than %1 bytes").arg(replaylimits::maxFileBytes));
    // This read stays inside the 16-byte header, which the size check above guarantees.
    const auto version = std::uint16_t(readLE(bytes, 4, 2));
    if (version > replaylimits::formatVersion)
        return fail(Kind::futureVersion,
                    QStringLiteral("format version %1 is newer than this program's %2")
                        .arg(version)
                        .arg(replaylimits::formatVersion));
    if (version == 0)
        return fail(Kind::damaged, QStringLiteral("format version 0"));
    const qsizetype bodySize = readLE(bytes, 8, 4);
    const qsizetype compressedSize = readLE(bytes, 12, 4);
    // The header's compressed size must account for every byte, e.g. a 1000-byte compressed body
    // needs a 1020-byte file.
    if (headerBytes + compressedSize + crcBytes != bytes.size())
        return fail(Kind::damaged, QStringLiteral("the file is %1 bytes, its header says %2")
                                       .arg(bytes.size())
                                       .arg(headerBytes + compressedSize + crcBytes));
    const qsizetype crcAt = bytes.size() - crcBytes;
    // The CRC covers every byte before its own four.
    if (crcOf(bytes.constData(), crcAt) != readLE(bytes, crcAt, 4))
        return fail(Kind::damaged, QStringLiteral("its checksum does not match"));
    // Deflate expands at most about a thousand times: a larger claim is a lie.
    if (bodySize > replaylimits::maxBodyBytes || bodySize > compressedSize * 1100 + 64)
        return fail(Kind::damaged, QStringLiteral("its body would be %1 bytes").arg(bodySize));
    try {
        // Inflation starts only after the size claims pass, e.g. a 10-byte compressed body may
        // claim at most 10 * 1100 + 64 = 11064 bytes.
        const QByteArray body = inflateBody(bytes.mid(headerBytes, compressedSize), bodySize);
        // decodeBody's checks throw Damaged, caught below; a bad_alloc from a large but allowed
        // size is reported as damage too.
        return ReplayRead{decodeBody(body, version), {}};
    } catch (const Damaged &e) {
        return fail(Kind::damaged, QString::fromStdString(e.what()));
    } catch (const std::bad_alloc &) {
        return fail(Kind::damaged, QStringLiteral("not enough memory for its contents"));
    }
}
