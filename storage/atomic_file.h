#pragma once

#include <sys/types.h>
#include <QByteArray>
#include <QString>
#include <initializer_list>

namespace zazirev {

// The system calls that can fail halfway through a write, behind one seam: tests replace them
// to fail a step that cannot be made to fail for real (a disk filling up in mid-write).
class FileOps {
public:
    virtual ~FileOps() = default;
    virtual ssize_t write(int fd, const void* data, size_t size);
    virtual int fsync(int fd);
    virtual int rename(const char* from, const char* to);
};

// The calls in use: the real ones unless a test installed others with ScopedFileOps.
FileOps& fileOps();

class ScopedFileOps {
public:
    explicit ScopedFileOps(FileOps& ops);
    ~ScopedFileOps();
    ScopedFileOps(const ScopedFileOps&) = delete;
    ScopedFileOps& operator=(const ScopedFileOps&) = delete;

private:
    FileOps* previous_;
};

// The outcome of one file operation; on failure, the step that failed and the system's
// description of why.
struct FileStatus {
    bool ok = true;
    bool notFound = false;  // appendToFile: there is no file to append to
    QString step;           // e.g. "writing the temporary file"
    QString reason;         // strerror text

    static FileStatus success() { return {}; }
    static FileStatus failure(int error, const char* step);
    // "<reason> (while <step>)": the failing step named beside the system's description.
    QString description() const;
};

// Replaces the file at path with the concatenated parts: a temporary file in the same folder is
// written, checked, flushed to disk and renamed over the target. The target is locked without
// waiting (flock) for the duration and keeps its permissions. On failure the target is left as
// it was and the temporary file is removed. A symbolic link is followed: its target is replaced,
// or created when missing, and the link is never replaced; a target that cannot be written is
// an error. When the folder refuses new files but the target can be written, the target is
// rewritten in place under its lock, with space reserved first and the old bytes put back on
// failure.
FileStatus replaceFileAtomically(const QString& path, std::initializer_list<QByteArrayView> parts,
                                 FileOps& ops = fileOps());

// Appends the bytes to an existing file under a non-blocking exclusive lock, prefixed by
// `prefixWhenEmpty` when the file holds nothing yet. A failure cuts the file back to its old
// length. A missing file gives notFound and nothing is created.
FileStatus appendToFile(const QString& path, QByteArrayView prefixWhenEmpty, QByteArrayView bytes,
                        FileOps& ops = fileOps());

// Reads a whole regular file under a non-blocking exclusive lock.
FileStatus readWholeFile(const QString& path, QByteArray& contents);

}  // namespace zazirev
