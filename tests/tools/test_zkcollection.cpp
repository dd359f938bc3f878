/*
 * Tests the zkcollection command-line tool end to end by starting it as a separate process on
 * files built inside a fresh temporary folder. Each test writes a source folder (an index.ini plus
 * PNG or WAV members) or a hand-built stored zip, runs make, list, unpack, sheet or add, and then
 * checks the exit status, the tab-separated listing, the stderr text and the files left behind.
 * Round trips (make, unpack, make again) must give byte-identical archives. Exit status 0 means
 * success, 1 a bad input and 2 a usage error, while run reports -1 for a crash or timeout.
 */
#include "tests/support/storedzip.h"
#include "tests/support/testfiles.h"

#include "platform/core/ini.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Outcome of one tool run, with stdout and stderr decoded from UTF-8.
struct Result
{
    // Stays -1 when the process timed out or did not exit normally, so it can never pass as 0, 1
    // or 2.
    int exitCode = -1;
    QString out, err;
};

// Starts the tool at the path given by the ZKCOLLECTION macro and blocks until it ends, with a
// limit of 30 seconds.
Result run(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(ZKCOLLECTION), args);
    Result r;
    // On timeout the process is killed and awaited again, so it does not outlive the QProcess. err
    // then says "timed out", so that text shows up in failing assertions.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("timed out");
        return r;
    }
    // A crash gives a normal-looking exit code from Qt, so it is mapped to -1 instead.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Output is read only after the process has finished, so nothing is lost. UTF-8 decoding keeps
    // non-ASCII entry names comparable.
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Writes the file, making its folder first, as a user building a source folder would.
void writeFile(const QString &path, const QByteArray &bytes)
{
    // Creates missing parent folders, so callers can write nested paths such as "src/red.png" or
    // "new/kamen.png" directly.
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeBytes(path, bytes);
}

// Each test gets its own QTemporaryDir, which is removed with the fixture, so no test sees
// another's files.
class Zkcollection : public ::testing::Test
{
protected:
    // Resolves a UTF-8 name relative to the temporary folder. It is used both for inputs and for
    // where outputs are expected.
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }

    // A folder with an index and its member files, as a user would make it.
    void imageSource()
    {
        // The red 64 x 32 picture with a 32 x 32 pattern holds two patterns side by side. The 5 x
        // 7 magenta picture is the colour-keyed one.
        writeFile(path("src/red.png"), pngBytes(64, 32, Qt::red));
        writeFile(path("src/key.png"), pngBytes(5, 7, QColor(255, 0, 255)));
        // There is no count key, and colorKey is written in upper case. The listing in the first
        // test reports it as #ff00ff.
        writeFile(path("src/index.ini"), "[collection]\nkind=images\n"
                                         "[image1]\nname=telo0\nfile=red.png\n"
                                         "patternWidth=32\npatternHeight=32\n"
                                         "[image2]\nname=Strela0\nfile=key.png\ntransparent=1\n"
                                         "colorKey=#FF00FF\n");
    }
    void soundSource()
    {
        // Two sine waves are made, the second at 11025. The same helper calls later give the
        // expected member sizes and unpacked bytes.
        writeFile(path("snd/a.wav"), sineWav(100));
        writeFile(path("snd/b.wav"), sineWav(30, 11025));
        // This index has no [collection] section. Sound1 sets volume and pan, and sound2 sets
        // looped, frequency and maxPlaying, so each default shows up in one of the two listings.
        writeFile(path("snd/index.ini"), "[sound1]\nname=fire\nfile=a.wav\nvolume=80\npan=-50\n"
                                         "[sound2]\nname=water\nfile=b.wav\nlooped=1\n"
                                         "frequency=22050\nmaxPlaying=3\n");
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(Zkcollection, ImagesMakeListUnpackAndMakeAgain)
{
    imageSource();
    // Builds the archive from the source folder.
    ASSERT_EQ(run({"make", path("src/index.ini"), path("a.zki")}).exitCode, 0);
    const Result list = run({"list", path("a.zki")});
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    // One line per entry: its number, then key=value fields separated by tabs. Fields missing from
    // the index are listed with their defaults (0 and #000000).
    EXPECT_EQ(list.out,
              QStringLiteral("1\tname=telo0\tsize=64x32\tpatternWidth=32\tpatternHeight=32"
                             "\ttransparent=0\tcolorKey=#000000\n"
                             "2\tname=Strela0\tsize=5x7\tpatternWidth=0\tpatternHeight=0"
                             "\ttransparent=1\tcolorKey=#ff00ff\n"));
    // What unpack gives back is itself a source that makes the same bytes.
    ASSERT_EQ(run({"unpack", path("a.zki"), path("out")}).exitCode, 0);
    // QDir sorts by name ignoring case by default, which puts Strela0.png between index.ini and
    // telo0.png. Unpacked pictures are named after their entries, not after the source files.
    EXPECT_EQ(QDir(path("out")).entryList(QDir::Files),
              QStringList({"index.ini", "Strela0.png", "telo0.png"}));
    ASSERT_EQ(run({"make", path("out/index.ini"), path("b.zki")}).exitCode, 0);
    // The unpacked folder uses different file names, yet make must produce exactly the same
    // archive bytes.
    EXPECT_EQ(readBytes(path("a.zki")), readBytes(path("b.zki")));
}

TEST_F(Zkcollection, SoundsMakeAndList)
{
    soundSource();
    const Result make = run({"make", path("snd/index.ini"), path("s.zks")});
    ASSERT_EQ(make.exitCode, 0) << make.err.toStdString();
    const Result list = run({"list", path("s.zks")});
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    // Expected sizes come from the same helper as the source files, so the listing's bytes= field
    // is checked without fixed numbers.
    const QString bytesA = QString::number(sineWav(100).size());
    const QString bytesB = QString::number(sineWav(30, 11025).size());
    // Members are stored as sound1.wav and sound2.wav whatever the source names were. Defaults are
    // volume=100, pan=0, frequency=0, looped=0 and maxPlaying=0.
    EXPECT_EQ(list.out,
              QStringLiteral("1\tname=fire\tfile=sound1.wav\tbytes=%1\tvolume=80\tpan=-50\t"
                             "frequency=0\tlooped=0\tmaxPlaying=0\n"
                             "2\tname=water\tfile=sound2.wav\tbytes=%2\tvolume=100\tpan=0\t"
                             "frequency=22050\tlooped=1\tmaxPlaying=3\n")
                  .arg(bytesA, bytesB));
    ASSERT_EQ(run({"unpack", path("s.zks"), path("out")}).exitCode, 0);
    // Unpack writes the wave back unchanged, named after its entry "fire".
    EXPECT_EQ(readBytes(path("out/fire.wav")), sineWav(100));
    ASSERT_EQ(run({"make", path("out/index.ini"), path("again.zks")}).exitCode, 0);
    EXPECT_EQ(readBytes(path("again.zks")), readBytes(path("s.zks")));
}

// Every bad input: exit status 1 and a message naming the file and, where there is one, the
// entry.
TEST_F(Zkcollection, BadInputsFailWithTheFileAndEntry)
{
    imageSource();
    // This valid archive is also the base for the truncated case, which cuts off its last 30
    // bytes.
    ASSERT_EQ(run({"make", path("src/index.ini"), path("good.zki")}).exitCode, 0);
    const QByteArray good = readBytes(path("good.zki"));
    const QByteArray index = "[image1]\nname=a\nfile=a.png\n[image2]\nname=b\nfile=b.png\n";
    struct Case
    {
        const char *label;
        std::function<void(const QString &folder)> prepare; // writes folder/index.ini or x.zki
        const char *command;                                // make or list
        const char *expected;
    } cases[] = {
        {"not a collection", [](const QString &f) { writeFile(f + "/x.zki", "hello"); }, "list",
         "not a collection archive"},
        {"truncated archive",
         [&](const QString &f) { writeFile(f + "/x.zki", good.left(good.size() - 30)); }, "list",
         "not a collection archive"},
        {"missing member in an archive",
         [&](const QString &f) {
             // The archive is built by hand so the index can name b.png while that member is
             // absent. count=2 matches the index, so only the missing member can fail.
             StoredZip z;
             z.add("index.ini", "[collection]\nkind=images\ncount=2\n" + index);
             z.add("a.png", pngBytes(2, 2, Qt::red));
             z.save(f + "/x.zki");
         },
         "list", "entry [image2] 'b': member 'b.png' is missing"},
        {"missing member file",
         [&](const QString &f) {
             writeFile(f + "/index.ini", index);
             writeFile(f + "/a.png", pngBytes(2, 2, Qt::red));
         },
         "make", "entry [image2] 'b': file"},
        {"picture that does not decode",
         [&](const QString &f) {
             writeFile(f + "/index.ini", index);
             writeFile(f + "/a.png", "not a picture");
             writeFile(f + "/b.png", pngBytes(2, 2, Qt::red));
         },
         "make", "entry [image1] 'a': the picture does not decode"},
        {"picture larger than 8192 x 8192",
         [&](const QString &f) {
             writeFile(f + "/index.ini", index);
             writeFile(f + "/a.png", pngBytes(2, 2, Qt::red));
             // A height of 8193 is one pixel over the limit while the width is 1, so each
             // dimension is checked on its own.
             writeFile(f + "/b.png", pngBytes(1, 8193, Qt::red));
         },
         "make", "entry [image2] 'b': the picture is 1 x 8193"},
        {"index without name",
         [&](const QString &f) {
             writeFile(f + "/index.ini", "[image1]\nfile=a.png\n");
             writeFile(f + "/a.png", pngBytes(2, 2, Qt::red));
         },
         "make", "entry [image1] has no name"},
    };
    int n = 0;
    for (const Case &c : cases) {
        // Each case gets its own folder (case1, case2, ...), so files from one case cannot satisfy
        // or break another.
        const QString folder = dir.filePath(QStringLiteral("case%1").arg(++n));
        QDir().mkpath(folder);
        c.prepare(folder);
        // make reads folder/index.ini and writes out.zki, while list reads folder/x.zki. The input
        // path must appear in the message.
        const bool make = QByteArray(c.command) == "make";
        const QString input = folder + (make ? "/index.ini" : "/x.zki");
        const Result r = make ? run({"make", input, folder + "/out.zki"}) : run({"list", input});
        EXPECT_EQ(r.exitCode, 1) << c.label;
        EXPECT_TRUE(r.err.contains(input)) << c.label << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.expected)))
            << c.label << ": " << r.err.toStdString();
        if (make) {
            // A failed make must leave no output file, not even a partial one.
            EXPECT_FALSE(QFile::exists(folder + "/out.zki")) << c.label;
        }
    }
    // The same valid source written to a .zip name fails with status 1, although the .zki name
    // above succeeded.
    EXPECT_EQ(run({"make", path("src/index.ini"), path("a.zip")}).exitCode, 1);
    // A missing argument is a usage error, status 2, and is kept distinct from the bad-input
    // status 1.
    EXPECT_EQ(run({"list"}).exitCode, 2);
}

TEST_F(Zkcollection, UnpackRefusesNamesThatLeaveTheFolder)
{
    // Covers a parent step, an absolute path, a nested escape, a backslash separator and a
    // drive-letter prefix.
    for (const char *name :
         {"../evil.txt", "/tmp/evil.txt", "a/../../evil.txt", "..\\evil.txt", "C:evil.txt"}) {
        StoredZip z;
        z.add("index.ini", "[collection]\nkind=images\ncount=0\n");
        z.add(name, "bad");
        z.save(path("x.zki"));
        // The target is nested one level deep, so a one-level escape would land in
        // target/evil.txt, which is checked below.
        const Result r = run({"unpack", path("x.zki"), path("target/inner")});
        EXPECT_EQ(r.exitCode, 1) << name;
        EXPECT_TRUE(r.err.contains(QLatin1String("would leave the target folder"))) << name;
        EXPECT_FALSE(QFile::exists(path("target/evil.txt"))) << name;
        // Not even index.ini is written: bad names are rejected before any member is extracted.
        EXPECT_FALSE(QFile::exists(path("target/inner/index.ini"))) << name;
    }
}

TEST_F(Zkcollection, SheetShowsEveryPictureAtOneOrFourTimes)
{
    imageSource();
    ASSERT_EQ(run({"make", path("src/index.ini"), path("a.zki")}).exitCode, 0);
    // Renders a sheet at one times, then at four times with --zoom.
    const Result plain = run({"sheet", path("a.zki"), path("sheet.png")});
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    const Result zoomed = run({"sheet", path("a.zki"), path("zoom.png"), "--zoom"});
    ASSERT_EQ(zoomed.exitCode, 0) << zoomed.err.toStdString();
    const QImage sheet(path("sheet.png")), zoom(path("zoom.png"));
    ASSERT_FALSE(sheet.isNull());
    ASSERT_FALSE(zoom.isNull());
    // The first picture sits at the top-left margin: red over its whole 64 x 32 (or 256 x 128).
    EXPECT_EQ(sheet.pixel(8, 8), QColor(Qt::red).rgba());
    // The bottom-right pixel of the first picture: the margin of 8 plus 63 and 31.
    EXPECT_EQ(sheet.pixel(8 + 63, 8 + 31), QColor(Qt::red).rgba());
    // At four times the 64 x 32 picture covers 256 x 128, so its last pixel is at 8 + 255, 8 +
    // 127.
    EXPECT_EQ(zoom.pixel(8 + 255, 8 + 127), QColor(Qt::red).rgba());
    EXPECT_GT(zoom.width(), sheet.width());
    // The colour-keyed picture shows the checkerboard, not magenta.
    bool magenta = false;
    // Scans the whole sheet for exact magenta. Any hit would mean the colour key was drawn instead
    // of made transparent.
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            magenta |= sheet.pixel(x, y) == qRgb(255, 0, 255);
    EXPECT_FALSE(magenta);
    // Given an index file instead of an archive, sheet fails with status 1.
    EXPECT_EQ(run({"sheet", path("src/index.ini"), path("bad.png")}).exitCode, 1);
}

TEST_F(Zkcollection, UnpackOpensOnceMakesFoldersAndLeavesNothingOnFailure)
{
    // Many members, folder members among them.
    StoredZip many;
    // count=0 alongside 2001 members shows that the count refers to index entries, not archive
    // members.
    many.add("index.ini", "[collection]\nkind=sounds\ncount=0\n");
    // A name ending in '/' is a folder member and must become a real directory.
    many.add("extra/", "");
    // All 2000 empty files must be written, which is checked after the unpack.
    for (int i = 0; i < 2000; ++i)
        many.add("extra/empty" + QByteArray::number(i), "");
    many.save(path("many.zks"));
    const Result ok = run({"unpack", path("many.zks"), path("many")});
    ASSERT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    EXPECT_TRUE(QFileInfo(path("many/extra")).isDir());
    EXPECT_EQ(QDir(path("many/extra")).entryList(QDir::Files).size(), 2000);

    // A damaged last member fails the whole unpack: no target, no half-made folder beside it.
    StoredZip damaged;
    damaged.add("index.ini", "[collection]\nkind=images\ncount=0\n");
    damaged.add("image1.png", "not a picture, but intact");
    damaged.add("image2.png", "its checksum will not match");
    // Members are stored uncompressed, so the text appears verbatim in the bytes. Changing its
    // first 'i' to 'I' makes the last member's checksum fail while its size stays the same.
    QByteArray bytes = damaged.bytes();
    bytes[bytes.indexOf("its checksum")] = 'I';
    writeFile(path("damaged.zki"), bytes);
    const Result bad = run({"unpack", path("damaged.zki"), path("out")});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.contains(path("damaged.zki"))) << bad.err.toStdString();
    EXPECT_TRUE(bad.err.contains("image2.png")) << bad.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("out")));
    // No sibling such as a temporary out folder may be left beside the failed target.
    EXPECT_EQ(QDir(path("")).entryList({"out*"}, QDir::AllEntries), QStringList());

    // Sizes beyond what the readers accept are refused before anything is written.
    StoredZip huge;
    huge.add("index.ini", "[collection]\nkind=sounds\ncount=0\n");
    // Each member is 60 MiB, under the limit on its own, but 9 x 60 = 540 MiB in total exceeds 512
    // MiB.
    for (int i = 0; i < 9; ++i)
        huge.addZeros("sound" + QByteArray::number(i) + ".wav", 60 * 1024 * 1024);
    huge.save(path("huge.zks"));
    const Result big = run({"unpack", path("huge.zks"), path("big")});
    EXPECT_EQ(big.exitCode, 1);
    EXPECT_TRUE(big.err.contains("larger than 512 MiB")) << big.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("big")));

    // An existing folder with files in it is never written into.
    QDir().mkpath(path("full"));
    writeFile(path("full/mine.txt"), "keep");
    const Result full = run({"unpack", path("many.zks"), path("full")});
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_TRUE(full.err.contains("not an empty folder")) << full.err.toStdString();
    // The user's file is still the only file, and nothing from the archive was added.
    EXPECT_EQ(QDir(path("full")).entryList(QDir::Files), QStringList({"mine.txt"}));
}

TEST_F(Zkcollection, MakeReadsEveryEntryOrRefusesACountThatDisagrees)
{
    writeFile(path("src/a.png"), pngBytes(2, 2, Qt::red));
    writeFile(path("src/b.png"), pngBytes(3, 3, Qt::blue));
    const QByteArray a = "[image1]\nname=a\nfile=a.png\n", b = "[image2]\nname=b\nfile=b.png\n";
    // The cases show that entries are [imageN] sections with N a positive number without leading
    // zeros, and that section names match regardless of case. Entries come in numeric order with
    // gaps allowed, other sections are ignored, and a count, when present, must equal the number
    // of entries.
    const struct
    {
        const char *what;
        QByteArray index;
        QString names;   // of the entries made, in order; empty when refused
        QString refused; // what the message says
    } cases[] = {
        {"no count", a + b, "a b", {}},
        {"count that agrees", "[collection]\ncount=2\n" + a + b, "a b", {}},
        {"an entry after the count",
         "[collection]\ncount=1\n" + a + b,
         {},
         "count=1 but has 2 entries"},
        {"a count beyond the entries", "[collection]\ncount=3\n" + a + b, {}, "count=3 but has 2"},
        {"in the order of their numbers, gaps allowed",
         "[image7]\nname=b\nfile=b.png\n[Image3]\nname=a\nfile=a.png\n",
         "a b",
         {}},
        {"a number that is none", a + "[image02]\nname=b\nfile=b.png\n", {}, "[image02]"},
        {"image0", "[image0]\nname=b\nfile=b.png\n" + a, {}, "[image0]"},
        {"other sections", "[imagex]\nname=b\n[notes]\ntext=x\n" + a, "a", {}},
    };
    for (const auto &c : cases) {
        writeFile(path("src/index.ini"), c.index);
        // Removes the previous case's output, so the check that a refused make writes nothing is
        // meaningful.
        QFile::remove(path("out.zki"));
        const Result make = run({"make", path("src/index.ini"), path("out.zki")});
        if (c.refused.isEmpty()) {
            ASSERT_EQ(make.exitCode, 0) << c.what << ": " << make.err.toStdString();
            const Result list = run({"list", path("out.zki")});
            QStringList names;
            // The second field of each line is "name=..."; mid(5) drops the "name=" prefix.
            for (const QString &line : list.out.split('\n', Qt::SkipEmptyParts))
                names << line.section('\t', 1, 1).mid(5);
            EXPECT_EQ(names.join(' '), c.names) << c.what;
        } else {
            EXPECT_EQ(make.exitCode, 1) << c.what;
            EXPECT_TRUE(make.err.contains(c.refused)) << c.what << ": " << make.err.toStdString();
            EXPECT_TRUE(make.err.contains(path("src/index.ini"))) << c.what;
            EXPECT_FALSE(QFile::exists(path("out.zki"))) << c.what;
        }
    }

    // What unpack writes takes entries appended to it.
    writeFile(path("src/index.ini"), a + b);
    ASSERT_EQ(run({"make", path("src/index.ini"), path("two.zki")}).exitCode, 0);
    ASSERT_EQ(run({"unpack", path("two.zki"), path("two")}).exitCode, 0);
    QFile index(path("two/index.ini"));
    ASSERT_TRUE(index.open(QIODevice::Append));
    // The leading newline keeps the new section on its own line even if the file does not end with
    // one.
    index.write("\n[image3]\nname=c\nfile=a.png\n");
    index.close();
    ASSERT_EQ(run({"make", path("two/index.ini"), path("three.zki")}).exitCode, 0);
    // The appended entry is accepted because unpack writes no count (also checked in the next
    // test), so three entries are listed.
    EXPECT_EQ(run({"list", path("three.zki")}).out.count('\n'), 3);
}

TEST_F(Zkcollection, UnpackNamesFilesAfterTheirEntries)
{
    // Names with a space, a slash, "..", a case-only clash with telo0, non-ASCII letters, and
    // "index", which differs from index.ini only by extension.
    const QStringList names{"telo0", "shield on", "a/b", "..", "TELO0", "Štít", "index"};
    QByteArray index = "[collection]\nkind=images\n";
    for (int i = 0; i < names.size(); ++i) {
        const QByteArray file = "p" + QByteArray::number(i) + ".png";
        // Each picture is i + 1 pixels wide, so its width identifies it after renaming, which is
        // checked below.
        writeFile(path("src/" + file), pngBytes(i + 1, 2, Qt::red));
        index += "[image" + QByteArray::number(i + 1) + "]\nname=" + names[i].toUtf8() +
                 "\nfile=" + file + "\n";
    }
    writeFile(path("src/index.ini"), index);
    ASSERT_EQ(run({"make", path("src/index.ini"), path("a.zki")}).exitCode, 0);
    const Result unpack = run({"unpack", path("a.zki"), path("out")});
    ASSERT_EQ(unpack.exitCode, 0) << unpack.err.toStdString();
    // Space and slash become '_', ".." becomes "__", and the case clash with telo0 gets "-2". The
    // non-ASCII name and "index" are kept.
    const QString expected[] = {"telo0.png",   "shield_on.png", "a_b.png",  "__.png",
                                "TELO0-2.png", "Štít.png",      "index.png"};
    // Reads the unpacked index with the platform's INI reader, the same keys make uses.
    const IniFile written(path("out/index.ini"));
    EXPECT_FALSE(written.keyExists("collection", "count"));
    for (int i = 0; i < names.size(); ++i) {
        const QString section = QStringLiteral("image%1").arg(i + 1);
        EXPECT_EQ(written.readString(section, "file", ""), expected[i]) << i;
        EXPECT_EQ(written.readString(section, "name", ""), names[i]) << i;
        EXPECT_EQ(QImage(path("out/") + expected[i]).width(), i + 1) << i;
    }
    ASSERT_EQ(run({"make", path("out/index.ini"), path("b.zki")}).exitCode, 0);
    // Renamed files still make exactly the same archive bytes.
    EXPECT_EQ(readBytes(path("b.zki")), readBytes(path("a.zki")));
}

TEST_F(Zkcollection, AddAppendsEntriesOrLeavesTheCollectionAsItWas)
{
    imageSource();
    ASSERT_EQ(run({"make", path("src/index.ini"), path("a.zki")}).exitCode, 0);
    // Owner read-write plus group read; add must keep these permissions (checked after the
    // successful add).
    QFile::setPermissions(path("a.zki"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    // The sources give clashes with an existing entry (telo0), a case-only clash within one call
    // (KAMEN), a duplicate argument (strom), a file that does not exist (nic.png), a non-picture
    // (zly.png) and a sound (tuk.wav).
    writeFile(path("new/kamen.png"), pngBytes(4, 4, Qt::gray));
    writeFile(path("new/strom.png"), pngBytes(6, 9, Qt::green));
    writeFile(path("new/telo0.png"), pngBytes(1, 1, Qt::black));
    writeFile(path("new/zly.png"), "not a picture");
    writeFile(path("new/tuk.wav"), sineWav(50));
    writeFile(path("other/KAMEN.png"), pngBytes(2, 2, Qt::gray));
    const QByteArray before = readBytes(path("a.zki"));
    const struct
    {
        QStringList files;
        QString says;
    } refused[] = {
        {{"new/kamen.png", "new/telo0.png"}, "already holds an entry named 'telo0'"},
        {{"new/kamen.png", "other/KAMEN.png"}, "already holds an entry named 'KAMEN'"},
        {{"new/kamen.png", "new/nic.png"}, "cannot be opened"},
        {{"new/kamen.png", "new/zly.png"}, "the picture does not decode"},
        {{"new/strom.png", "new/strom.png"}, "already holds an entry named 'strom'"},
        {{"new/tuk.wav"}, "the picture does not decode"},
    };
    // The first file of each refused call is valid, so the archive staying byte-identical shows
    // that all inputs are checked before anything is written.
    for (const auto &c : refused) {
        QStringList args{"add", path("a.zki")};
        for (const QString &f : c.files)
            args << path(f.toUtf8().constData());
        const Result r = run(args);
        EXPECT_EQ(r.exitCode, 1) << c.files.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
        EXPECT_EQ(readBytes(path("a.zki")), before) << c.files.join(' ').toStdString();
    }
    // No leftover such as a temporary copy named a.zki-something remains beside the archive.
    EXPECT_EQ(QDir(path("")).entryList({"a.zki*"}, QDir::Files), QStringList({"a.zki"}));

    const Result add = run({"add", path("a.zki"), path("new/kamen.png"), path("new/strom.png")});
    ASSERT_EQ(add.exitCode, 0) << add.err.toStdString();
    // Two original entries plus the two added ones, numbered 3 and 4 and named after the file
    // stems.
    const QStringList lines = run({"list", path("a.zki")}).out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].contains("name=telo0\tsize=64x32\tpatternWidth=32"));
    EXPECT_TRUE(lines[2].startsWith("3\tname=kamen\tsize=4x4\tpatternWidth=0"));
    EXPECT_TRUE(lines[3].startsWith("4\tname=strom\tsize=6x9"));
    // Masks to the read bits: group read must survive the rewrite and other read must not appear.
    EXPECT_EQ(QFile::permissions(path("a.zki")) & (QFile::ReadGroup | QFile::ReadOther),
              QFile::ReadGroup);
    EXPECT_EQ(QDir(path("")).entryList({"a.zki*"}, QDir::Files), QStringList({"a.zki"}));

    // Sounds go to a sound collection.
    soundSource();
    ASSERT_EQ(run({"make", path("snd/index.ini"), path("s.zks")}).exitCode, 0);
    ASSERT_EQ(run({"add", path("s.zks"), path("new/tuk.wav")}).exitCode, 0);
    // A wave added to a sound collection becomes entry 3, named from its stem and stored as
    // sound3.wav.
    EXPECT_TRUE(run({"list", path("s.zks")}).out.contains("3\tname=tuk\tfile=sound3.wav"));
    // A picture into a sound collection and a missing archive are bad inputs (1); no files to add
    // is a usage error (2).
    EXPECT_EQ(run({"add", path("s.zks"), path("new/kamen.png")}).exitCode, 1);
    EXPECT_EQ(run({"add", path("nic.zki"), path("new/kamen.png")}).exitCode, 1);
    EXPECT_EQ(run({"add", path("s.zks")}).exitCode, 2);
}

TEST_F(Zkcollection, HelpExplainsTheIndex)
{
    // Help must mention the add command and every index key, and print to stdout only.
    const Result help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char *key :
         {"add", "kind=", "count=", "name=", "file=", "patternWidth=", "patternHeight=",
          "transparent=", "colorKey=", "volume=", "pan=", "frequency=", "looped=", "maxPlaying="})
        EXPECT_TRUE(help.out.contains(QLatin1String(key))) << key;
    EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();
}

TEST_F(Zkcollection, GreyPictureWithAColourSpaceMakesNoWarning)
{
    // An 8-bit grey PNG with an sRGB chunk, as image programs save one.
    QImage grey(16, 8, QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            grey.setPixel(x, y, qRgb(x * 16, x * 16, x * 16));
    grey.setColorSpace(QColorSpace::SRgb);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(grey.save(&buffer, "PNG"));
    writeFile(path("src/grey.png"), png);
    writeFile(path("src/index.ini"), "[image1]\nname=grey\nfile=grey.png\n");
    writeFile(path("src/grey2.png"), png);
    // Both make and add must succeed with nothing on stderr for this picture.
    for (const QStringList &args : {QStringList{"make", path("src/index.ini"), path("g.zki")},
                                    QStringList{"add", path("g.zki"), path("src/grey2.png")}}) {
        const Result r = run(args);
        EXPECT_EQ(r.exitCode, 0) << args[0].toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << args[0].toStdString() << ": " << r.err.toStdString();
    }
    const Result list = run({"list", path("g.zki")});
    EXPECT_TRUE(list.err.isEmpty()) << list.err.toStdString();
    ASSERT_EQ(run({"unpack", path("g.zki"), path("out")}).exitCode, 0);
    const QImage back(path("out/grey.png"));
    ASSERT_FALSE(back.isNull());
    EXPECT_TRUE(back.isGrayscale());
    // The last column should read back as 15 * 16 = 240, showing that the grey values survive make
    // and unpack.
    EXPECT_EQ(qGray(back.pixel(15, 7)), 15 * 16);
}
