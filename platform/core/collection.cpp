/*
 * Reads and writes collections of pictures or sounds: zip archives holding an INI index
 * (index.ini) and one member file per entry, plus the folder of an index file from which a new
 * collection is made. A MemberSource supplies the bytes, ZipReader from an archive and
 * FolderReader from files beside the index, and each keeps a running total of what it has read
 * against collection::maxTotalSize. readIndex parses the index, entrySections picks the entry
 * sections, and readImages or readSounds reads each entry's fields through EntryReader, fetches
 * its member, optionally feeds a Fingerprint and checks or decodes the content. Writing builds the
 * index text and the member list and hands both to writeArchive. Every failure is thrown as Error,
 * with text naming the collection and, where known, the entry.
 */
#include "platform/core/collection.h"

#include "platform/core/error.h"
#include "platform/core/filereader.h"
#include "platform/core/fingerprint.h"
#include "platform/core/ini.h"
#include "platform/core/sounddecode.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QStringList>
#include <QtEndian>
#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <unistd.h>
#include <zip.h>

namespace {

// Every read error starts with this text. Callers add an entry prefix to `reason` when an entry is
// involved.
QString fail(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot read collection '%1': %2").arg(path, reason);
}

// Where the index and the members come from: an archive, or a folder when making one.
class MemberSource
{
public:
    virtual ~MemberSource() = default;
    // `member` empty asks FolderReader for the index file itself. `entry` prefixes error texts and
    // is empty for the index. Each implementation adds what it reads to its own running total, so
    // one source enforces the total limit over all the reads made through it.
    virtual QByteArray read(const QString &member, const QString &entry) = 0;
};

// "entry [image1] 'x'" becomes "entry [image1] 'x': ". Empty stays empty, so errors about the
// index get no prefix.
QString entryPrefix(const QString &entry)
{
    return entry.isEmpty() ? QString() : entry + QStringLiteral(": ");
}

// An open archive, read-only, closed on every way out.
class ZipReader : public MemberSource
{
public:
    explicit ZipReader(const QString &path) : path_(path)
    {
        // Opened as a regular file first: libzip's own open would wait for ever on a pipe.
        int fd = -1;
        try {
            // release() hands the descriptor over. From here on it is closed either by libzip,
            // with the archive, or explicitly below when libzip refuses it.
            fd = filereader::RegularFile(path).release();
        } catch (const Error &) {
            throw Error(fail(path, QStringLiteral("the file cannot be opened")));
        }
        int code = 0;
        // ZIP_CHECKCONS asks libzip for extra consistency checks of the archive's directory, so a
        // damaged archive fails here rather than on a later read.
        archive_ = zip_fdopen(fd, ZIP_CHECKCONS, &code);
        if (!archive_) {
            ::close(fd);
            zip_error_t error;
            zip_error_init_with_code(&error, code);
            // Missing or unopenable files get the same wording as the RegularFile failure above.
            // Any other libzip code means the bytes are not a usable archive.
            const QString reason = code == ZIP_ER_NOENT || code == ZIP_ER_OPEN
                                       ? QStringLiteral("the file cannot be opened")
                                       : QStringLiteral("not a collection archive (%1)")
                                             .arg(QString::fromUtf8(zip_error_strerror(&error)));
            zip_error_fini(&error);
            throw Error(fail(path, reason));
        }
    }
    // The archive is only read, so discarding it closes it without writing anything.
    ~ZipReader() { zip_discard(archive_); }
    ZipReader(const ZipReader &) = delete;
    ZipReader &operator=(const ZipReader &) = delete;

    QStringList members() const
    {
        QStringList names;
        // The names come in the archive directory's order. An entry whose name libzip cannot give
        // becomes an empty string.
        for (const CollectionArchive::Member &m : sizedMembers())
            names << m.name;
        return names;
    }

    // Every member with the size its directory records (0 when it records none).
    std::vector<CollectionArchive::Member> sizedMembers() const
    {
        std::vector<CollectionArchive::Member> all;
        const zip_int64_t n = zip_get_num_entries(archive_, 0);
        for (zip_int64_t i = 0; i < n; ++i) {
            zip_stat_t st;
            zip_stat_init(&st);
            const bool stated = zip_stat_index(archive_, zip_uint64_t(i), 0, &st) == 0;
            const char *name = zip_get_name(archive_, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
            CollectionArchive::Member m;
            m.name = name ? QString::fromUtf8(name) : QString();
            // The size is clamped to INT64_MAX so that it never turns negative as a qint64.
            m.size = stated && (st.valid & ZIP_STAT_SIZE)
                         ? qint64(std::min<zip_uint64_t>(st.size, zip_uint64_t(INT64_MAX)))
                         : 0;
            all.push_back(m);
        }
        return all;
    }

    // The member's bytes, checked against the size limits and the stored checksum.
    QByteArray read(const QString &member, const QString &entry) override
    {
        const QString where = entryPrefix(entry);
        const QByteArray name = member.toUtf8();
        // Lookup is by exact name, encoded as UTF-8, matching how writeArchive stores names.
        const zip_int64_t index = zip_name_locate(archive_, name.constData(), ZIP_FL_ENC_UTF_8);
        if (index < 0)
            throw Error(fail(path_, where + QStringLiteral("member '%1' is missing").arg(member)));
        zip_stat_t st;
        if (zip_stat_index(archive_, zip_uint64_t(index), 0, &st) != 0 ||
            !(st.valid & ZIP_STAT_SIZE))
            throw Error(fail(path_, where + QStringLiteral("member '%1' is damaged").arg(member)));
        // Both limits are checked on the recorded size before anything is allocated. total_ counts
        // every member read earlier through this reader, so reading the same member twice counts
        // twice.
        if (st.size > zip_uint64_t(collection::maxMemberSize) ||
            total_ + qint64(st.size) > collection::maxTotalSize)
            throw Error(
                fail(path_, where + QStringLiteral("member '%1' is too large").arg(member)));
        std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(
            zip_fopen_index(archive_, zip_uint64_t(index), 0), &zip_fclose);
        if (!file)
            throw Error(
                fail(path_, where + QStringLiteral("member '%1' cannot be read (%2)")
                                        .arg(member, QString::fromUtf8(zip_strerror(archive_)))));
        // The buffer holds exactly the recorded size. The loop stops early when a read ends or
        // fails, which the check below turns into an error.
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        qint64 done = 0;
        while (done < qint64(st.size)) {
            const zip_int64_t got =
                zip_fread(file.get(), data.data() + done, zip_uint64_t(qint64(st.size) - done));
            if (got <= 0)
                break;
            done += got;
        }
        char extra;
        // Reading past the end also makes libzip verify the checksum.
        const bool intact = done == qint64(st.size) && zip_fread(file.get(), &extra, 1) == 0;
        if (!intact)
            throw Error(fail(
                path_, where + QStringLiteral("member '%1' is damaged (%2)")
                                   .arg(member, QString::fromUtf8(zip_file_strerror(file.get())))));
        // The total grows only after a member has been read whole.
        total_ += done;
        return data;
    }

private:
    QString path_;
    zip_t *archive_ = nullptr;
    qint64 total_ = 0;
};

// The index file and the member files of a folder, named relative to the index's folder.
class FolderReader : public MemberSource
{
public:
    explicit FolderReader(const QString &indexPath)
        : path_(indexPath), folder_(QFileInfo(indexPath).absoluteDir())
    {
    }

    QByteArray read(const QString &member, const QString &entry) override
    {
        const QString where = entryPrefix(entry);
        // The member name goes through fromNativeSeparators and is then joined to the index's
        // folder. With an empty member the index path itself is read.
        const QString file =
            member.isEmpty() ? path_ : folder_.filePath(QDir::fromNativeSeparators(member));
        std::optional<filereader::RegularFile> f;
        try {
            f.emplace(file);
        } catch (const Error &) {
            throw Error(
                fail(path_, where + QStringLiteral("file '%1' cannot be opened").arg(file)));
        }
        QByteArray data;
        try {
            // The limit is the smaller of the per-member limit and what remains of the total. For
            // example, with half the total already read, a member may use only the other half even
            // if the per-member limit is larger.
            data =
                f->readAll(std::min(collection::maxMemberSize, collection::maxTotalSize - total_));
        } catch (const Error &) {
            throw Error(fail(path_, where + QStringLiteral("file '%1' is too large or cannot be "
                                                           "read")
                                                .arg(file)));
        }
        total_ += data.size();
        return data;
    }

private:
    QString path_;
    QDir folder_;
    qint64 total_ = 0;
};

// The collection's index, read by the rules of every other INI file of the program.
IniFile readIndex(MemberSource &source, bool inArchive, const QString &path)
{
    // For a folder the index is the given file and its errors name that path. In an archive it is
    // the member index.ini, and errors name "path/index.ini".
    if (!inArchive)
        return IniFile(source.read(QString(), QString()), path);
    const QString member = QStringLiteral("index.ini");
    return IniFile(source.read(member, QString()), path + QLatin1Char('/') + member);
}

QString indexValue(const IniFile &index, const QString &section, const QString &key)
{
    // A missing key reads as empty, so every caller treats an empty value as absent.
    return index.readString(section, key, QString());
}

// Reads the entry fields of one collection kind with their errors.
class EntryReader
{
public:
    // Only references to the path and the index are kept, so the reader must not outlive them.
    // Here it is always a loop-local next to both.
    EntryReader(const QString &path, const IniFile &index, const QString &section)
        : path_(path), index_(index), section_(section)
    {
    }

    QString where() const { return QStringLiteral("entry [%1]").arg(section_); }
    QString text(const char *key) const { return indexValue(index_, section_, QLatin1String(key)); }

    // An empty value counts as missing, so "name=" is refused like a missing name.
    QString required(const char *key) const
    {
        const QString v = text(key);
        if (v.isEmpty())
            throw Error(
                fail(path_, where() + QStringLiteral(" has no %1").arg(QLatin1String(key))));
        return v;
    }

    // An empty value gives `def` without a range check. Otherwise the value must parse as an int
    // within [low, high]. For example, volume=150 against 0 to 100 throws "volume=150 is not a
    // number from 0 to 100".
    int integer(const char *key, int def, int low, int high) const
    {
        const QString v = text(key);
        if (v.isEmpty())
            return def;
        bool ok = false;
        const int n = v.toInt(&ok);
        if (!ok || n < low || n > high)
            throw Error(
                fail(path_, where() + QStringLiteral(": %1=%2 is not a number from %3 to %4")
                                          .arg(QLatin1String(key), v)
                                          .arg(low)
                                          .arg(high)));
        return n;
    }

    // An empty value gives 0. Otherwise only the exact form "#RRGGBB" is taken: "#ff8000" parses
    // to 0xFF8000 and returns qRgb(255, 128, 0), opaque. "ff8000" or "#f80" leave ok false and
    // throw.
    QRgb color(const char *key) const
    {
        const QString v = text(key);
        if (v.isEmpty())
            return 0;
        bool ok = false;
        const uint n =
            v.startsWith(QLatin1Char('#')) && v.size() == 7 ? v.mid(1).toUInt(&ok, 16) : 0;
        if (!ok)
            throw Error(fail(path_, where() + QStringLiteral(": %1=%2 is not a colour #RRGGBB")
                                                  .arg(QLatin1String(key), v)));
        return qRgb(int(n >> 16) & 0xff, int(n >> 8) & 0xff, int(n) & 0xff);
    }

private:
    const QString &path_;
    const IniFile &index_;
    QString section_;
};

// Checks the index's kind and returns its entry sections in order. An archive's index names its
// count, and its entries are the sections image1 ... imageN (or sound1 ...). A folder's index
// (the source of a new collection) may leave out the kind and the count: its entries are every
// section image1, image2 ... (or sound1 ...) it has, in the order of their numbers, and a count
// it gives must agree with them.
QStringList entrySections(const IniFile &index, bool inArchive, const QString &path,
                          const char *kind)
{
    const QString collection = QStringLiteral("collection");
    const QString kindText = indexValue(index, collection, QStringLiteral("kind")).toLower();
    // The kind is compared in lower case. An archive must name it. A folder's index may leave it
    // out but may not name the other kind.
    if (kindText != QLatin1String(kind) && (inArchive || !kindText.isEmpty()))
        throw Error(fail(path, QStringLiteral("not a collection of %1").arg(QLatin1String(kind))));
    // "images" becomes the section prefix "image", and "sounds" becomes "sound".
    const QString prefix = QLatin1String(kind).chopped(1);
    const QString countText = indexValue(index, collection, QStringLiteral("count"));
    // ok starts true only for a folder index without a count, which takes count 0. Otherwise the
    // count must parse, so an archive with no count fails the check below.
    bool ok = countText.isEmpty() && !inArchive;
    const int count = ok ? 0 : countText.toInt(&ok);
    if (!ok || count < 0 || count > collection::maxEntries)
        throw Error(fail(path, QStringLiteral("the index has no valid count")));
    QStringList sections;
    // An archive's entries are image1 to imageN by the count alone. Whether each section exists is
    // checked by the readers, which report a missing one by name.
    if (inArchive) {
        for (int i = 1; i <= count; ++i)
            sections << prefix + QString::number(i);
        return sections;
    }
    QStringList odd;
    const QStringList numbered = indexEntrySections(index, prefix, &odd);
    if (!odd.isEmpty())
        throw Error(fail(
            path, QStringLiteral("section [%1] is not numbered 1, 2, 3 ...").arg(odd.first())));
    if (numbered.size() > collection::maxEntries)
        throw Error(
            fail(path,
                 QStringLiteral("the index has more than %1 entries").arg(collection::maxEntries)));
    // A count given in a folder index must match the sections found. For example, count=3 with
    // [image1] and [image2] throws, naming 3, 2 and "[imageN]".
    if (!countText.isEmpty() && numbered.size() != count)
        throw Error(fail(path, QStringLiteral("the index says count=%1 but has %2 entries "
                                              "[%3N]; correct the count or leave it out")
                                   .arg(count)
                                   .arg(numbered.size())
                                   .arg(prefix)));
    return numbered;
}

// Whether every chunk of a PNG lies within its bytes. The PNG library sets aside (and clears) a
// chunk's declared length before it reads the chunk, so a member of a few bytes claiming a chunk
// of 2 GiB would cost 2 GiB of memory before failing. Other formats pass: the decoder decides.
bool pngChunksFit(const QByteArray &data)
{
    // Each chunk is 4 length bytes, 4 type bytes, `length` data bytes and a 4-byte checksum,
    // starting after the 8-byte signature.
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (!data.startsWith(signature))
        return true;
    qsizetype at = signature.size();
    while (at < data.size()) {
        if (data.size() - at < 12) // length, type and checksum
            return false;
        const quint32 length = qFromBigEndian<quint32>(data.constData() + at);
        // The comparison is done in 64 bits, so a declared length near 4 GiB cannot wrap. For
        // example, 20 bytes left and length 13 needs 25, so the check fails.
        if (length > quint64(data.size() - at - 12))
            return false;
        const bool end = data.mid(at + 4, 4) == "IEND";
        at += 12 + qsizetype(length);
        if (end)
            return true; // nothing after the end is read
    }
    // Bytes that end exactly on a chunk boundary without IEND pass. The decoder then decides.
    return true;
}

// The picture of an entry. `who` begins every error's text: the collection and the entry.
QImage decodePicture(const QByteArray &data, const QString &who)
{
    if (!pngChunksFit(data))
        throw Error(who + QStringLiteral(": the picture does not decode"));
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // size() reads only the header, so the side limit is enforced before any pixels are decoded.
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid())
        throw Error(who + QStringLiteral(": the picture does not decode"));
    if (size.width() > collection::maxPictureSide || size.height() > collection::maxPictureSide)
        throw Error(who + QStringLiteral(": the picture is %1 x %2, larger than %3 x %3")
                              .arg(size.width())
                              .arg(size.height())
                              .arg(collection::maxPictureSide));
    // A picture of the largest allowed size needs 256 MiB; the default limit is lower.
    QImageReader::setAllocationLimit(320);
    QImage picture;
    // The sides are checked again on the decoded image, because the decoded size need not match
    // the header's.
    if (!reader.read(&picture) || picture.isNull() ||
        picture.width() > collection::maxPictureSide ||
        picture.height() > collection::maxPictureSide)
        throw Error(who +
                    QStringLiteral(": the picture does not decode (%1)").arg(reader.errorString()));
    return picture;
}

// Names and values go into an index line: they must come back the same.
QString checkedName(const QString &name, const QString &section)
{
    // A blank name is refused outright. Names such as " drum" or "a\nb" are refused below.
    if (name.trimmed().isEmpty())
        throw Error(QStringLiteral("Cannot write collection: entry [%1] has no name").arg(section));
    if (name != name.trimmed() || name.contains(QLatin1Char('\n')) ||
        name.contains(QLatin1Char('\r')))
        throw Error(QStringLiteral("Cannot write collection: the name of entry [%1] has leading or "
                                   "trailing blanks or a line break")
                        .arg(section));
    return name;
}

// Writes the members in the given order with a fixed time stamp, replacing the file only once
// everything is written.
void writeArchive(const QString &path, const std::vector<std::pair<QString, QByteArray>> &members)
{
    int code = 0;
    // ZIP_TRUNCATE starts from an empty archive even if the file exists. libzip writes the file
    // only in zip_close.
    zip_t *archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    auto failure = [&](const QString &reason) {
        return Error(QStringLiteral("Cannot write collection '%1': %2").arg(path, reason));
    };
    if (!archive)
        throw failure(QStringLiteral("the file cannot be created"));
    for (const auto &[name, data] : members) {
        // libzip does not copy the buffer (freep 0), so `members` must stay alive until zip_close,
        // which it does within this call.
        zip_source_t *source =
            zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        const zip_int64_t index =
            source ? zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8)
                   : -1;
        if (index < 0) {
            // A source that was not added still belongs to the caller and must be freed here.
            // After a successful add the archive owns it.
            if (source)
                zip_source_free(source);
            const QString reason = QString::fromUtf8(zip_strerror(archive));
            zip_discard(archive);
            throw failure(reason);
        }
        // 1 January 2000, 00:00, as a DOS date: no local time zone involved.
        constexpr zip_uint16_t dosDate = ((2000 - 1980) << 9) | (1 << 5) | 1;
        zip_file_set_dostime(archive, zip_uint64_t(index), 0, dosDate, 0);
        // PNG, FLAC and Ogg are compressed already: storing them saves an inflate on every load.
        const bool packed = name.endsWith(QLatin1String(".png")) ||
                            name.endsWith(QLatin1String(".flac")) ||
                            name.endsWith(QLatin1String(".ogg"));
        // Stored members get level 0. Deflated ones use the highest level, 9.
        zip_set_file_compression(archive, zip_uint64_t(index),
                                 packed ? ZIP_CM_STORE : ZIP_CM_DEFLATE, packed ? 0 : 9);
    }
    // All members are compressed and written here. On failure the handle is discarded so that no
    // partial file is kept.
    if (zip_close(archive) != 0) {
        const QString reason = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        throw failure(reason);
    }
}

QString boolText(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

// With `print`, every entry's fields and member go into it too; without `decode` the pictures
// are only read, not decoded (they stay null).
std::vector<ImageRecord> readImages(MemberSource &zip, bool inArchive, const QString &path,
                                    Fingerprint *print = nullptr, bool decode = true)
{
    // Fingerprint order is the entry count, then per entry the name, the four fields and the
    // member bytes. Every caller must produce them in this order to get equal fingerprints.
    const IniFile index = readIndex(zip, inArchive, path);
    const QStringList sections = entrySections(index, inArchive, path, "images");
    if (print)
        print->add(qint64(sections.size()));
    std::vector<ImageRecord> records;
    qint64 pixels = 0;
    for (const QString &section : sections) {
        EntryReader entry(path, index, section);
        // An archive's section list comes from its count alone, so a section it names may be
        // absent.
        if (!index.sectionExists(section))
            throw Error(fail(path, entry.where() + QStringLiteral(" is missing")));
        ImageRecord r;
        r.name = entry.required("name");
        const QString where = entry.where() + QStringLiteral(" '%1'").arg(r.name);
        const QString file = entry.required("file");
        r.patternWidth = entry.integer("patternWidth", 0, 0, collection::maxPictureSide);
        r.patternHeight = entry.integer("patternHeight", 0, 0, collection::maxPictureSide);
        r.transparent = entry.integer("transparent", 0, 0, 1) != 0;
        r.colorKey = entry.color("colorKey");
        const QByteArray data = zip.read(file, where);
        if (print) {
            print->add(r.name);
            for (const qint64 v : {qint64(r.patternWidth), qint64(r.patternHeight),
                                   qint64(r.transparent), qint64(r.colorKey)})
                print->add(v);
            print->addBytes(data);
        }
        // Without `decode` the entry is skipped before it is stored, so the returned list stays
        // empty and only the fingerprint is built.
        if (!decode)
            continue;
        r.picture = decodePicture(data, fail(path, where));
        // Every picture is held three times once drawn: keep a whole collection bounded.
        pixels += qint64(r.picture.width()) * r.picture.height();
        if (pixels > 2 * qint64(collection::maxPictureSide) * collection::maxPictureSide)
            throw Error(
                fail(path, where + QStringLiteral(": the pictures are too large together")));
        records.push_back(std::move(r));
    }
    return records;
}

// Follows readImages: same fingerprint order, with the member's suffix and five fields per entry.
std::vector<SoundRecord> readSounds(MemberSource &zip, bool inArchive, const QString &path,
                                    Fingerprint *print = nullptr, bool decode = true)
{
    const IniFile index = readIndex(zip, inArchive, path);
    const QStringList sections = entrySections(index, inArchive, path, "sounds");
    if (print)
        print->add(qint64(sections.size()));
    std::vector<SoundRecord> records;
    for (const QString &section : sections) {
        EntryReader entry(path, index, section);
        if (!index.sectionExists(section))
            throw Error(fail(path, entry.where() + QStringLiteral(" is missing")));
        SoundRecord r;
        r.name = entry.required("name");
        const QString where = entry.where() + QStringLiteral(" '%1'").arg(r.name);
        r.fileName = entry.required("file");
        r.volume = entry.integer("volume", 100, 0, 100);
        r.pan = entry.integer("pan", 0, -100, 100);
        r.frequency = entry.integer("frequency", 0, 0, 384000);
        r.looped = entry.integer("looped", 0, 0, 1) != 0;
        r.maxPlaying = entry.integer("maxPlaying", 0, 0, 256);
        r.data = zip.read(r.fileName, where);
        if (print) {
            print->add(r.name);
            // Only the lowercased suffix of the member name is fingerprinted, not the full name.
            // Renaming a member to soundN.ext when writing therefore keeps the fingerprint if the
            // extension stays.
            print->add(QFileInfo(r.fileName).suffix().toLower());
            for (const qint64 v : {qint64(r.volume), qint64(r.pan), qint64(r.frequency),
                                   qint64(r.looped), qint64(r.maxPlaying)})
                print->add(v);
            print->addBytes(r.data);
        }
        if (!decode) {
            // The bytes were needed only for the fingerprint and are dropped at once.
            r.data.clear();
            continue;
        }
        // probeSound returns empty text for a sound it accepts. Anything else becomes the error's
        // reason.
        if (const QString problem = probeSound(r.data); !problem.isEmpty())
            throw Error(fail(path, where + QStringLiteral(": ") + problem));
        records.push_back(std::move(r));
    }
    return records;
}

QString collectionKindOf(ZipReader &zip, const QString &path)
{
    // Only the index is read, and its kind must be exactly one of the two, in any case.
    const QString kind =
        indexValue(readIndex(zip, true, path), QStringLiteral("collection"), QStringLiteral("kind"))
            .toLower();
    if (kind != QLatin1String("images") && kind != QLatin1String("sounds"))
        throw Error(fail(path, QStringLiteral("the index names no kind of collection")));
    return kind;
}

} // namespace

QStringList indexEntrySections(const IniFile &index, const QString &prefix, QStringList *odd)
{
    std::vector<std::pair<qint64, QString>> found;
    for (const QString &section : index.sections()) {
        // The prefix matches in any case, so "Image3" counts. The bare prefix with no number is
        // skipped.
        if (!section.startsWith(prefix, Qt::CaseInsensitive) || section.size() == prefix.size())
            continue;
        const QString digits = section.mid(prefix.size());
        // A non-digit remainder, as in "imageInfo", marks another kind of section and is ignored
        // without complaint.
        if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }))
            continue; // another section of the index
        bool ok = false;
        const qint64 n = digits.toLongLong(&ok);
        // Numbers must be written plainly and be at least 1. "image01", "image0" and numbers
        // beyond qint64 go to `odd`.
        if (!ok || n < 1 || digits != QString::number(n)) {
            if (odd)
                *odd << section;
            continue;
        }
        found.emplace_back(n, section);
    }
    // Sorting the pairs orders by number, then by section name. For example, image10, image2,
    // image1 come back as image1, image2, image10.
    std::sort(found.begin(), found.end());
    QStringList sections;
    for (const auto &[n, section] : found)
        sections << section;
    return sections;
}

namespace {

// A file to be added: its bytes, within the members' limit, and its entry name.
QByteArray fileToAdd(const QString &file, QString &name)
{
    // The name is the file name without its last extension, so "drum.kick.wav" gives the entry
    // name "drum.kick".
    name = QFileInfo(file).completeBaseName();
    if (name.trimmed().isEmpty() || name != name.trimmed())
        throw Error(QStringLiteral("Cannot add '%1': its name (without the extension) is empty "
                                   "or has leading or trailing blanks")
                        .arg(file));
    std::optional<filereader::RegularFile> f;
    try {
        f.emplace(file);
    } catch (const Error &) {
        throw Error(QStringLiteral("Cannot add '%1': the file cannot be opened").arg(file));
    }
    try {
        // A file over the limit throws filereader::TooLarge, which is caught before the general
        // Error so it gets its own message.
        return f->readAll(collection::maxMemberSize);
    } catch (const filereader::TooLarge &) {
        throw Error(QStringLiteral("Cannot add '%1': the file is larger than 64 MiB").arg(file));
    } catch (const Error &) {
        throw Error(QStringLiteral("Cannot add '%1': the file cannot be read").arg(file));
    }
}

} // namespace

ImageRecord imageRecordFromFile(const QString &file)
{
    ImageRecord r;
    const QByteArray data = fileToAdd(file, r.name);
    // The picture goes through the same size and decode checks as a collection's pictures. Every
    // other field keeps ImageRecord's defaults.
    r.picture = decodePicture(data, QStringLiteral("Cannot add '%1'").arg(file));
    return r;
}

SoundRecord soundRecordFromFile(const QString &file)
{
    SoundRecord r;
    r.data = fileToAdd(file, r.name);
    // The full file name is kept because its extension later picks the member's suffix when the
    // collection is written.
    r.fileName = QFileInfo(file).fileName();
    if (const QString problem = probeSound(r.data); !problem.isEmpty())
        throw Error(QStringLiteral("Cannot add '%1': %2").arg(file, problem));
    return r;
}

std::vector<ImageRecord> readImageCollection(const QString &path, QByteArray *fingerprint)
{
    ZipReader zip(path);
    Fingerprint print("images");
    // The Fingerprint is fed only when the caller asks for it. The pictures are decoded and
    // checked either way.
    std::vector<ImageRecord> records = readImages(zip, true, path, fingerprint ? &print : nullptr);
    if (fingerprint)
        *fingerprint = print.result();
    return records;
}

std::vector<SoundRecord> readSoundCollection(const QString &path, QByteArray *fingerprint)
{
    ZipReader zip(path);
    Fingerprint print("sounds");
    std::vector<SoundRecord> records = readSounds(zip, true, path, fingerprint ? &print : nullptr);
    if (fingerprint)
        *fingerprint = print.result();
    return records;
}

QByteArray collectionFingerprint(const QString &path)
{
    ZipReader zip(path);
    // The kind is read from the index first. readImages or readSounds then reads that index again.
    const bool images = collectionKindOf(zip, path) == QLatin1String("images");
    Fingerprint print(images ? "images" : "sounds");
    // With the same seed and the same calls, only decoding switched off, the result equals the
    // fingerprint readImageCollection or readSoundCollection gives for the same archive.
    if (images)
        readImages(zip, true, path, &print, false);
    else
        readSounds(zip, true, path, &print, false);
    return print.result();
}

std::vector<ImageRecord> readImageIndex(const QString &indexPath)
{
    // A folder read makes no fingerprint, and its index may leave out the kind and the count.
    FolderReader folder(indexPath);
    return readImages(folder, false, indexPath);
}

std::vector<SoundRecord> readSoundIndex(const QString &indexPath)
{
    FolderReader folder(indexPath);
    return readSounds(folder, false, indexPath);
}

void writeImageCollection(const QString &path, const std::vector<ImageRecord> &records)
{
    // The count is the number of records, matching the image1 to imageN sections written below.
    QString text = QStringLiteral("[collection]\nkind=images\ncount=%1\n").arg(records.size());
    std::vector<std::pair<QString, QByteArray>> members;
    // The index goes first in the archive. Its bytes are filled in only after every entry has
    // passed its checks.
    members.emplace_back(QStringLiteral("index.ini"), QByteArray());
    for (size_t i = 0; i < records.size(); ++i) {
        const ImageRecord &r = records[i];
        const QString section = QStringLiteral("image%1").arg(i + 1);
        const QString file = section + QStringLiteral(".png");
        text += QStringLiteral("\n[%1]\nname=%2\nfile=%3\npatternWidth=%4\npatternHeight=%5\n"
                               "transparent=%6\ncolorKey=#%7\n")
                    .arg(section, checkedName(r.name, section), file)
                    .arg(r.patternWidth)
                    .arg(r.patternHeight)
                    .arg(boolText(r.transparent))
                    .arg(r.colorKey & 0xffffff, 6, 16, QLatin1Char('0'));
        if (r.picture.isNull() || r.picture.width() > collection::maxPictureSide ||
            r.picture.height() > collection::maxPictureSide)
            throw Error(QStringLiteral("Cannot write collection '%1': entry [%2] '%3' has no "
                                       "picture or one larger than %4 x %4")
                            .arg(path, section, r.name)
                            .arg(collection::maxPictureSide));
        // A PNG keeps a grey colour space only for a grey picture, and Qt's has no such space:
        // the sRGB it reads from a grey file would be written as an RGB profile, which the PNG
        // library refuses with a warning. The game draws the pixels as they are.
        QImage picture = r.picture;
        if (picture.format() == QImage::Format_Grayscale8 ||
            picture.format() == QImage::Format_Grayscale16)
            picture.setColorSpace(QColorSpace());
        // Every picture is re-encoded as PNG in memory, whatever format it was read from, and
        // stored as imageN.png.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        if (!writer.write(picture))
            throw Error(QStringLiteral("Cannot write collection '%1': entry [%2] '%3': %4")
                            .arg(path, section, r.name, writer.errorString()));
        members.emplace_back(file, png);
    }
    members.front().second = text.toUtf8();
    writeArchive(path, members);
}

void writeSoundCollection(const QString &path, const std::vector<SoundRecord> &records)
{
    QString text = QStringLiteral("[collection]\nkind=sounds\ncount=%1\n").arg(records.size());
    std::vector<std::pair<QString, QByteArray>> members;
    members.emplace_back(QStringLiteral("index.ini"), QByteArray());
    for (size_t i = 0; i < records.size(); ++i) {
        const SoundRecord &r = records[i];
        const QString section = QStringLiteral("sound%1").arg(i + 1);
        // The suffix comes from the record's file name in lower case, and "wav" is used when there
        // is none. For example, "Kick.OGG" as the third entry becomes sound3.ogg, stored
        // uncompressed.
        QString suffix = QFileInfo(r.fileName).suffix().toLower();
        if (suffix.isEmpty())
            suffix = QStringLiteral("wav");
        const QString file = section + QLatin1Char('.') + suffix;
        text += QStringLiteral("\n[%1]\nname=%2\nfile=%3\nvolume=%4\npan=%5\nfrequency=%6\n"
                               "looped=%7\nmaxPlaying=%8\n")
                    .arg(section, checkedName(r.name, section), file)
                    .arg(r.volume)
                    .arg(r.pan)
                    .arg(r.frequency)
                    .arg(boolText(r.looped))
                    .arg(r.maxPlaying);
        // Sound bytes are written as they are. Only their size is checked here, not their content.
        if (r.data.size() > collection::maxMemberSize)
            throw Error(QStringLiteral("Cannot write collection '%1': entry [%2] '%3' is larger "
                                       "than 64 MiB")
                            .arg(path, section, r.name));
        members.emplace_back(file, r.data);
    }
    members.front().second = text.toUtf8();
    writeArchive(path, members);
}

QString collectionKind(const QString &path)
{
    ZipReader zip(path);
    return collectionKindOf(zip, path);
}

// Each call opens and closes the archive on its own.
QStringList collectionMembers(const QString &path)
{
    return ZipReader(path).members();
}

// Gives the header's CollectionArchive::Reader the ZipReader that lives in the unnamed namespace,
// with the same constructors.
struct CollectionArchive::Reader : ZipReader
{
    using ZipReader::ZipReader;
};

CollectionArchive::CollectionArchive(const QString &path)
    : path_(path), reader_(std::make_unique<Reader>(path))
{
    // The member list is read once when the archive opens. The reader stays open, so all read()
    // calls share its total size limit for the object's lifetime.
    members_ = reader_->sizedMembers();
}

CollectionArchive::~CollectionArchive() = default;

QByteArray CollectionArchive::read(const QString &member)
{
    // Errors carry no entry prefix, only the collection's path and the member.
    return reader_->read(member, QString());
}

QByteArray readCollectionMember(const QString &path, const QString &member)
{
    // A fresh reader for each call, so the total limit applies to this single member.
    ZipReader zip(path);
    return zip.read(member, QString());
}
