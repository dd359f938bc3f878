/*
 * Tests the image and sound collection archives: records written with writeImageCollection or
 * writeSoundCollection must read back unchanged, and identical input must give identical bytes.
 * Bad names, damaged or hand-built archives and out-of-range index values must each fail with an
 * Error whose text names the file and the offending entry. Hand-made indexes are read both from a
 * folder and from inside an archive, following the program's INI rules. Archives are built member
 * by member with StoredZip, and member contents come from pngBytes and sineWav.
 */
#include "platform/core/collection.h"
#include "platform/core/error.h"
#include "tests/support/storedzip.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Two records that differ in every field the round trip compares: a 64 x 32 opaque picture with a
// 32 x 32 pattern, and a 3 x 5 transparent one with a non-ASCII name.
std::vector<ImageRecord> sampleImages()
{
    QImage a(64, 32, QImage::Format_ARGB32);
    a.fill(qRgba(10, 20, 30, 255));
    // The one pixel with alpha 128 checks that partial transparency survives the write and read,
    // not just full opacity.
    a.setPixel(5, 7, qRgba(200, 100, 50, 128));
    QImage b(3, 5, QImage::Format_ARGB32);
    b.fill(qRgb(255, 0, 255));
    // The second record's colour key is the same magenta that b is filled with, so every pixel of
    // b matches the key.
    return {{QStringLiteral("telo0"), a, 32, 32, false, 0},
            {QStringLiteral("Strela žltá"), b, 0, 0, true, qRgb(255, 0, 255)}};
}

// Turns a thrown Error into its text so tests can search it; when f throws nothing, the "(no
// error)" text makes any contains() check fail. Exceptions of other types are not caught and fail
// the test on their own.
QString errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.text();
    }
    return QStringLiteral("(no error)");
}

} // namespace

TEST(Collection, ImagesRoundTripKeepFieldsPixelsAndOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.zki"));
    const auto written = sampleImages();
    writeImageCollection(path, written);
    const auto read = readImageCollection(path);
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].name, written[i].name);
        EXPECT_EQ(read[i].patternWidth, written[i].patternWidth);
        EXPECT_EQ(read[i].patternHeight, written[i].patternHeight);
        EXPECT_EQ(read[i].transparent, written[i].transparent);
        // Only the low 24 bits are compared, so the key's red, green and blue must survive but its
        // top byte may come back different.
        EXPECT_EQ(read[i].colorKey & 0xffffff, written[i].colorKey & 0xffffff);
        // Both sides are converted to ARGB32 first, so the test compares pixels and not whichever
        // storage format the reader chose.
        EXPECT_EQ(read[i].picture.convertToFormat(QImage::Format_ARGB32),
                  written[i].picture.convertToFormat(QImage::Format_ARGB32));
    }
}

TEST(Collection, SoundsRoundTripKeepFieldsAndData)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.zks"));
    // The second record uses the edge values volume 0, pan 100 and frequency 0, and writes its
    // file name with an upper-case extension.
    std::vector<SoundRecord> written = {
        {QStringLiteral("fire"), sineWav(50), QStringLiteral("x.wav"), 80, -40, 11025, false, 3},
        {QStringLiteral("shield on"), sineWav(20), QStringLiteral("y.WAV"), 0, 100, 0, true, 0}};
    writeSoundCollection(path, written);
    const auto read = readSoundCollection(path);
    ASSERT_EQ(read.size(), 2u);
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].name, written[i].name);
        EXPECT_EQ(read[i].data, written[i].data);
        EXPECT_EQ(read[i].volume, written[i].volume);
        EXPECT_EQ(read[i].pan, written[i].pan);
        EXPECT_EQ(read[i].frequency, written[i].frequency);
        EXPECT_EQ(read[i].looped, written[i].looped);
        EXPECT_EQ(read[i].maxPlaying, written[i].maxPlaying);
        // The file name is not compared exactly: even the record written as "y.WAV" must come back
        // ending in lower-case ".wav".
        EXPECT_TRUE(read[i].fileName.endsWith(QLatin1String(".wav")));
    }
}

TEST(Collection, WritingIsDeterministic)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.zki"));
    const QString b = dir.filePath(QStringLiteral("b.zki"));
    writeImageCollection(a, sampleImages());
    // Two seconds apart: a clock time stamp would differ in the archive's DOS time.
    QThread::msleep(2100);
    writeImageCollection(b, sampleImages());
    // Comparing raw bytes catches anything in the output that depends on the moment of writing.
    EXPECT_EQ(readBytes(a), readBytes(b));
}

TEST(Collection, NamesThatWouldNotSurviveTheIndexAreRefused)
{
    QTemporaryDir dir;
    // An empty name, one with a leading blank and one with a line break, each placed in the second
    // record.
    for (const QString &name : {QString(), QStringLiteral(" x"), QStringLiteral("a\nb")}) {
        auto records = sampleImages();
        records[1].name = name;
        // Records are numbered from 1 in the error text, so the second record must be reported as
        // [image2].
        EXPECT_TRUE(errorOf([&] {
                        writeImageCollection(dir.filePath(QStringLiteral("n.zki")), records);
                    }).contains(QLatin1String("[image2]")))
            << name.toStdString();
    }
}

// Each bad archive must give an error naming the file and, where there is one, the entry.
TEST(Collection, BadArchivesGiveClearErrors)
{
    QTemporaryDir dir;
    // Two entries, so each damage case can hit the second entry and check that the error names
    // [image2] and 'b'.
    const QByteArray goodIndex = "[collection]\nkind=images\ncount=2\n"
                                 "[image1]\nname=a\nfile=a.png\n"
                                 "[image2]\nname=b\nfile=b.png\n";
    writeImageCollection(dir.filePath(QStringLiteral("valid.zki")), sampleImages());
    // A real archive written by the code under test, cut in half by the "truncated" case.
    const QByteArray valid = readBytes(dir.filePath(QStringLiteral("valid.zki")));
    struct Case
    {
        const char *label;
        std::function<QByteArray()> archive;
        const char *expected; // a part of the text besides the file name
    };
    const Case cases[] = {
        {"plain text", [] { return QByteArray("[collection]\nkind=images\n"); },
         "not a collection archive"},
        {"empty file", [] { return QByteArray(); }, "not a collection archive"},
        {"truncated", [&] { return valid.left(valid.size() / 2); }, "not a collection archive"},
        {"damaged member data",
         [&] {
             // The directory is intact but a member's bytes no longer match their checksum.
             StoredZip z;
             z.add("index.ini", goodIndex);
             z.add("a.png", pngBytes(2, 2));
             z.add("b.png", pngBytes(2, 2));
             QByteArray b = z.bytes();
             // b.png is added last, so the last "IDAT" lies in its data; the byte 6 past the
             // marker is inside the chunk's data, and XOR with 0x5a always changes it.
             const qsizetype at = b.lastIndexOf("IDAT");
             b[at + 6] = char(b[at + 6] ^ 0x5a);
             return b;
         },
         "entry [image2] 'b': member 'b.png' is damaged"},
        {"no index",
         [&] {
             StoredZip z;
             z.add("a.png", pngBytes(2, 2));
             return z.bytes();
         },
         "member 'index.ini' is missing"},
        {"sound index read as images",
         [&] {
             StoredZip z;
             z.add("index.ini", "[collection]\nkind=sounds\ncount=0\n");
             return z.bytes();
         },
         "not a collection of images"},
        {"missing member",
         [&] {
             StoredZip z;
             z.add("index.ini", goodIndex);
             z.add("a.png", pngBytes(2, 2));
             return z.bytes();
         },
         "entry [image2] 'b': member 'b.png' is missing"},
        {"picture that does not decode",
         [&] {
             StoredZip z;
             z.add("index.ini", goodIndex);
             z.add("a.png", pngBytes(2, 2));
             z.add("b.png", "\x89PNG\r\n\x1a\n garbage");
             return z.bytes();
         },
         "entry [image2] 'b': the picture does not decode"},
        {"picture with a chunk that claims 2 GiB",
         [&] {
             // The PNG library would set aside the claimed length before finding it missing.
             QByteArray png = pngBytes(2, 2);
             // The new chunk is inserted 4 bytes before "IDAT", in front of that chunk's length
             // field, so the PNG stays well formed up to it. It carries a huge length but only two
             // data bytes.
             png.insert(png.indexOf("IDAT") - 4, QByteArray("\x7f\xff\xff\xf0tEXtab", 10));
             StoredZip z;
             z.add("index.ini", goodIndex);
             z.add("a.png", pngBytes(2, 2));
             z.add("b.png", png);
             return z.bytes();
         },
         "entry [image2] 'b': the picture does not decode"},
        {"picture wider than 8192",
         [&] {
             StoredZip z;
             z.add("index.ini", goodIndex);
             // One pixel wider than the 8192 limit; the error must give the real size and the
             // limit.
             z.add("a.png", pngBytes(8193, 1));
             z.add("b.png", pngBytes(2, 2));
             return z.bytes();
         },
         "entry [image1] 'a': the picture is 8193 x 1, larger than 8192 x 8192"},
        {"index without name",
         [&] {
             StoredZip z;
             z.add("index.ini", "[collection]\nkind=images\ncount=1\n[image1]\nfile=a.png\n");
             z.add("a.png", pngBytes(2, 2));
             return z.bytes();
         },
         "entry [image1] has no name"},
        {"count beyond the sections",
         [&] {
             StoredZip z;
             // count=2 with only an [image1] section: the missing second entry must be reported,
             // not silently skipped.
             z.add("index.ini",
                   "[collection]\nkind=images\ncount=2\n[image1]\nname=a\nfile=a.png\n");
             z.add("a.png", pngBytes(2, 2));
             return z.bytes();
         },
         "entry [image2] is missing"},
        {"bad count",
         [&] {
             StoredZip z;
             // A count this large must be refused up front rather than used to size anything.
             z.add("index.ini", "[collection]\nkind=images\ncount=2000000000\n");
             return z.bytes();
         },
         "no valid count"},
        {"bad number",
         [&] {
             StoredZip z;
             z.add("index.ini", "[collection]\nkind=images\ncount=1\n[image1]\nname=a\nfile=a.png\n"
                                "patternWidth=wide\n");
             z.add("a.png", pngBytes(2, 2));
             return z.bytes();
         },
         "patternWidth=wide"},
        {"member that claims 1 GiB",
         [&] {
             StoredZip z;
             // The third argument makes the member claim 1 GiB. The only text required beyond the
             // path is a quote mark, so mainly the time limit below checks that the claim is not
             // acted on.
             z.add("index.ini", goodIndex, qint64(1) << 30);
             return z.bytes();
         },
         "'"},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(QStringLiteral("bad.zki"));
        // Every case overwrites the same path, so each read sees only that case's bytes.
        writeBytes(path, c.archive());
        QElapsedTimer timer;
        timer.start();
        const QString text = errorOf([&] { readImageCollection(path); });
        // Every error must contain the full path passed to readImageCollection.
        EXPECT_TRUE(text.contains(path)) << c.label << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.expected)))
            << c.label << ": " << text.toStdString();
        // Each failure must come within two seconds, which catches readers that allocate or read
        // the sizes an archive claims.
        EXPECT_LT(timer.elapsed(), 2000) << c.label;
    }
}

TEST(Collection, BadSoundsNameTheEntry)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.zks"));
    StoredZip z;
    z.add("index.ini", "[collection]\nkind=sounds\ncount=2\n[sound1]\nname=fire\nfile=a.wav\n"
                       "[sound2]\nname=gun\nfile=b.wav\n");
    z.add("a.wav", sineWav(10));
    // Begins like a wave file but is not one; the error must still name the entry [sound2] 'gun'.
    z.add("b.wav", "RIFF but not really a wave");
    z.save(path);
    const QString text = errorOf([&] { readSoundCollection(path); });
    EXPECT_TRUE(text.contains(path)) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("entry [sound2] 'gun'"))) << text.toStdString();

    StoredZip range;
    range.add("index.ini", "[collection]\nkind=sounds\ncount=1\n[sound1]\nname=fire\nfile=a.wav\n"
                           "pan=-101\n");
    range.add("a.wav", sineWav(10));
    range.save(path);
    EXPECT_TRUE(errorOf([&] { readSoundCollection(path); }).contains(QLatin1String("pan=-101")));
}

TEST(Collection, FolderIndexMayLeaveOutKindAndCount)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("pics"));
    writeBytes(dir.filePath(QStringLiteral("pics/a.png")), pngBytes(4, 6));
    const QString index = dir.filePath(QStringLiteral("index.ini"));
    // The sections come out of order, with a gap at image3, an upper-case section name and blanks
    // around a key. The picture paths are relative to the index's folder, not the working
    // directory.
    writeBytes(index, "; made by hand\n[image4]\nname=after a gap\nfile=pics/a.png\n[IMAGE1]\n"
                      "Name = hrac\nfile=pics/a.png\n[image2]\nname=again\nfile=pics/a.png\n");
    // Every entry section, in the order of the numbers.
    const auto records = readImageIndex(index);
    // Three records sorted by section number: IMAGE1, image2, image4.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].name, QStringLiteral("hrac"));
    EXPECT_EQ(records[0].picture.size(), QSize(4, 6));
    EXPECT_EQ(records[2].name, QStringLiteral("after a gap"));
    // The sections are image sections, so as sounds it holds nothing.
    EXPECT_TRUE(readSoundIndex(index).empty());
}

// The index follows the program's INI rules: comments, letter case, blanks, CRLF line ends, a
// byte order mark and repeated keys (the first counts) read as they always have.
TEST(Collection, IndexSyntaxOfHandMadeIndexes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hand.zks"));
    StoredZip z;
    // A byte order mark, CRLF and LF line ends mixed, an upper-case section and key, a padded
    // name, a repeated volume, a commented-out pan and a line with no "=". The last line reopens
    // [sound1] to add pan=-30.
    z.add("index.ini", "\xEF\xBB\xBF; made by hand\r\n[Collection]\r\nKIND = Sounds\r\n"
                       "count=2\r\n\r\n[SOUND1]\r\n  Name  =  fire at will  \r\n"
                       "file=a.wav\r\nvolume=80\r\nvolume=20\r\n; pan=7\r\nnot a key\r\n"
                       "[sound2]\nname=\xc5\xa0t\xc3\xadt\nfile=b.wav\nlooped=1\n"
                       "[sound1]\npan=-30\n");
    z.add("a.wav", sineWav(10));
    z.add("b.wav", sineWav(10));
    z.save(path);
    // The kind is written as "Sounds" but must be reported in lower case.
    EXPECT_EQ(collectionKind(path), QStringLiteral("sounds"));
    const auto records = readSoundCollection(path);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name, QStringLiteral("fire at will"));
    // The first of the two volume lines counts, so 80 and not 20.
    EXPECT_EQ(records[0].volume, 80);
    EXPECT_EQ(records[0].pan, -30); // a repeated section continues the first
    EXPECT_EQ(records[1].name, QStringLiteral("Štít"));
    EXPECT_TRUE(records[1].looped);
}
