#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <stdexcept>

namespace zazirev {

// A settings value could not be written. what() is "Unable to write to <path>"; step() names
// the operation that failed (for logs and tests, never shown instead of the message).
class SettingsWriteError : public std::runtime_error {
public:
    SettingsWriteError(const QString& path, const QString& step);

    QString message() const { return message_; }
    QString path() const { return path_; }
    QString step() const { return step_; }

private:
    QString message_;
    QString path_;
    QString step_;
};

// An INI file read and written the way the desktop's classic profile-file functions do it:
//  - every write rewrites the whole file at once (atomically: temporary file, fsync, rename,
//    keeping the file's permissions); the file is created by the first write;
//  - a key's line is replaced in place; a new key goes after the last key of its section (or
//    right after the section's header), a new section at the end of the file after a blank line;
//  - section and key names match without regard to case; the first matching section and, in it,
//    the first matching key count;
//  - a missing or unreadable file, section or key reads as the caller's default.
// Syntax: UTF-8 (a leading byte-order mark is skipped and kept); lines end with LF, CR LF is
// read too and new lines take the ending of the file's first line. "[name]" starts a section
// (blanks around the name ignored). "key=value" lines: blanks (spaces, tabs) around key and
// value are trimmed on read; quotes are part of the value. Lines starting with ';' or '#' and
// any other line are kept byte for byte and never taken as keys.
class ProfileFile {
public:
    explicit ProfileFile(QString path);

    const QString& path() const { return path_; }

    // The key's value, blanks trimmed, or nothing when the file, section or key is missing.
    std::optional<QString> value(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue) const;
    bool valueExists(const QString& section, const QString& key) const;

    // Writes key=value into the file now (a value the file already holds leaves it untouched). Line
    // breaks in the value are written as spaces (a value is one line). Throws SettingsWriteError
    // when the file cannot be read back or replaced; the file is then left as it was.
    void writeString(const QString& section, const QString& key, const QString& value);

private:
    QString path_;
};

namespace profile_detail {

// The whole-file text edit behind writeString, kept apart from the disk for tests.
QByteArray withValue(const QByteArray& fileBytes, const QString& section, const QString& key,
                     const QString& value);
std::optional<QString> findValue(const QByteArray& fileBytes, const QString& section,
                                 const QString& key);

}  // namespace profile_detail

}  // namespace zazirev
