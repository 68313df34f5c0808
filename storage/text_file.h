#pragma once

#include <QByteArray>
#include <QString>

#include "storage/atomic_file.h"

namespace ZazevTPU {

// Writes EF BB BF + the text as UTF-8 (overwrite), or appends the text (overwrite false and the
// file exists). Whole-file writes replace the target atomically and keep its permissions. The
// target is opened exclusively (a non-blocking flock). Errors are shown in the error box when
// showErrors is true; the result is false on any failure and nothing is raised.
bool WriteTextFile(const QString& path, const QString& text, bool overwrite, bool showErrors);

// The file's text (a leading EF BB BF skipped), or the empty string when reading failed.
QString ReadTextFile(const QString& path, bool showErrors);

}  // namespace ZazevTPU

namespace zazirev {

// UTF-8 that loses no byte: an invalid byte decodes to a code unit that encodes back to it.
QString decodeTextExact(QByteArrayView bytes);
QByteArray encodeTextExact(QStringView text);
// The length (1 to 4) of the valid UTF-8 sequence that starts at bytes[at], or 0 when none
// starts there; the decoder above reads such a sequence as one character, any other byte alone.
int utf8SequenceLength(QByteArrayView bytes, qsizetype at);
// Whether the bytes are UTF-8 throughout: every byte is part of a valid sequence, so the
// decoder above escapes none.
bool isValidUtf8(QByteArrayView bytes);

// Writes EF BB BF + utf8 over path atomically (the same rules as WriteTextFile with overwrite).
// Lets a caller encode once and write the same bytes to several files.
bool writeEncodedTextFile(const QString& path, const QByteArray& utf8, bool showErrors);
// The write of writeEncodedTextFile alone: no message and no log, so any thread may call it.
FileStatus replaceWithEncodedText(const QString& path, QByteArrayView utf8);
// What writeEncodedTextFile reports when its write failed: the log and, asked for, the box.
void reportWriteFailure(const FileStatus& status, const QString& path, bool showErrors);

}  // namespace zazirev
