// Files that are not plain files: a pipe, a device, a folder, a sparse giant. Every reader of
// user files refuses them with an error naming the file, at once and without reading beyond its
// limit; a link to a plain file reads as the file.
#include "platform/core/collection.h"
#include "platform/core/error.h"
#include "platform/core/filereader.h"
#include "platform/core/images.h"
#include "platform/core/ini.h"
#include "tests/support/testfiles.h"
#include "tests/support/workingfolder.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class SpecialFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        // A named pipe has no size and no end, so a reader has to judge the file by its type, not
        // by how much it reads.
        ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600), 0);
        QFile sparse(dir.filePath("sparse"));
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        // Growing an empty file this way makes its size claim a gigabyte without writing that
        // data, so only a size check keeps a reader from taking it.
        ASSERT_TRUE(sparse.resize(qint64(1) << 30)); // 1 GiB of holes
        writeBytes(dir.filePath("plain.ini"), "[a]\nb=c\n");
        // The link leads to plain.ini, so LimitsHoldWhateverTheSizeSays can read it as the plain
        // file.
        ASSERT_TRUE(QFile::link(dir.filePath("plain.ini"), dir.filePath("link.ini")));
    }

    WorkingFolder dir;
};

} // namespace

TEST_F(SpecialFiles, EveryReaderRefusesWhatIsNoPlainFileOrTooLarge)
{
    const std::pair<const char *, std::function<void(const QString &)>> readers[] = {
        {"whole file", [](const QString &p) { filereader::readWholeFile(p, 1 << 20); }},
        {"ini", [](const QString &p) { IniFile ini(p); }},
        {"image collection", [](const QString &p) { readImageCollection(p); }},
        {"sound collection", [](const QString &p) { readSoundCollection(p); }},
        {"fingerprint", [](const QString &p) { collectionFingerprint(p); }},
        {"image list", [](const QString &p) { ImageList().loadFromFile(p); }},
    };
    // The pipe, an endless device, the working folder itself and the sparse giant; each of the six
    // readers meets each of the four, 24 tries in all.
    const QString paths[] = {dir.filePath("fifo"), QStringLiteral("/dev/zero"), dir.path(),
                             dir.filePath("sparse")};
    for (const auto &[name, read] : readers)
        for (const QString &path : paths) {
            SCOPED_TRACE(std::string(name) + " " + path.toStdString());
            try {
                read(path);
                // Reached only when read returns normally; an exception other than Error also
                // fails the test.
                ADD_FAILURE() << "read without an error";
            } catch (const Error &e) {
                EXPECT_TRUE(e.text().contains(path)) << qPrintable(e.text());
            }
        }
}

TEST_F(SpecialFiles, LimitsHoldWhateverTheSizeSays)
{
    EXPECT_THROW(filereader::readWholeFile(QStringLiteral("/dev/zero"), 100), Error);
    EXPECT_THROW(filereader::readWholeFile(dir.filePath("sparse"), 100), filereader::TooLarge);
    // plain.ini holds exactly 8 bytes, so a limit of 8 reads it whole and a limit of 7 is one byte
    // short.
    EXPECT_EQ(filereader::readWholeFile(dir.filePath("plain.ini"), 8).size(), 8);
    EXPECT_THROW(filereader::readWholeFile(dir.filePath("plain.ini"), 7), filereader::TooLarge);
    EXPECT_THROW(filereader::readWholeFile(dir.filePath("missing"), 7), Error);
    EXPECT_EQ(IniFile(dir.filePath("link.ini")).readString("a", "b", {}), "c");
}
