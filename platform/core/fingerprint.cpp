/*
 * Feeds values into one SHA-256, each framed by a length or fixed width. iniFingerprint walks an
 * INI's sections and keys lowercased, sorted and deduplicated, adding each list's count before its
 * items, so the list structure is hashed too.
 */
#include "platform/core/fingerprint.h"

#include "platform/core/ini.h"

#include <QtEndian>
#include <algorithm>

Fingerprint::Fingerprint(const char *kind)
{
    add(QLatin1String(kind));
}

void Fingerprint::add(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    add(qint64(utf8.size()));
    sha_.addData(utf8);
}

void Fingerprint::add(qint64 number)
{
    // Little-endian, so a number hashes the same on every processor.
    const qint64 le = qToLittleEndian(number);
    sha_.addData(QByteArrayView(reinterpret_cast<const char *>(&le), sizeof le));
}

void Fingerprint::addBytes(const QByteArray &bytes)
{
    add(qint64(bytes.size()));
    // Only the bytes' own 32-byte digest goes in, after their size.
    sha_.addData(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
}

QByteArray iniFingerprint(const IniFile &ini)
{
    const auto sortedLower = [](QStringList names) {
        for (QString &n : names)
            n = n.toLower();
        std::sort(names.begin(), names.end());
        // Names equal but for case count once: "Image" and "image" give one entry.
        names.erase(std::unique(names.begin(), names.end()), names.end());
        return names;
    };
    Fingerprint print("ini");
    const QStringList sections = sortedLower(ini.sections());
    print.add(qint64(sections.size()));
    for (const QString &section : sections) {
        const QStringList keys = sortedLower(ini.keys(section));
        print.add(section);
        print.add(qint64(keys.size()));
        for (const QString &key : keys) {
            print.add(key);
            print.add(ini.readString(section, key, QString()));
        }
    }
    return print.result();
}
