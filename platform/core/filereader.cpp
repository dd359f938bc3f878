#include "platform/core/filereader.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace filereader {

RegularFile::RegularFile(const QString &path) : path_(path)
{
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it changes nothing for a file.
    do
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0)
        throw Error(QStringLiteral("Cannot read file '%1'").arg(path));
    struct stat st;
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        throw Error(QStringLiteral("Cannot read file '%1': not a regular file").arg(path));
    }
}

RegularFile::~RegularFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

int RegularFile::release()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

QByteArray RegularFile::readAll(qint64 limit)
{
    QByteArray data;
    // One byte past the limit tells a file that is too large from one that fills it exactly.
    const qint64 want = limit + 1;
    qint64 done = 0;
    constexpr qint64 chunk = 1 << 20;
    for (;;) {
        const qint64 room = std::min(chunk, want - done);
        if (room <= 0)
            break;
        data.resize(qsizetype(done + room));
        const ssize_t got = ::read(fd_, data.data() + done, size_t(room));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw Error(QStringLiteral("Cannot read file '%1'").arg(path_));
        if (got == 0)
            break;
        done += got;
    }
    data.resize(qsizetype(done));
    if (done > limit)
        throw TooLarge(QStringLiteral("File '%1' is too large").arg(path_));
    return data;
}

QByteArray readWholeFile(const QString &path, qint64 limit)
{
    return RegularFile(path).readAll(limit);
}

} // namespace filereader
