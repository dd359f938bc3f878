#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

class IniFile;

// A SHA-256 of what a reader made of a file rather than of its bytes: two files that mean the
// same to the game (comments, blank lines, line ends, key order, how an archive packs its
// members) have the same fingerprint, and any change the game would notice changes it.
// Each value is added with its length or fixed width, so no two sequences of values collide by
// running into each other.
class Fingerprint
{
public:
    // kind keeps fingerprints of different readers apart.
    explicit Fingerprint(const char *kind);
    void add(const QString &text);
    void add(qint64 number);
    // The SHA-256 of a member's bytes as stored.
    void addBytes(const QByteArray &bytes);
    QByteArray result() const { return sha_.result(); }

private:
    QCryptographicHash sha_{QCryptographicHash::Sha256};
};

// An INI file as its readers see it: every section that holds a key and every key with the
// value a look-up gives, both without regard to case or order.
QByteArray iniFingerprint(const IniFile &ini);
