// Fuzz target: the collection readers (.zki and .zks) on any archive. The first byte chooses
// the form of the rest: 0 gives the archive's bytes as they are (the ZIP layer itself); any
// other value a list of members, packed here into a valid stored archive, so that the fuzzer
// reaches the index and the members (pictures, sounds) instead of failing checksums. Members
// are separated by a line "@@ NAME"; the bytes before the first such line are "index.ini".
// Every picture read is drawn, every sound decoded.
#include "platform/core/collection.h"
#include "fuzz/fuzzworld.h"
#include "platform/core/error.h"
#include "platform/core/images.h"
#include "platform/core/sound.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdint>
#include <zip.h>

namespace {

// A stored archive of the members; false when libzip refuses them (a name it cannot take).
bool packMembers(const QByteArray &list, const QString &path)
{
    QFile::remove(path);
    int error = 0;
    zip_t *archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    // Owned until zip_close has written them.
    std::vector<QByteArray> contents;
    QByteArray name = "index.ini";
    qsizetype from = 0;
    bool ok = true;
    while (ok) {
        const qsizetype mark = list.indexOf("\n@@ ", from);
        contents.push_back(list.mid(from, mark < 0 ? -1 : mark - from));
        zip_source_t *source =
            zip_source_buffer(archive, contents.back().constData(), contents.back().size(), 0);
        const zip_int64_t index =
            source ? zip_file_add(archive, name.constData(), source, ZIP_FL_OVERWRITE) : -1;
        if (index < 0) {
            if (source)
                zip_source_free(source);
            ok = false;
            break;
        }
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
        if (mark < 0)
            break;
        const qsizetype nameEnd = list.indexOf('\n', mark + 4);
        name = list.mid(mark + 4, nameEnd < 0 ? -1 : nameEnd - mark - 4);
        from = nameEnd < 0 ? list.size() : nameEnd + 1;
    }
    if (!ok) {
        zip_discard(archive);
        return false;
    }
    return zip_close(archive) == 0;
}

void drawEverything(const ImageList &list)
{
    QImage surface(64, 48, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&surface);
    for (int i = 0; i < list.count(); ++i) {
        const ImagePtr &e = list.entry(i);
        const int patterns = std::min(e->patternCount(), 3);
        for (int pattern = -1; pattern <= patterns; ++pattern) {
            e->drawPlain(p, QPoint(-3, 5), pattern);
            e->drawStretched(p, QRect(2, 2, 30, 20), pattern);
            e->drawRotatedBlended(p, QPoint(30, 20), 17, 40, 37, pattern, 120);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    fuzzworld::ensureApplication();
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.zki"));
    const QByteArray rest(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    if (data[0] == 0) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(rest);
        file.close();
    } else if (!packMembers(rest, path)) {
        return 0;
    }

    try {
        collectionKind(path);
    } catch (const Error &) {
    }
    try {
        for (const QString &member : collectionMembers(path))
            readCollectionMember(path, member);
    } catch (const Error &) {
    }
    try {
        ImageList images;
        images.loadFromFile(path);
        drawEverything(images);
    } catch (const Error &) {
    }
    try {
        WaveList sounds;
        sounds.loadFromFile(path);
        for (int i = 0; i < sounds.count(); ++i)
            sounds.entry(i)->play(); // not prepared: only the request is counted
    } catch (const Error &) {
    }
    return 0;
}
