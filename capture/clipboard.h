#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <stdexcept>
#include <utility>

#include "capture/clipboard_text.h"

namespace zazirev {

// "Cannot open clipboard: %s": the clipboard could not be read or emptied.
class ClipboardError : public std::runtime_error {
public:
    explicit ClipboardError(const QString& reason);
};

// What one read of the clipboard found, and which copy it belongs to.
struct ClipboardSnapshot {
    // Text in any form the clipboard offers as text; false for images, HTML only, an empty
    // clipboard and content marked as a password.
    bool hasText = false;
    QString text;
    // The text as it came, when a reader received it as valid UTF-8: `text` is left empty
    // then. content() gives the text in whichever form it is held.
    std::optional<QByteArray> utf8;
    // Copies made since the clipboard object was created (see SystemClipboard::copyCount).
    quint64 copyCount = 0;
    // Whether the clipboard has an owner at all; the current copy is then number copyCount.
    bool hasOwner = false;
    // The clipboard changed hands while it was being read: what was read belongs to no known
    // copy. The change that overtook it brings a notification of its own.
    bool overtaken = false;

    ClipboardText content() const& {
        return utf8 ? ClipboardText::fromExactUtf8(*utf8) : ClipboardText(text);
    }
    ClipboardText content() && {
        return utf8 ? ClipboardText::fromExactUtf8(std::move(*utf8))
                    : ClipboardText(std::move(text));
    }
};

// The system clipboard as the program uses it: test for text, read it, empty it.
class SystemClipboard {
public:
    virtual ~SystemClipboard() = default;
    virtual bool hasText() = 0;
    // The clipboard's text, or empty. Throws ClipboardError when it cannot be read.
    virtual QString text() = 0;
    // Empties the clipboard; afterwards no program can read text from it. Throws ClipboardError.
    virtual void empty() = 0;

    // One read of the whole clipboard. Throws ClipboardError. Implementations that cannot tell
    // copies apart leave copyCount at 0.
    virtual ClipboardSnapshot snapshot() {
        ClipboardSnapshot result;
        result.hasText = hasText();
        if (result.hasText) result.text = text();
        result.hasOwner = result.hasText;
        return result;
    }
    // Whether the clipboard holds text, from its list of formats alone: hasText, copyCount,
    // hasOwner and overtaken as snapshot() gives them, text left empty, no content fetched.
    // Throws ClipboardError.
    virtual ClipboardSnapshot peek() {
        ClipboardSnapshot result;
        result.hasText = hasText();
        result.hasOwner = result.hasText;
        return result;
    }
    // How many copies (new owners of the clipboard, any program, this one included) were made
    // since this object was created; the content present at creation counts as one.
    virtual quint64 copyCount() { return 0; }
    // True while this program is changing the clipboard itself (inside empty()): a change
    // notification arriving then is our own doing, not a user's copy.
    virtual bool changingItself() const { return false; }
};

}  // namespace zazirev

namespace ZazevTPU {

// The clipboard's text when it holds text, otherwise the empty string. Throws ClipboardError.
QString ClipboardTextOrEmpty(zazirev::SystemClipboard& clipboard);

}  // namespace ZazevTPU
