#include "storage/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace zazirev {

ssize_t FileOps::write(int fd, const void* data, size_t size) {
    return ::write(fd, data, size);
}
int FileOps::fsync(int fd) {
    return ::fsync(fd);
}
int FileOps::rename(const char* from, const char* to) {
    return ::rename(from, to);
}

namespace {
FileOps* installedOps = nullptr;
}  // namespace

FileOps& fileOps() {
    static FileOps systemOps;
    return installedOps ? *installedOps : systemOps;
}

ScopedFileOps::ScopedFileOps(FileOps& ops) : previous_(installedOps) {
    installedOps = &ops;
}

ScopedFileOps::~ScopedFileOps() {
    installedOps = previous_;
}

FileStatus FileStatus::failure(int error, const char* step) {
    FileStatus status;
    status.ok = false;
    status.step = QString::fromLatin1(step);
    status.reason = QString::fromLocal8Bit(std::strerror(error));
    return status;
}

QString FileStatus::description() const {
    return ok ? QString() : reason + u" (while " + step + u")";
}

namespace {

// Closes a descriptor when it goes out of scope, unless released first.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// Removes the temporary file when the write did not get as far as the rename.
class TemporaryFile {
public:
    TemporaryFile() = default;
    ~TemporaryFile() {
        if (!path_.isEmpty()) ::unlink(path_.constData());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void own(QByteArray path) { path_ = std::move(path); }
    const QByteArray& path() const { return path_; }
    void committed() { path_.clear(); }

private:
    QByteArray path_;
};

int openWithRetry(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC | O_NOCTTY, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool lockWithoutWaiting(int fd) {
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result < 0 && errno == EINTR);
    return result == 0;
}

// Writes every byte; a write that stops short goes on from where it stopped, and one that
// cannot go on is an error.
bool writeAll(FileOps& ops, int fd, QByteArrayView bytes) {
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ops.write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

QByteArray folderOf(const QByteArray& path);

// The file a write really goes to: symbolic links are followed, so that a link stays a link,
// also when the file it names does not exist (yet, or on a drive that is not mounted). False,
// with errno set, for a link that cannot be read or a chain of links that does not end.
bool resolveTarget(const QString& path, QByteArray& target) {
    target = QFile::encodeName(path);
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (::lstat(target.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
        QByteArray linked(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(target.constData(), linked.data(), size_t(linked.size()));
        if (length < 0) return false;
        if (length >= linked.size()) {
            errno = ENAMETOOLONG;
            return false;
        }
        linked.truncate(length);
        target = linked.startsWith('/') ? linked : folderOf(target) + '/' + linked;
    }
    errno = ELOOP;
    return false;
}

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return QByteArrayLiteral(".");
    if (slash == 0) return QByteArrayLiteral("/");
    return path.left(slash);
}

// A hidden name beside the target, unique per attempt; the target's name is shortened so the
// temporary name stays within the length limit of a file name.
QByteArray temporaryNameFor(const QByteArray& target) {
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = target.left(slash + 1);
    const QByteArray name = target.mid(slash + 1).left(200);
    const quint32 random = QRandomGenerator::global()->generate();
    return folder + '.' + name + '.' + QByteArray::number(random, 36) + ".tmp";
}

bool createTemporary(TemporaryFile& temporary, FileDescriptor& fd, const QByteArray& target) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray name = temporaryNameFor(target);
        // 0666 under the umask: the permissions a newly created file would get.
        const int created = openWithRetry(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (created >= 0) {
            temporary.own(name);
            fd.reset(created);
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

FileStatus notRegularFile(const char* step) {
    FileStatus status = FileStatus::failure(EINVAL, step);
    status.reason = QStringLiteral("Not a regular file");
    return status;
}

void syncFolder(const QByteArray& folder) {
    // Makes the rename itself durable. Some file systems refuse fsync on a folder; the file's
    // contents are already on disk then, so this is best effort.
    FileDescriptor fd(openWithRetry(folder.constData(), O_RDONLY | O_DIRECTORY));
    if (fd.valid()) ::fsync(fd.get());
}

}  // namespace

// The target's folder refuses new files while the target itself may be written: the bytes go
// into the file in place, under the lock already held. Space is reserved first, and the old
// bytes are kept, so that a failure puts the file back as it was.
FileStatus rewriteInPlace(int fd, const struct stat& info,
                          std::initializer_list<QByteArrayView> parts, FileOps& ops) {
    qsizetype newSize = 0;
    for (QByteArrayView part : parts) newSize += part.size();
    // Reserved without changing the size; a file system that cannot reserve is written as is.
    if (newSize > 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, newSize) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        return FileStatus::failure(errno, "reserving space in the file");

    QByteArray old(qsizetype(info.st_size), Qt::Uninitialized);
    for (qsizetype got = 0; got < old.size();) {
        const ssize_t n = ::pread(fd, old.data() + got, size_t(old.size() - got), got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return FileStatus::failure(n < 0 ? errno : EIO, "reading the file");
        got += n;
    }
    auto putBack = [&](const char* step) {
        const int error = errno;
        FileOps system;  // the old bytes fit where they were
        if (::lseek(fd, 0, SEEK_SET) == 0) (void)writeAll(system, fd, old);
        (void)::ftruncate(fd, info.st_size);
        (void)::fsync(fd);
        return FileStatus::failure(error, step);
    };
    if (::lseek(fd, 0, SEEK_SET) != 0) return FileStatus::failure(errno, "writing the file");
    for (QByteArrayView part : parts)
        if (!writeAll(ops, fd, part)) return putBack("writing the file");
    if (::ftruncate(fd, newSize) != 0) return putBack("writing the file");
    if (ops.fsync(fd) != 0) return putBack("flushing to disk");
    return FileStatus::success();
}

FileStatus replaceFileAtomically(const QString& path, std::initializer_list<QByteArrayView> parts,
                                 FileOps& ops) {
    QByteArray target;
    if (!resolveTarget(path, target)) return FileStatus::failure(errno, "following the link");

    // The existing target is opened for writing (a read-only file or a folder refuses, as a
    // direct write would) and locked so that a second writer or reader holding it is respected.
    // Readable as well when allowed: a rewrite in place needs the old bytes.
    FileDescriptor existing(openWithRetry(target.constData(), O_RDWR | O_NONBLOCK));
    const bool readable = existing.valid();
    if (!readable && errno == EACCES)
        existing.reset(openWithRetry(target.constData(), O_WRONLY | O_NONBLOCK));
    struct stat targetInfo {};
    if (existing.valid()) {
        if (::fstat(existing.get(), &targetInfo) != 0)
            return FileStatus::failure(errno, "examining the file");
        if (!S_ISREG(targetInfo.st_mode)) return notRegularFile("opening the file");
        if (!lockWithoutWaiting(existing.get()))
            return FileStatus::failure(errno, "locking the file");
    } else if (errno != ENOENT) {
        return FileStatus::failure(errno, "opening the file");
    }

    TemporaryFile temporary;
    FileDescriptor fd;
    if (!createTemporary(temporary, fd, target)) {
        const int error = errno;
        if (existing.valid() && readable && (error == EACCES || error == EPERM))
            return rewriteInPlace(existing.get(), targetInfo, parts, ops);
        return FileStatus::failure(error, "creating a temporary file");
    }
    if (existing.valid()) {
        if (::fchmod(fd.get(), targetInfo.st_mode & 07777) != 0)
            return FileStatus::failure(errno, "setting the permissions");
        // Ownership can only be kept by a privileged process; otherwise the new file is ours.
        if (targetInfo.st_uid != ::geteuid() || targetInfo.st_gid != ::getegid())
            (void)::fchown(fd.get(), targetInfo.st_uid, targetInfo.st_gid);
    }
    for (QByteArrayView part : parts)
        if (!writeAll(ops, fd.get(), part))
            return FileStatus::failure(errno, "writing the temporary file");
    if (ops.fsync(fd.get()) != 0) return FileStatus::failure(errno, "flushing to disk");
    if (::close(fd.release()) != 0) return FileStatus::failure(errno, "closing the temporary file");
    if (ops.rename(temporary.path().constData(), target.constData()) != 0)
        return FileStatus::failure(errno, "replacing the file");
    temporary.committed();
    syncFolder(folderOf(target));
    return FileStatus::success();
}

FileStatus appendToFile(const QString& path, QByteArrayView prefixWhenEmpty, QByteArrayView bytes,
                        FileOps& ops) {
    const QByteArray encoded = QFile::encodeName(path);
    FileDescriptor fd(openWithRetry(encoded.constData(), O_WRONLY | O_APPEND | O_NONBLOCK));
    if (!fd.valid()) {
        const int error = errno;
        FileStatus status = FileStatus::failure(error, "opening the file");
        status.notFound = error == ENOENT;
        return status;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return FileStatus::failure(errno, "examining the file");
    if (!S_ISREG(info.st_mode)) return notRegularFile("opening the file");
    if (!lockWithoutWaiting(fd.get())) return FileStatus::failure(errno, "locking the file");
    // The size is taken under the lock: it is where a failed append is cut back to.
    if (::fstat(fd.get(), &info) != 0) return FileStatus::failure(errno, "examining the file");

    auto fail = [&](const char* step) {
        const int error = errno;
        (void)::ftruncate(fd.get(), info.st_size);
        return FileStatus::failure(error, step);
    };
    if (info.st_size == 0 && !writeAll(ops, fd.get(), prefixWhenEmpty)) return fail("writing");
    if (!writeAll(ops, fd.get(), bytes)) return fail("writing");
    if (ops.fsync(fd.get()) != 0) return fail("flushing to disk");
    if (::close(fd.release()) != 0) return FileStatus::failure(errno, "closing the file");
    return FileStatus::success();
}

FileStatus readWholeFile(const QString& path, QByteArray& contents) {
    contents.clear();
    const QByteArray encoded = QFile::encodeName(path);
    FileDescriptor fd(openWithRetry(encoded.constData(), O_RDONLY | O_NONBLOCK));
    if (!fd.valid()) return FileStatus::failure(errno, "opening the file");
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return FileStatus::failure(errno, "examining the file");
    if (S_ISDIR(info.st_mode)) return FileStatus::failure(EISDIR, "reading");
    if (!S_ISREG(info.st_mode)) return notRegularFile("opening the file");
    if (!lockWithoutWaiting(fd.get())) return FileStatus::failure(errno, "locking the file");

    // Read to the end, whatever the size said: the file may have grown meanwhile.
    QByteArray buffer(qMax<qsizetype>(qsizetype(info.st_size) + 1, 64 * 1024), Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == buffer.size()) buffer.resize(buffer.size() * 2);
        const ssize_t got =
            ::read(fd.get(), buffer.data() + filled, size_t(buffer.size() - filled));
        if (got < 0) {
            if (errno == EINTR) continue;
            return FileStatus::failure(errno, "reading");
        }
        if (got == 0) break;
        filled += got;
    }
    buffer.resize(filled);
    contents = std::move(buffer);
    return FileStatus::success();
}

}  // namespace zazirev
