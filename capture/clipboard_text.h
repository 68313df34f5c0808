#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace zazirev {

// A piece of clipboard text: UTF-16, or the exact UTF-8 bytes that stand for it (see
// encodeTextExact) when that is how it arrived. The pad holds UTF-8, so a large copy read as
// UTF-8 goes into it without a round trip through UTF-16, which at tens of megabytes costs more
// than the read itself. Either form gives the other on demand.
class ClipboardText {
public:
    ClipboardText() = default;
    // Every QString is a clipboard text, and every clipboard text a QString: code that only
    // wants the string keeps taking a QString.
    ClipboardText(QString text) : utf16_(std::move(text)) {}  // NOLINT(google-explicit-constructor)
    static ClipboardText fromExactUtf8(QByteArray bytes);

    operator QString() const { return toString(); }  // NOLINT(google-explicit-constructor)
    // Decodes the bytes, when that is the form held.
    QString toString() const;
    // The exact UTF-8; shares the bytes when that is the form held.
    QByteArray toExactUtf8() const;
    bool holdsUtf8() const { return utf8_.has_value(); }
    bool isEmpty() const { return utf8_ ? utf8_->isEmpty() : utf16_.isEmpty(); }

    // Removes every code unit from U+0000 to U+0020 at both ends; nothing else counts as blank.
    // In exact UTF-8 those are the bytes up to 0x20: no other code unit encodes to one.
    void trimBlanks();

private:
    QString utf16_;
    std::optional<QByteArray> utf8_;
};

}  // namespace zazirev
