#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>
#include <vector>

class IniFile;

// Collection files: ZIP archives holding an index.ini and one member per entry. The index is
// read by the rules of every INI file of the program (platform/core/ini.h).
//
// .zki: [collection] kind=images, count=N; [image1] ... [imageN] with name, file (PNG member),
//       patternWidth, patternHeight (0 = one pattern), transparent (0/1), colorKey (#RRGGBB).
// .zks: [collection] kind=sounds, count=N; [sound1] ... [soundN] with name, file (WAV, FLAC or
//       Ogg member), volume (0..100), pan (-100..100), frequency (Hz, 0 = the data's own rate),
//       looped (0/1), maxPlaying (0 = no limit).
//
// Readers throw Error naming the file (and the entry where there is one) for anything that is
// not such an archive, a missing member, a picture that does not decode or is larger than
// 8192 x 8192, a sound whose format is not recognised, and members over 64 MiB. Member names are
// only looked up in the archive, never used as paths.

struct ImageRecord
{
    QString name;
    QImage picture;
    int patternWidth = 0, patternHeight = 0; // 0 = the whole picture is one pattern
    bool transparent = false;                // draw with colorKey see-through
    QRgb colorKey = 0;
};

struct SoundRecord
{
    QString name;
    QByteArray data;  // the encoded member as stored
    QString fileName; // member name with extension .wav/.flac/.ogg
    int volume = 100, pan = 0, frequency = 0;
    bool looped = false;
    int maxPlaying = 0; // 0 = no limit
};

namespace collection {
constexpr int maxPictureSide = 8192;
constexpr qint64 maxMemberSize = 64 * 1024 * 1024;
constexpr qint64 maxTotalSize = 512 * 1024 * 1024; // all members of one collection together
constexpr int maxEntries = 100000;
} // namespace collection

// With `fingerprint`, also what the collection means to the game (platform/core/fingerprint.h):
// its entries' fields and their members' bytes, in collection order.
std::vector<ImageRecord> readImageCollection(const QString &path,
                                             QByteArray *fingerprint = nullptr);
std::vector<SoundRecord> readSoundCollection(const QString &path,
                                             QByteArray *fingerprint = nullptr);
// The same fingerprint of a collection of either kind, checked like the readers check it but
// without decoding its pictures or sounds. Throws Error as the readers do.
QByteArray collectionFingerprint(const QString &path);

// The source of a new collection: an index file with the same sections, whose file keys name
// files relative to the index's folder. The kind and the count may be left out: the entries are
// every section image1, image2 ... (or sound1 ...) of the index in the order of their numbers,
// gaps allowed, and a count that disagrees with them is refused, naming both numbers. Checked
// like a collection.
std::vector<ImageRecord> readImageIndex(const QString &indexPath);
std::vector<SoundRecord> readSoundIndex(const QString &indexPath);

// The sections of an index named prefix + a number from 1 (letter case ignored), in the order
// of their numbers. Sections of that prefix and digits that are no such number ("image0",
// "image01") are left out and, when odd is given, added to it.
QStringList indexEntrySections(const IniFile &index, const QString &prefix,
                               QStringList *odd = nullptr);

// A new entry from one file, named after it (its name without folder and extension), with the
// default values; checked as an entry of an index is. Throws Error naming the file.
ImageRecord imageRecordFromFile(const QString &file);
SoundRecord soundRecordFromFile(const QString &file);

// Writing is deterministic: the same records give the same bytes (fixed member order, fixed
// timestamps), so generated collections are identical on every build. Pictures are stored as
// PNG members "image1.png" ...; sounds as "sound1.<ext>" with the extension of fileName.
void writeImageCollection(const QString &path, const std::vector<ImageRecord> &records);
void writeSoundCollection(const QString &path, const std::vector<SoundRecord> &records);

// "images" or "sounds" from the archive's index; throws Error when it is not a collection.
QString collectionKind(const QString &path);

// A raw view of an archive for tools: every member name in archive order, and one member's bytes
// (size-limited like the readers).
QStringList collectionMembers(const QString &path);
QByteArray readCollectionMember(const QString &path, const QString &member);

// A collection archive opened once, for tools that visit every member: the members in archive
// order with the sizes the archive records, and each member's bytes, checked and limited like
// the readers' (the total of everything read stays within maxTotalSize).
class CollectionArchive
{
public:
    struct Member
    {
        QString name; // as stored; a name ending in '/' is a folder
        qint64 size = 0;
    };

    // Throws Error when the file is not an archive.
    explicit CollectionArchive(const QString &path);
    ~CollectionArchive();
    CollectionArchive(const CollectionArchive &) = delete;
    CollectionArchive &operator=(const CollectionArchive &) = delete;

    const QString &path() const { return path_; }
    const std::vector<Member> &members() const { return members_; }
    QByteArray read(const QString &member);

private:
    struct Reader;
    QString path_;
    std::unique_ptr<Reader> reader_;
    std::vector<Member> members_;
};
