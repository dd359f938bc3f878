/*
 * Carries out the collection tool's commands on collections of images (.zki) or sounds (.zks):
 * making one from an index, listing its entries, unpacking it into a folder, and adding files to
 * it. Unpack and add check everything before writing anything. They build the result in a staging
 * folder or file beside the target and rename it into place only at the end, so a failure leaves
 * the target unchanged. Unpack rewrites the index so that each entry's file gets a name taken from
 * the entry, and the folder can be made into a collection again.
 */
#include "tools/zkcollection/commands.h"

#include "platform/core/collection.h"
#include "platform/core/error.h"

#include "platform/core/ini.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <cstdio>

// The suffix is compared in lower case, so "a.ZKI" counts as images. Any other suffix throws,
// which stops make before it reads the index.
bool isImageCollectionName(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("zki"))
        return true;
    if (suffix == QLatin1String("zks"))
        return false;
    throw Error(
        QStringLiteral("'%1': a collection file ends in .zki (images) or .zks (sounds)").arg(path));
}

void makeCollection(const QString &indexPath, const QString &outPath)
{
    // The output's suffix alone decides whether the index is read as images or as sounds.
    if (isImageCollectionName(outPath))
        writeImageCollection(outPath, readImageIndex(indexPath));
    else
        writeSoundCollection(outPath, readSoundIndex(indexPath));
}

// One tab-separated line per entry, numbered from 1, as key=value pairs.
void listCollection(const QString &path, QTextStream &out)
{
    // The kind comes from the index, so a collection with a wrong extension still lists.
    if (collectionKind(path) == QLatin1String("images")) {
        const auto records = readImageCollection(path);
        for (size_t i = 0; i < records.size(); ++i) {
            const ImageRecord &r = records[i];
            // colorKey shows its low 24 bits as six lower-case hex digits: 0xff00ff prints as
            // #ff00ff.
            out << i + 1 << '\t' << "name=" << r.name << '\t' << "size=" << r.picture.width() << 'x'
                << r.picture.height() << '\t' << "patternWidth=" << r.patternWidth << '\t'
                << "patternHeight=" << r.patternHeight << '\t'
                << "transparent=" << (r.transparent ? 1 : 0) << '\t' << "colorKey=#"
                << QStringLiteral("%1").arg(r.colorKey & 0xffffff, 6, 16, QLatin1Char('0')) << '\n';
        }
    } else {
        const auto records = readSoundCollection(path);
        for (size_t i = 0; i < records.size(); ++i) {
            const SoundRecord &r = records[i];
            out << i + 1 << '\t' << "name=" << r.name << '\t' << "file=" << r.fileName << '\t'
                << "bytes=" << r.data.size() << '\t' << "volume=" << r.volume << '\t'
                << "pan=" << r.pan << '\t' << "frequency=" << r.frequency << '\t'
                << "looped=" << (r.looped ? 1 : 0) << '\t' << "maxPlaying=" << r.maxPlaying << '\n';
        }
    }
}

namespace {

// A member name may only name a file inside the target folder: relative, no "." or ".."
// component, no backslash or drive letter that another system could read as a path.
bool safeMemberName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1Char(':')) || name.contains(QChar(0)))
        return false;
    // Splitting on '/' also catches empty components, so "a//b" and "a/" are refused; callers
    // strip a folder's single trailing slash first.
    for (const QString &part : name.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}

// A file name made from an entry's name: letters, digits, '-' and '_' as they are, anything
// else (blanks, dots, slashes) as '_'; the section's name when nothing is left.
QString fileStem(const QString &name, const QString &section)
{
    // Only the first 100 characters count, so a stem is at most 100 long. "Telo 0.v2" becomes
    // "Telo_0_v2".
    constexpr int longest = 100;
    QString stem;
    for (const QChar c : name.left(longest))
        stem += c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')
                    ? c
                    : QLatin1Char('_');
    return stem.isEmpty() ? section : stem;
}

// The files unpack writes: each entry's member under a name of its picture or sound, and an
// index naming those files, without a count, so that entries appended to it are made too.
struct Unpacked
{
    // The rewritten index.ini, ready to write.
    QByteArray index;
    std::vector<std::pair<QString, QString>> files; // file name, member
    // Members that are written under new names and so must not also be written under their own.
    QSet<QString> entryMembers;                     // written under their entry's name
};

// The index's kind chooses the entry sections to rename: "image…" sections for images, "sound…"
// for sounds. An unknown kind renames nothing, but the index is still copied without its count.
Unpacked unpackedEntries(CollectionArchive &archive, const QSet<QString> &memberNames)
{
    Unpacked out;
    const QString indexName = QStringLiteral("index.ini");
    const IniFile index(archive.read(indexName), archive.path() + QLatin1Char('/') + indexName);
    const QString kind =
        index.readString(QStringLiteral("collection"), QStringLiteral("kind"), QString()).toLower();
    const QString prefix = kind == QLatin1String("images")   ? QStringLiteral("image")
                           : kind == QLatin1String("sounds") ? QStringLiteral("sound")
                                                             : QString();
    const QStringList entries =
        prefix.isEmpty() ? QStringList() : indexEntrySections(index, prefix);
    QHash<QString, QString> fileOf; // section (lower case) -> new file name
    // Names taken: the index, and every member written under its own name.
    QSet<QString> taken{indexName};
    // A member is renamed only when the archive really holds it; an entry naming a missing file
    // stays as it was.
    for (const QString &section : entries) {
        const QString member = index.readString(section, QStringLiteral("file"), QString());
        if (memberNames.contains(member))
            out.entryMembers.insert(member);
    }
    // Members that keep their names reserve them in lower case, so that a new name never clashes
    // with them, even on a file system that ignores case.
    for (const QString &m : memberNames)
        if (!out.entryMembers.contains(m))
            taken.insert(m.toLower());
    for (const QString &section : entries) {
        const QString member = index.readString(section, QStringLiteral("file"), QString());
        if (!out.entryMembers.contains(member))
            continue; // left as the index names it: make says what is missing
        const QString suffix = QFileInfo(member).suffix().toLower();
        const QString stem =
            fileStem(index.readString(section, QStringLiteral("name"), QString()), section);
        QString name;
        // Tries the stem, then stem-2, stem-3 and so on, keeping the member's suffix. Two entries
        // named "telo 0" with .png files become telo_0.png and telo_0-2.png.
        for (int n = 1; name.isEmpty() || taken.contains(name.toLower()); ++n)
            name = (n == 1 ? stem : stem + QStringLiteral("-%1").arg(n)) +
                   (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
        taken.insert(name.toLower());
        fileOf.insert(section.toLower(), name);
        out.files.emplace_back(name, member);
    }
    // Rebuilds the index section by section and key by key, with a blank line between sections.
    // count is dropped from [collection], and each renamed entry's file= points at its new name.
    QString text;
    for (const QString &section : index.sections()) {
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) +
                QStringLiteral("[%1]\n").arg(section);
        const bool header = section.compare(QLatin1String("collection"), Qt::CaseInsensitive) == 0;
        for (const QString &key : index.keys(section)) {
            if (header && key.compare(QLatin1String("count"), Qt::CaseInsensitive) == 0)
                continue;
            QString value = index.readString(section, key, QString());
            if (key.compare(QLatin1String("file"), Qt::CaseInsensitive) == 0)
                value = fileOf.value(section.toLower(), value);
            text += key + QLatin1Char('=') + value + QLatin1Char('\n');
        }
    }
    out.index = text.toUtf8();
    return out;
}

} // namespace

void unpackCollection(const QString &path, const QString &folder)
{
    const auto failed = [&path](const QString &reason) {
        return Error(QStringLiteral("Cannot unpack collection '%1': %2").arg(path, reason));
    };
    CollectionArchive archive(path);
    const std::vector<CollectionArchive::Member> &members = archive.members();

    // Everything is refused before anything is written.
    bool hasIndex = false;
    qint64 total = 0;
    // Folder members end in '/' and are checked without it. Sizes are the archive's own figures,
    // summed as the loop goes, and each member must also fit the per-member limit.
    for (const CollectionArchive::Member &m : members) {
        const bool isFolder = m.name.endsWith(QLatin1Char('/'));
        const QString name = isFolder ? m.name.chopped(1) : m.name;
        if (!safeMemberName(name))
            throw failed(QStringLiteral("member '%1' would leave the target folder").arg(m.name));
        hasIndex = hasIndex || m.name == QLatin1String("index.ini");
        total += m.size;
        if (m.size > collection::maxMemberSize || total > collection::maxTotalSize)
            throw failed(QStringLiteral("its members are larger than %1 MiB together (at '%2')")
                             .arg(collection::maxTotalSize / (1024 * 1024))
                             .arg(m.name));
    }
    // Only an index.ini at the archive's top level counts.
    if (!hasIndex)
        throw Error(QStringLiteral("Cannot read collection '%1': it has no index.ini").arg(path));

    const QFileInfo target(folder);
    // The target may be missing or an empty folder; anything else is refused before a byte is
    // written.
    if (target.exists() && !(target.isDir() && QDir(folder).isEmpty()))
        throw failed(QStringLiteral("'%1' already exists and is not an empty folder").arg(folder));
    // The parent must exist for the staging folder to be made beside the target.
    QDir parent = target.absoluteDir();
    if (!parent.mkpath(QStringLiteral(".")))
        throw failed(QStringLiteral("cannot create the folder '%1'").arg(parent.path()));

    // Written into a new folder beside the target and renamed into place at the end, so that a
    // failure leaves nothing behind.
    QTemporaryDir staging(parent.filePath(target.fileName() + QStringLiteral(".unpacking-XXXXXX")));
    if (!staging.isValid())
        throw failed(QStringLiteral("cannot create a folder in '%1': %2")
                         .arg(parent.path(), staging.errorString()));
    const QDir out(staging.path());
    QSet<QString> memberNames;
    for (const CollectionArchive::Member &m : members)
        memberNames.insert(m.name);
    // The member names include folder members with their trailing slash, so those are never taken
    // for an entry's file.
    const Unpacked unpacked = unpackedEntries(archive, memberNames);
    const auto write = [&](const QString &name, const QByteArray &bytes, const QString &member) {
        const QString file = out.filePath(name);
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush())
            throw failed(QStringLiteral("member '%1': cannot write '%2': %3")
                             .arg(member, file, f.errorString()));
    };
    // The rewritten index replaces the archive's own index.ini, which the loop below skips.
    write(QStringLiteral("index.ini"), unpacked.index, QStringLiteral("index.ini"));
    for (const auto &[name, member] : unpacked.files)
        write(name, archive.read(member), member);
    // Every other member keeps its own path, subfolders included; folder members only create their
    // folders.
    for (const CollectionArchive::Member &m : members) {
        if (m.name == QLatin1String("index.ini") || unpacked.entryMembers.contains(m.name))
            continue;
        if (m.name.endsWith(QLatin1Char('/'))) {
            if (!out.mkpath(m.name))
                throw failed(QStringLiteral("member '%1': cannot create the folder").arg(m.name));
            continue;
        }
        if (!out.mkpath(QFileInfo(m.name).path()))
            throw failed(QStringLiteral("member '%1': cannot create its folder").arg(m.name));
        write(m.name, archive.read(m.name), m.name);
    }
    // An empty target folder is removed first, since the rename needs the destination to be
    // absent.
    if (target.exists() && !QDir().rmdir(folder))
        throw failed(QStringLiteral("cannot replace the empty folder '%1'").arg(folder));
    if (!QDir().rename(staging.path(), folder))
        throw failed(QStringLiteral("cannot move the unpacked files to '%1'").arg(folder));
    // The staging path is now the target, so it must not be removed when `staging` goes out of
    // scope.
    staging.setAutoRemove(false);
}

void addToCollection(const QString &path, const QStringList &files)
{
    // The kind comes from the collection's index, not its extension.
    const bool images = collectionKind(path) == QLatin1String("images");
    // Everything is read and checked first; the collection is then written beside itself and
    // renamed into place, so that a failure at any point leaves it as it was.
    QSet<QString> names;
    std::vector<ImageRecord> pictures;
    std::vector<SoundRecord> sounds;
    if (images) {
        pictures = readImageCollection(path);
        for (const ImageRecord &r : pictures)
            names.insert(r.name.toLower());
    } else {
        sounds = readSoundCollection(path);
        for (const SoundRecord &r : sounds)
            names.insert(r.name.toLower());
    }
    // Names are compared in lower case, against the existing entries and against the other new
    // files: adding a file whose entry would be "telo0" to a collection holding "Telo0" throws.
    // The check runs after the record is read, so a file that cannot be read fails first.
    for (const QString &file : files) {
        QString name;
        if (images) {
            pictures.push_back(imageRecordFromFile(file));
            name = pictures.back().name;
        } else {
            sounds.push_back(soundRecordFromFile(file));
            name = sounds.back().name;
        }
        if (names.contains(name.toLower()))
            throw Error(QStringLiteral("Cannot add '%1': '%2' already holds an entry named '%3'")
                            .arg(file, path, name));
        names.insert(name.toLower());
    }

    const QFileInfo target(path);
    // Made beside the collection, so the final rename stays on one file system. It is opened only
    // to create a unique name, then closed so the writer can write to it by name.
    QTemporaryFile staging(target.absolutePath() + QLatin1Char('/') + target.fileName() +
                           QStringLiteral(".adding-XXXXXX"));
    if (!staging.open())
        throw Error(
            QStringLiteral("Cannot write collection '%1': no file can be made beside it: %2")
                .arg(path, staging.errorString()));
    staging.close();
    const QString temporary = staging.fileName();
    if (images)
        writeImageCollection(temporary, pictures);
    else
        writeSoundCollection(temporary, sounds);
    // The new file takes the old one's permissions.
    QFile::setPermissions(temporary, QFile::permissions(path));
    // std::rename replaces the existing collection in one step, which QFile::rename would not do
    // over an existing file.
    if (std::rename(QFile::encodeName(temporary).constData(),
                    QFile::encodeName(path).constData()) != 0)
        throw Error(QStringLiteral("Cannot write collection '%1': the new file cannot replace it")
                        .arg(path));
    // After the rename the temporary name no longer exists; the file it held is now the
    // collection, so `staging` must leave it.
    staging.setAutoRemove(false);
}

QString indexHelp()
{
    // The index format as shown to the user: its keys, their ranges and defaults.
    return QStringLiteral(
        "A collection is a ZIP archive: an index.ini and one member per entry. To make one,\n"
        "put the files in a folder beside an index.ini such as:\n"
        "\n"
        "  [collection]\n"
        "  kind=images        images (.zki) or sounds (.zks); may be left out\n"
        "  [image1]           the entries: image1, image2 ... (sound1 ... for sounds), made\n"
        "                     in the order of their numbers, gaps allowed\n"
        "  name=telo0         the name the game and the editor look it up by (any letter case)\n"
        "  file=telo0.png     the file, relative to the index's folder\n"
        "\n"
        "An image entry also takes:\n"
        "  patternWidth=0     width of one pattern of a picture of several, pixels (0 = one)\n"
        "  patternHeight=0    height of one pattern, pixels (0 = one)\n"
        "  transparent=0      1: pixels of colorKey are see-through (beside the PNG's alpha)\n"
        "  colorKey=#FF00FF   that colour, #RRGGBB\n"
        "A sound entry (WAV, FLAC or Ogg) also takes:\n"
        "  volume=100         0-100\n"
        "  pan=0              -100 (left) to 100 (right)\n"
        "  frequency=0        playback rate in Hz; 0 = the file's own\n"
        "  looped=0           1: plays in a loop\n"
        "  maxPlaying=0       copies that may sound at once; 0 = no limit\n"
        "\n"
        "count=N in [collection] is not needed; given, it must equal the number of entries.\n"
        "Pictures up to 8192 x 8192 pixels, files up to 64 MiB.\n");
}
