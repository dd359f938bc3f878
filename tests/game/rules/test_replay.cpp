// Replays: the file format (round trip, and every kind of bad file), the recorder and the
// playback of a recorded match in the same process (hashes, divergence, desktop mode), and the
// replays folder.
#include "game/rules/replay/playback.h"
#include "game/rules/replay/recorder.h"
#include "game/rules/replay/statehash.h"
#include "game/rules/sprites/tplayer.h"
#include "tests/game/rules/test_match_fixture.h"
#include "tests/support/storedzip.h"

#include "platform/core/collection.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <zlib.h>

using namespace matchfixture;

namespace {

// Sets most fields to values that stand out, such as non-ASCII names, a negative total time, the
// largest 64-bit hash and a PNG desktop picture, so a round trip that drops or changes one of them
// fails in expectSame.
Replay sampleReplay()
{
    Replay r;
    r.programVersion = QStringLiteral("3.7.4");
    r.recordedAt = QStringLiteral("2024-05-01T20:15:00");
    r.settings.players[0] = {
        QStringLiteral("Modrý čarodejník"),
        {QStringLiteral("Strela"), QStringLiteral("Turbo"), QStringLiteral("Štít")},
        QStringLiteral("/hry/zk3/blue.zki"),
        QStringLiteral("sound.zks"),
        {75, 100, 50, 25}};
    r.settings.players[1] = {
        QStringLiteral("Zelený"),
        {QStringLiteral("Pulz"), QStringLiteral("Mina"), QStringLiteral("Duch")},
        QStringLiteral("green.zki"),
        QStringLiteral("sound.zks"),
        {10, 10, 10, 220}};
    r.settings.options.dor = true;
    r.settings.options.plc = false;
    r.settings.options.fps = true;
    r.settings.env = QStringLiteral("zem.env");
    r.workingFolder = QStringLiteral("/hry/zk3");
    r.files = {
        {QStringLiteral("image1"), QStringLiteral("/hry/zk3/blue.zki"), QByteArray(32, '\x11')},
        {QStringLiteral("envImages"), QStringLiteral("zem.zki"), QByteArray(32, '\xee')}};
    r.screenWidth = 1920;
    r.screenHeight = 1080;
    r.seed = 0xdeadbeef;
    r.totalTime = -123456;
    r.timeDivisor = 4;
    r.lastMoveCount = 17;
    r.bulletStart = 99;
    r.bulletActive = true;
    r.desktopMode = true;
    r.warningShown = true;
    r.endedByDeath = true;
    // The buffer writes straight into r.desktopPicture, so the saved PNG becomes the replay's
    // picture bytes.
    QBuffer png(&r.desktopPicture);
    png.open(QIODevice::WriteOnly);
    picture(8, 6, Qt::magenta).save(&png, "PNG");
    // 500 ticks: a long first lag, then lags of 15 to 17; key bytes kept below 128 to stay in
    // seven bits; six undrawable ticks (i = 5, 102, 199, 296, 393, 490); and two wheel steps at i
    // = 3, 53, …, 453, which makes ten ticks and twenty steps.
    for (int i = 0; i < 500; ++i) {
        ReplayTick t;
        t.lagCount = i == 0 ? 3250 : 15 + i % 3;
        t.keys1.bits = std::uint8_t((i / 40) % 128);
        t.keys2.bits = std::uint8_t((i * 7) % 128);
        t.drawable = i % 97 != 5;
        t.wheelCount = i % 50 == 3 ? 2 : 0;
        r.ticks.push_back(t);
        // All ticks share one flat wheel list, read in order; a tick's wheelCount says how many
        // entries it takes, here -1 then +1.
        for (int w = 0; w < t.wheelCount; ++w)
            r.wheel.push_back(w == 0 ? -1 : 1);
    }
    // Hash ticks are in rising order, since the decoder refuses hashes out of order, and the
    // values include both a small hash and the all-ones hash.
    r.hashes = {{0, 1}, {60, 0xffffffffffffffffull}, {500, 0x0123456789abcdefull}};
    return r;
}

// Uses EXPECT for each field, so one failing round trip lists every field that differs; sizes are
// checked with ASSERT first so that indexing b stays in range.
void expectSame(const Replay &a, const Replay &b)
{
    EXPECT_EQ(a.programVersion, b.programVersion);
    EXPECT_EQ(a.recordedAt, b.recordedAt);
    for (int i = 0; i < 2; ++i) {
        const PlayerSettings &p = a.settings.players[i], &q = b.settings.players[i];
        EXPECT_EQ(p.name, q.name);
        EXPECT_EQ(p.weapons, q.weapons);
        EXPECT_EQ(p.image, q.image);
        EXPECT_EQ(p.sound, q.sound);
        EXPECT_EQ(p.skills.ziv, q.skills.ziv);
        EXPECT_EQ(p.skills.spel, q.skills.spel);
        EXPECT_EQ(p.skills.odl, q.skills.odl);
        EXPECT_EQ(p.skills.spd, q.skills.spd);
    }
    const Options &o = a.settings.options, &n = b.settings.options;
    EXPECT_EQ(std::make_tuple(o.dor, o.ski, o.plc, o.fly, o.krv, o.exl, o.bul, o.cur, o.dcr, o.nam,
                              o.hlt, o.fps, o.snd),
              std::make_tuple(n.dor, n.ski, n.plc, n.fly, n.krv, n.exl, n.bul, n.cur, n.dcr, n.nam,
                              n.hlt, n.fps, n.snd));
    EXPECT_EQ(a.settings.env, b.settings.env);
    EXPECT_EQ(a.workingFolder, b.workingFolder);
    ASSERT_EQ(a.files.size(), b.files.size());
    for (std::size_t i = 0; i < a.files.size(); ++i) {
        EXPECT_EQ(a.files[i].role, b.files[i].role);
        EXPECT_EQ(a.files[i].path, b.files[i].path);
        EXPECT_EQ(a.files[i].sha256, b.files[i].sha256);
    }
    EXPECT_EQ(std::make_tuple(a.screenWidth, a.screenHeight, a.seed, a.totalTime, a.timeDivisor,
                              a.lastMoveCount, a.bulletStart),
              std::make_tuple(b.screenWidth, b.screenHeight, b.seed, b.totalTime, b.timeDivisor,
                              b.lastMoveCount, b.bulletStart));
    EXPECT_EQ(std::make_tuple(a.bulletActive, a.desktopMode, a.warningShown, a.endedByDeath),
              std::make_tuple(b.bulletActive, b.desktopMode, b.warningShown, b.endedByDeath));
    EXPECT_EQ(a.desktopPicture, b.desktopPicture);
    ASSERT_EQ(a.ticks.size(), b.ticks.size());
    // The ticks are compared through cursors, so each tick's wheel steps are matched as that tick
    // takes them from the flat list; equal tick counts mean cb ends together with ca.
    ReplayCursor ca(a), cb(b);
    while (!ca.atEnd()) {
        const TickInput x = ca.take(), y = cb.take();
        // The streamed tick number names the first tick that differs.
        ASSERT_EQ(x.lagCount, y.lagCount) << ca.tickNumber();
        ASSERT_EQ(x.keys, y.keys) << ca.tickNumber();
        ASSERT_EQ(x.wheel, y.wheel) << ca.tickNumber();
        ASSERT_EQ(x.drawable, y.drawable) << ca.tickNumber();
    }
    ASSERT_EQ(a.hashes.size(), b.hashes.size());
    for (std::size_t i = 0; i < a.hashes.size(); ++i) {
        EXPECT_EQ(a.hashes[i].tick, b.hashes[i].tick);
        EXPECT_EQ(a.hashes[i].hash, b.hashes[i].hash);
    }
}

// Writes the low `bytes` bytes of v, least significant first; for example, v = 0x1234 with bytes =
// 2 gives 0x34 0x12.
void putLE(QByteArray &out, std::uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char(std::uint8_t(v >> (8 * i))));
}

// A file around any body: header, zlib stream and checksum, all correct. `claimedSize` < 0
// states the body's true size.
QByteArray fileAround(const QByteArray &body, int version = 1, qint64 claimedSize = -1)
{
    // compressBound gives the worst-case stream size; compress2 at level 9 then lowers size to the
    // real length, and resize trims the rest.
    uLongf size = compressBound(uLong(body.size()));
    QByteArray z(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef *>(z.data()), &size,
              reinterpret_cast<const Bytef *>(body.constData()), uLong(body.size()), 9);
    z.resize(qsizetype(size));
    // The header is 16 bytes: the four magic letters, a 2-byte version, 2 zero bytes, the claimed
    // body size and the stream length (4 bytes each), followed by the stream and then a 4-byte
    // CRC-32.
    QByteArray out("ZK3R");
    putLE(out, std::uint64_t(version), 2);
    putLE(out, 0, 2);
    putLE(out, std::uint64_t(claimedSize < 0 ? body.size() : claimedSize), 4);
    putLE(out, std::uint64_t(z.size()), 4);
    out += z;
    // The checksum covers the header and the stream as written, so a false claimed size or version
    // still passes the checksum and reaches the decoder's own checks.
    putLE(out, crc32(0, reinterpret_cast<const Bytef *>(out.constData()), uInt(out.size())), 4);
    return out;
}

// The body of a valid file, to take apart.
QByteArray bodyOf(const QByteArray &file)
{
    // Reads the body size at offset 8 and inflates the bytes between the 16-byte header and the
    // 4-byte checksum; the result of uncompress is not checked, so this needs a valid file.
    const auto size = qFromLittleEndian<quint32>(file.constData() + 8);
    QByteArray body(qsizetype(size), '\0');
    uLongf out = size;
    uncompress(reinterpret_cast<Bytef *>(body.data()), &out,
               reinterpret_cast<const Bytef *>(file.constData() + 16), uLong(file.size() - 20));
    return body;
}

// Seven bits per byte, lowest first, with the top bit set on every byte but the last; for example,
// 300 gives 0xAC 0x02.
QByteArray varint(std::uint64_t v)
{
    QByteArray b;
    while (v >= 0x80) {
        b.append(char(v | 0x80));
        v >>= 7;
    }
    b.append(char(v));
    return b;
}

// Builds bytes from small ints, for tick fields written by hand.
QByteArray raw(std::initializer_list<int> bytes)
{
    QByteArray b;
    for (int v : bytes)
        b.append(char(v));
    return b;
}

} // namespace

// Re-encoding the decoded replay must give the same bytes, so encoding depends only on the fields.
TEST(ReplayFormat, RoundTripKeepsEveryField)
{
    const Replay original = sampleReplay();
    const QByteArray bytes = encodeReplay(original);
    const ReplayRead read = decodeReplay(bytes);
    ASSERT_TRUE(read.replay) << qPrintable(read.error.detail);
    expectSame(original, *read.replay);
    EXPECT_EQ(read.replay->durationMs(), original.durationMs());
    EXPECT_EQ(encodeReplay(*read.replay), bytes); // and writes the same bytes again

    // A default Replay must also survive the trip.
    Replay empty; // a match closed before its first tick
    const ReplayRead none = decodeReplay(encodeReplay(empty));
    ASSERT_TRUE(none.replay) << qPrintable(none.error.detail);
    expectSame(empty, *none.replay);
}

// Without the desktop picture the file is shorter, and each loop below decodes it once per byte.
TEST(ReplayFormat, EveryTruncationAndEveryFlippedByteIsRefused)
{
    Replay r = sampleReplay();
    r.desktopMode = false;
    r.desktopPicture.clear();
    const QByteArray bytes = encodeReplay(r);
    // Every prefix, including the empty one, must be refused.
    for (qsizetype n = 0; n < bytes.size(); ++n)
        ASSERT_FALSE(decodeReplay(bytes.left(n)).replay) << "truncated to " << n;
    // XOR with 0x20 flips one bit in each byte in turn; the decoder must refuse each of them.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        QByteArray damaged = bytes;
        damaged[i] = char(damaged[i] ^ 0x20);
        const ReplayRead read = decodeReplay(damaged);
        ASSERT_FALSE(read.replay) << "byte " << i;
    }
}

// Each case makes the decoder fail for one reason and checks the error's kind and a phrase from
// its detail.
TEST(ReplayFormat, BadFilesSayWhatIsWrong)
{
    const QByteArray valid = encodeReplay(sampleReplay());
    const QByteArray body = bodyOf(valid);
    // The body rewrapped with no changes still decodes, so the failures below come from the named
    // defect and not from fileAround.
    ASSERT_TRUE(decodeReplay(fileAround(body)).replay);

    // The body up to the tick count, from a replay without ticks or hashes.
    Replay bare = sampleReplay();
    bare.ticks.clear();
    bare.wheel.clear();
    bare.hashes.clear();
    // The last two body bytes are the one-byte varints for the tick count and the hash count, both
    // 0; chopping them lets each case add its own ticks and hashes.
    QByteArray head = bodyOf(encodeReplay(bare));
    head.chop(2); // the tick count 0 and the hash count 0

    using Kind = ReplayError::Kind;
    struct Case
    {
        const char *name;
        QByteArray bytes;
        Kind kind;
        const char *says;
    };
    // In the hand-made tails a tick is a lag varint (32), two key bytes and a byte that is 0 or,
    // in the wheel case, 2 followed by a step; then comes a hash count, and each hash is a tick
    // varint and 8 bytes. Twelve 0xff bytes carry 84 bits of continuation, more than 64. A 2^60
    // length at the start of the body is refused as the program version.
    const Case cases[] = {
        {"empty", QByteArray(), Kind::notReplay, "ZK3R"},
        {"a zip archive", QByteArray("PK\x03\x04", 4) + QByteArray(100, 'x'), Kind::notReplay,
         "ZK3R"},
        {"header only", valid.left(16), Kind::damaged, "header"},
        {"future version", fileAround(body, 4), Kind::futureVersion, "version 4"},
        {"version 0", fileAround(body, 0), Kind::damaged, "version 0"},
        {"a body larger than inflation allows", fileAround(body, 1, 60'000'000), Kind::damaged,
         "would be"},
        {"a body larger than the limit", fileAround(body, 1, 0xffffffffll), Kind::damaged,
         "would be"},
        {"a size that differs from the stream", fileAround(body, 1, body.size() + 1), Kind::damaged,
         "damaged"},
        {"absurd tick count", fileAround(head + varint(4'000'000'000ull)), Kind::damaged,
         "number of ticks out of range"},
        {"more ticks than bytes", fileAround(head + varint(1'000'000) + QByteArray(100, '\0')),
         Kind::damaged, "ends inside the ticks"},
        {"a key byte of eight bits",
         fileAround(head + varint(1) + varint(32) + raw({0x80, 0, 0}) + varint(0)), Kind::damaged,
         "seven bits"},
        {"a wheel step of 5",
         fileAround(head + varint(1) + varint(32) + raw({0, 0, 2, 5}) + varint(0)), Kind::damaged,
         "wheel step"},
        {"hashes out of order",
         fileAround(head + varint(1) + varint(32) + QByteArray(2, '\0') + varint(0) + varint(2) +
                    varint(1) + QByteArray(8, '\0') + varint(0) + QByteArray(8, '\0')),
         Kind::damaged, "out of order"},
        {"trailing bytes", fileAround(body + "x"), Kind::damaged, "follow the end"},
        {"a string of 2^60 bytes", fileAround(varint(1ull << 60)), Kind::damaged,
         "program version out of range"},
        {"a number without end", fileAround(QByteArray(12, '\xff')), Kind::damaged, "64 bits"},
    };
    // ASSERT_FALSE is checked first, so the error fields are read only from a failed read.
    for (const Case &c : cases) {
        const ReplayRead read = decodeReplay(c.bytes);
        ASSERT_FALSE(read.replay) << c.name;
        EXPECT_EQ(read.error.kind, c.kind) << c.name;
        EXPECT_TRUE(read.error.detail.contains(QLatin1String(c.says)))
            << c.name << ": " << qPrintable(read.error.detail);
    }
}

namespace {

// A match recorded and played back in this process, on the fixture's small arena.
class RecordedMatch : public testing::Test
{
protected:
    void SetUp() override { files.writeAll(); }

    // Plays `ticks` through a recorder; returns the replay.
    Replay record(Settings s, const std::vector<TickInput> &ticks, bool desktop = false)
    {
        // The divisor and total time are set before begin, so the recorder stores them (see the
        // checks on timeDivisor and totalTime).
        GameState gs;
        gs.desktopMode = desktop;
        gs.timeDivisor = 2; // set with the wheel before the match
        gs.totalTime = 777;
        // The order is load players, begin with seed 4242, set up the match, then started; after
        // that each step is followed by stepped, and finish ends the recording, including when a
        // step returns ending before the inputs run out.
        MatchFolder::loadPlayers(gs, s);
        ReplayRecorder recorder;
        recorder.begin(gs, s, 4242);
        RecordingHost host;
        EXPECT_TRUE(setupMatch(gs, s, host));
        recorder.started(gs);
        for (const TickInput &t : ticks) {
            const StepResult r = step(gs, t);
            recorder.stepped(t, gs);
            if (r.outcome == StepResult::Outcome::ending)
                break;
        }
        return recorder.finish(gs);
    }

    // Plays a replay back; the tick of the first hash that differs, or 0 when all matched (a
    // divergence right after setup reports -1).
    long long playBack(const Replay &replay)
    {
        // The host's screen is the recorded desktop picture, so a desktop-mode setup grabs the
        // same image it grabbed when recording.
        GameState gs;
        ReplayMatch match(replay);
        struct ScreenHost : RecordingHost
        {
            QImage screen;
            QImage grabScreen() override { return screen; }
        } host;
        host.screen = match.desktopPicture();
        const ReplaySources sources = locateReplayFiles(replay);
        // The playback is set up from the located files; both the check and the setup must succeed
        // for the hashes to mean anything.
        EXPECT_TRUE(sources.allSame());
        EXPECT_TRUE(match.setUp(gs, host, sources));
        if (match.check(gs, 0))
            return -1;
        ReplayCursor cursor(replay);
        // Hashes are compared only at recorded hash ticks, so a change is reported at the next
        // hashed tick after it.
        while (!cursor.atEnd()) {
            step(gs, cursor.take());
            if (const auto d = match.check(gs, cursor.tickNumber()))
                return *d;
        }
        return 0;
    }

    // Fixed input: player 1 holds Up for 30 of every 50 ticks and presses Button1 every 20th tick;
    // player 2 holds Left for 10 of every 30 and presses Button2 every 25th. Tick 100 turns the
    // wheel -1, -1, +1, and tick 77 is not drawn.
    static std::vector<TickInput> duel(int count)
    {
        std::vector<TickInput> ticks;
        for (int i = 0; i < count; ++i) {
            TickInput t;
            t.lagCount = i == 0 ? 3200 : 16 + i % 2;
            t.keys[0].set(KeyState::Up, i % 50 < 30);
            t.keys[0].set(KeyState::Button1, i % 20 == 0);
            t.keys[1].set(KeyState::Left, i % 30 < 10);
            t.keys[1].set(KeyState::Button2, i % 25 == 0);
            if (i == 100)
                t.wheel = {-1, -1, 1};
            t.drawable = i != 77;
            ticks.push_back(t);
        }
        return ticks;
    }

    // Written to disk in SetUp, before each test.
    MatchFolder files;
};

} // namespace

TEST_F(RecordedMatch, PlaysBackWithEveryHashMatchingAndAFlippedKeyDiverges)
{
    const Replay replay = record(files.settings(), duel(400));
    ASSERT_EQ(replay.ticks.size(), 400u);
    // For 400 ticks: tick 0, then 60 to 360 (six hashes), then 400, which makes eight.
    ASSERT_EQ(replay.hashes.size(), 1u + 400 / 60 + 1); // after setup, every 60, the end
    EXPECT_EQ(replay.hashes.back().tick, 400u);
    EXPECT_EQ(replay.timeDivisor, 2);
    EXPECT_EQ(replay.totalTime, 777);
    EXPECT_EQ(replay.seed, 4242u);
    // Seven files: the two player pictures, the two sound collections and the arena's definition,
    // pictures and sounds.
    EXPECT_EQ(replay.files.size(), 7u);
    EXPECT_EQ(playBack(replay), 0);

    // Through the file's bytes and back it plays the same.
    const ReplayRead read = decodeReplay(encodeReplay(replay));
    ASSERT_TRUE(read.replay);
    EXPECT_EQ(playBack(*read.replay), 0);

    // Player 1 thrusts one tick more: the next hash shows it.
    Replay flipped = replay;
    // At tick 130, 130 % 50 = 30, so Up was released; holding it changes the state first seen by
    // the hash at tick 180.
    flipped.ticks[130].keys1.set(KeyState::Up, !flipped.ticks[130].keys1.held(KeyState::Up));
    EXPECT_EQ(playBack(flipped), 180);
    // Another seed draws other numbers from the first random choice on.
    Replay reseeded = replay;
    reseeded.seed = 1;
    EXPECT_NE(playBack(reseeded), 0);
    // A wheel step lost changes the speed of everything after it.
    Replay unwheeled = replay;
    // Tick 100 had steps -1, -1, +1, and it holds the only wheel steps, so dropping the last list
    // entry removes its +1; the next hash, at 120, differs.
    unwheeled.ticks[100].wheelCount = 2;
    unwheeled.wheel.pop_back();
    EXPECT_EQ(playBack(unwheeled), 120);
}

TEST_F(RecordedMatch, DesktopModeKeepsTheScreenCopy)
{
    // 70 ticks pass the hash at tick 60, so playback compares at least one hash after setup.
    const Replay replay = record(files.settings(), duel(70), true);
    ASSERT_TRUE(replay.desktopMode);
    const QImage copy = QImage::fromData(replay.desktopPicture, "PNG");
    ASSERT_FALSE(copy.isNull());
    EXPECT_EQ(copy.pixel(10, 10), QColor(Qt::yellow).rgb()); // what the host's screen showed
    EXPECT_EQ(playBack(replay), 0);
}

// Each change must alter the hash, and undoing it must bring back the first value.
TEST_F(RecordedMatch, StateHashSeesWhatMatters)
{
    GameState gs;
    const Settings s = files.settings();
    MatchFolder::loadPlayers(gs, s);
    RecordingHost host;
    ASSERT_TRUE(setupMatch(gs, s, host));
    const std::uint64_t before = matchStateHash(gs);
    EXPECT_EQ(matchStateHash(gs), before); // reading changes nothing
    const auto changes = [&](const char *what, auto change, auto undo) {
        change();
        EXPECT_NE(matchStateHash(gs), before) << what;
        undo();
        EXPECT_EQ(matchStateHash(gs), before) << what;
    };
    Tplayer &p = *gs.player2;
    changes(
        "x", [&] { p.moveBy(0.001, 0); }, [&] { p.moveBy(-0.001, 0); });
    changes(
        "velocity", [&] { p.vy += 1; }, [&] { p.vy -= 1; });
    changes(
        "angle", [&] { ++p.angle; }, [&] { --p.angle; });
    changes(
        "life", [&] { --p.life; }, [&] { ++p.life; });
    changes(
        "mana", [&] { --p.mana; }, [&] { ++p.mana; });
    changes(
        "ammo", [&] { ++p.ammo; }, [&] { --p.ammo; });
    changes(
        "divisor", [&] { ++gs.timeDivisor; }, [&] { --gs.timeDivisor; });
    // Drawing one number advances the generator; restoring the copied state must restore the hash,
    // so the generator's state is part of it.
    std::mt19937 saved = gs.rng;
    changes(
        "generator", [&] { gs.Random(10); }, [&] { gs.rng = saved; });
}

// With no folder given, files are looked for at their recorded paths; with a folder, by file name
// in that folder.
TEST_F(RecordedMatch, FilesAreCheckedAndFoundElsewhere)
{
    const Replay replay = record(files.settings(), duel(5));
    EXPECT_TRUE(locateReplayFiles(replay).allSame());

    // The same files in another folder, found there by name.
    WorkingFolder other;
    for (const char *name :
         {"blue.zki", "green.zki", "p1.zks", "p2.zks", "arena.env", "arena.zki", "arena.zks"})
        QFile::copy(files.path(name), QDir(other.path()).filePath(QLatin1String(name)));
    const ReplaySources moved = locateReplayFiles(replay, other.path());
    EXPECT_TRUE(moved.allSame());
    EXPECT_EQ(moved.settings.players[0].image, QDir(other.path()).filePath("blue.zki"));

    // Rewriting green.zki with another colour and removing arena.zks gives two problems; image2
    // comes first in the list, and envSounds is last.
    files.writePlayerImages("green.zki", Qt::darkGreen);
    QFile::remove(files.path("arena.zks"));
    const ReplaySources changed = locateReplayFiles(replay);
    ASSERT_FALSE(changed.allSame());
    EXPECT_EQ(changed.firstProblem()->role, "image2");
    EXPECT_EQ(changed.firstProblem()->status, ReplayFileCheck::Status::differs);
    EXPECT_EQ(changed.files.back().role, "envSounds");
    EXPECT_EQ(changed.files.back().status, ReplayFileCheck::Status::missing);
}

// A replay names its files by what the match read of them: an arena that only gained a comment,
// or a collection packed anew, still plays; a changed value does not. Replays of format 2 named
// the files' bytes and are still checked that way.
TEST_F(RecordedMatch, FilesCountAsChangedOnlyWhenWhatTheMatchReadsChanges)
{
    // An arena that gains nothing from its comments or layout; the replay is recorded with this
    // exact text.
    const QByteArray arena = "[ZK3 enviroment]\nsource=arena.zki\nsound=arena.zks\nback=back\n"
                             "[sprite1]\nimage=back\nx=5\ny=7\n";
    writeBytes(files.path("arena.env"), arena);
    const Replay replay = record(files.settings(), duel(5));
    const QByteArray bytes = readBytes(files.path("arena.env"));
    // Format 2 hashes the raw bytes of each file, so with this text in place every file matches.
    Replay byBytes = replay;
    byBytes.version = 2;
    for (ReplayFile &f : byBytes.files)
        f.sha256 = QCryptographicHash::hash(readBytes(files.path(f.path.toUtf8().constData())),
                                            QCryptographicHash::Sha256);
    ASSERT_TRUE(locateReplayFiles(byBytes).allSame());

    struct Case
    {
        const char *name;
        QByteArray env;
        bool same;
    };
    // Every case changes the file's bytes, so the byte-hashed replay reports the env file as
    // changed each time, while the current replay does so only when a value or a key changes.
    const Case cases[] = {
        {"comment and blank lines", "; moja aréna\n\n" + arena + "\n; koniec\n", true},
        {"CRLF line ends", QByteArray(arena).replace("\n", "\r\n"), true},
        {"key order and case, blanks around values",
         "[zk3 ENVIROMENT]\nBACK = back\nsound=arena.zks\nsource=arena.zki\n[Sprite1]\ny=7\n"
         "image=back\nX=5\n",
         true},
        {"a value", QByteArray(arena).replace("x=5", "x=6"), false},
        {"a key more", arena + "push=1\n", false},
        {"the same key twice: the first one counts", arena + "x=9\n", true},
    };
    // The env file is entry 4 in the list of files; the role check guards that index.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(files.path("arena.env"), c.env);
        const ReplaySources now = locateReplayFiles(replay);
        ASSERT_EQ(now.files[4].role, "env");
        EXPECT_EQ(now.files[4].status,
                  c.same ? ReplayFileCheck::Status::same : ReplayFileCheck::Status::differs);
        EXPECT_EQ(locateReplayFiles(byBytes).files[4].status, ReplayFileCheck::Status::differs);
    }
    // Puts back the recorded arena text for the sound tests.
    writeBytes(files.path("arena.env"), bytes);

    // The sound collection packed by hand: another member name, a comment and other key order
    // in its index, stored rather than deflated.
    StoredZip zip;
    // The index names the member boom.wav, whose bytes are taken from the sound1.wav member of the
    // collection as recorded.
    zip.add("index.ini", "; zvuky\r\n[collection]\r\ncount=1\r\nkind=sounds\r\n[sound1]\r\n"
                         "file=boom.wav\r\nname=boom\r\n");
    zip.add("boom.wav", readCollectionMember(files.path("arena.zks"), "sound1.wav"));
    const QByteArray packed = readBytes(files.path("arena.zks"));
    writeBytes(files.path("arena.zks"), zip.bytes());
    // The sound the match reads is the same, so only the byte-hashed replay sees a change.
    EXPECT_TRUE(locateReplayFiles(replay).allSame());
    EXPECT_EQ(locateReplayFiles(byBytes).firstProblem()->role, "envSounds");
    // A member that the index does not name does not count.
    zip.add("extra.wav", "not read by the index");
    writeBytes(files.path("arena.zks"), zip.bytes());
    EXPECT_TRUE(locateReplayFiles(replay).allSame());

    // Anything a look-up would read differently: the volume of the sound.
    StoredZip louder;
    // Same sound bytes and name, but with a volume; it is read from boom.wav, because arena.zks is
    // now the hand-packed collection.
    louder.add("index.ini", "[collection]\nkind=sounds\ncount=1\n[sound1]\nname=boom\n"
                            "file=a.wav\nvolume=50\n");
    louder.add("a.wav", readCollectionMember(files.path("arena.zks"), "boom.wav"));
    writeBytes(files.path("arena.zks"), louder.bytes());
    EXPECT_EQ(locateReplayFiles(replay).firstProblem()->role, "envSounds");
    EXPECT_EQ(locateReplayFiles(replay).firstProblem()->status, ReplayFileCheck::Status::differs);
    // Restoring the original bytes makes every file match again.
    writeBytes(files.path("arena.zks"), packed);
    EXPECT_TRUE(locateReplayFiles(replay).allSame());
}

// 103 saves one hour apart plus one more in the same second as the last gives 104 replays of ours;
// keeping 100 removes the four oldest (hours 0 to 3 after the start), while hour 4 and the user's
// own file stay.
TEST(ReplayFolder, KeepsTheHundredNewestAndNothingElseGoes)
{
    WorkingFolder dir;
    const QString folder = QDir(dir.path()).filePath("replays");
    const Replay replay = sampleReplay();
    const QDateTime start(QDate(2024, 1, 1), QTime(12, 0, 0));
    QDir().mkpath(folder);
    writeBytes(QDir(folder).filePath("moje.zkr"), "a replay of the user's own name");
    QString first, last;
    for (int i = 0; i < 103; ++i) {
        last = saveReplay(replay, start.addSecs(i * 3600), folder);
        if (i == 0)
            first = last;
    }
    EXPECT_EQ(QFileInfo(last).fileName(), "2024-01-05_18-00-00.zkr");
    // A second match in the same second gets a name of its own.
    const QString twin = saveReplay(replay, start.addSecs(102 * 3600), folder);
    EXPECT_EQ(QFileInfo(twin).fileName(), "2024-01-05_18-00-00_2.zkr");
    const QStringList left = QDir(folder).entryList({"*.zkr"}, QDir::Files, QDir::Name);
    EXPECT_EQ(left.size(), 101); // 100 of ours and the user's own
    EXPECT_TRUE(left.contains("moje.zkr"));
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_FALSE(left.contains("2024-01-01_15-00-00.zkr")); // the fourth oldest is gone too
    EXPECT_TRUE(left.contains("2024-01-01_16-00-00.zkr"));
    // The newest file is still a complete, readable replay.
    ASSERT_TRUE(decodeReplay(readBytes(twin)).replay);
}
