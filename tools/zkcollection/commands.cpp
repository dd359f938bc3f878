#include "tools/zkcollection/commands.h"

#include "platform/core/collection.h"
#include "platform/core/error.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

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
    if (isImageCollectionName(outPath))
        writeImageCollection(outPath, readImageIndex(indexPath));
    else
        writeSoundCollection(outPath, readSoundIndex(indexPath));
}

void listCollection(const QString &path, QTextStream &out)
{
    // The kind comes from the index, so a collection with a wrong extension still lists.
    if (collectionKind(path) == QLatin1String("images")) {
        const auto records = readImageCollection(path);
        for (size_t i = 0; i < records.size(); ++i) {
            const ImageRecord &r = records[i];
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
    for (const QString &part : name.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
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
    if (!hasIndex)
        throw Error(QStringLiteral("Cannot read collection '%1': it has no index.ini").arg(path));

    const QFileInfo target(folder);
    if (target.exists() && !(target.isDir() && QDir(folder).isEmpty()))
        throw failed(QStringLiteral("'%1' already exists and is not an empty folder").arg(folder));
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
    for (const CollectionArchive::Member &m : members) {
        if (m.name.endsWith(QLatin1Char('/'))) {
            if (!out.mkpath(m.name))
                throw failed(QStringLiteral("member '%1': cannot create the folder").arg(m.name));
            continue;
        }
        const QString file = out.filePath(m.name);
        if (!out.mkpath(QFileInfo(m.name).path()))
            throw failed(QStringLiteral("member '%1': cannot create its folder").arg(m.name));
        const QByteArray bytes = archive.read(m.name);
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush())
            throw failed(QStringLiteral("member '%1': cannot write '%2': %3")
                             .arg(m.name, file, f.errorString()));
    }
    if (target.exists() && !QDir().rmdir(folder))
        throw failed(QStringLiteral("cannot replace the empty folder '%1'").arg(folder));
    if (!QDir().rename(staging.path(), folder))
        throw failed(QStringLiteral("cannot move the unpacked files to '%1'").arg(folder));
    staging.setAutoRemove(false);
}
