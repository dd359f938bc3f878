#pragma once

#include "platform/core/error.h"

#include <QByteArray>
#include <QString>

// Reading files that come from the user: only regular files, never more than a limit.
//
// A path may name a folder, a pipe or a device, whose open() can block for ever (a FIFO waits
// for a writer) and whose size() says nothing (0 for /dev/zero). Files are therefore opened
// without blocking, refused unless the opened file is a regular one (links are followed), and
// read to at most one byte past their limit, whatever their size claims.
namespace filereader {

// A file that holds more than its reader accepts.
class TooLarge : public Error
{
public:
    using Error::Error;
};

// An open regular file; its descriptor closes with the object.
class RegularFile
{
public:
    // Throws Error naming the file when it cannot be opened or is no regular file.
    explicit RegularFile(const QString &path);
    ~RegularFile();
    RegularFile(const RegularFile &) = delete;
    RegularFile &operator=(const RegularFile &) = delete;

    // The descriptor, handed over: the caller closes it from now on.
    int release();
    // At most limit bytes; throws TooLarge when there are more, Error when a read fails, both
    // naming the file.
    QByteArray readAll(qint64 limit);

private:
    QString path_;
    int fd_ = -1;
};

// The whole of a regular file of at most limit bytes (see RegularFile).
QByteArray readWholeFile(const QString &path, qint64 limit);

} // namespace filereader
