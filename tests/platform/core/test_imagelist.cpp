/*
 * Tests ImageList: loading entries from a collection file, finding them by name without regard to
 * case, the size an entry reports from its pattern size, and what a reload, a failed load or an
 * appended entry do to the list. Each test writes its records with writeImageCollection into a
 * temporary folder and reads them back with loadFromFile, so the writer and the reader are tried
 * together.
 */
#include "platform/core/collection.h"
#include "platform/core/error.h"
#include "platform/core/images.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A blue picture of w by h; pw and ph default to zero, which EntrySizeFollowsPatternThenPicture
// shows falls back to the picture's own size.
ImageRecord record(const char *name, int w, int h, int pw = 0, int ph = 0)
{
    QImage picture(w, h, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    return {QString::fromUtf8(name), picture, pw, ph, false, 0};
}

class ImageListTest : public ::testing::Test
{
protected:
    // Writes the records as a collection in the temporary folder and returns the path for
    // loadFromFile.
    QString write(const char *file, const std::vector<ImageRecord> &records)
    {
        const QString path = dir.filePath(QString::fromUtf8(file));
        writeImageCollection(path, records);
        return path;
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(ImageListTest, LoadsInOrderAndFindsIgnoringCase)
{
    ImageList list;
    list.loadFromFile(write("a.zki", {record("strela0", 8, 8), record("Telo0", 16, 4)}));
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.entry(0)->name(), QStringLiteral("strela0"));
    EXPECT_EQ(list.entry(1)->name(), QStringLiteral("Telo0"));
    EXPECT_EQ(list.find(QStringLiteral("STRELA0")), list.entry(0));
    EXPECT_EQ(list.find(QStringLiteral("telo0")), list.entry(1));
    // Case is ignored but the whole name must match: the prefix strela of strela0 finds nothing,
    // and find throws where tryFind returns null.
    EXPECT_EQ(list.tryFind(QStringLiteral("strela")), nullptr);
    try {
        list.find(QStringLiteral("doraz"));
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Image 'doraz' not found"));
    }
}

// The size a sprite takes from its image: the pattern size where positive, else the picture's.
TEST_F(ImageListTest, EntrySizeFollowsPatternThenPicture)
{
    ImageList list;
    list.loadFromFile(write("a.zki", {record("both", 64, 32, 32, 16), record("none", 20, 10),
                                      record("width only", 64, 32, 16, 0)}));
    // 64 x 32 cut into 32 x 16 patterns gives 2 x 2 = 4; with no pattern size the 20 x 10 picture
    // is one pattern; a width of 16 and height 0 takes the picture's height 32, so 64 / 16 x 32 /
    // 32 = 4.
    const struct
    {
        int width, height, patterns;
    } expected[] = {{32, 16, 4}, {20, 10, 1}, {16, 32, 4}};
    for (int i = 0; i < list.count(); ++i) {
        EXPECT_EQ(list.entry(i)->width(), expected[i].width) << i;
        EXPECT_EQ(list.entry(i)->height(), expected[i].height) << i;
        EXPECT_EQ(list.entry(i)->patternCount(), expected[i].patterns) << i;
    }
}

TEST_F(ImageListTest, ReloadReplacesContentsButKeepsHeldEntriesAlive)
{
    ImageList list;
    list.loadFromFile(write("a.zki", {record("a", 8, 8), record("b", 8, 8)}));
    // held shares ownership of entry a, so it outlives the reload that drops a from the list.
    const ImagePtr held = list.find(QStringLiteral("a"));
    list.loadFromFile(write("b.zki", {record("c", 4, 4)}));
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.tryFind(QStringLiteral("a")), nullptr);
    // The sprite that showed "a" still draws it.
    EXPECT_EQ(held->name(), QStringLiteral("a"));
    EXPECT_EQ(held->picture().size(), QSize(8, 8));
    EXPECT_EQ(held->picture().pixel(3, 3), QColor(Qt::blue).rgba());
}

TEST_F(ImageListTest, FailedLoadLeavesTheListUnchanged)
{
    ImageList list;
    list.loadFromFile(write("a.zki", {record("a", 8, 8)}));
    const ImagePtr before = list.entry(0);
    const QString bad = dir.filePath(QStringLiteral("bad.zki"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not an archive");
    f.close();
    // Neither a file that is no collection nor a missing one replaces anything, so entry 0 stays
    // the very same object.
    EXPECT_THROW(list.loadFromFile(bad), Error);
    EXPECT_THROW(list.loadFromFile(dir.filePath(QStringLiteral("missing.zki"))), Error);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.entry(0), before);
}

TEST_F(ImageListTest, AppendedEntriesAreFound)
{
    ImageList list;
    QImage picture(5, 5, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    list.append(std::make_shared<const ImageEntry>(QStringLiteral("Backgr"), picture));
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.find(QStringLiteral("backgr"))->width(), 5);
}

TEST_F(ImageListTest, TheEmptyNameIsNeverFound)
{
    // Unnamed entries exist (the bullet-time pictures are appended without names), yet a
    // look-up of the empty name fails like any missing name.
    ImageList list;
    QImage picture(5, 5, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    list.append(std::make_shared<const ImageEntry>(QString(), picture));
    list.append(std::make_shared<const ImageEntry>(QStringLiteral("back"), picture));
    // A null QString and an empty literal both miss, although entry 0 carries an empty name.
    EXPECT_EQ(list.tryFind(QString()), nullptr);
    EXPECT_EQ(list.tryFind(QStringLiteral("")), nullptr);
    try {
        list.find(QString());
        FAIL() << "the empty name was found";
    } catch (const Error &e) {
        EXPECT_EQ(e.text(), "Image '' not found");
    }
    EXPECT_EQ(list.tryFind(QStringLiteral("BACK")), list.entry(1));
}
