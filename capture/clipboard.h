#pragma once

#include <QString>
#include <stdexcept>

namespace zazirev {

// "Cannot open clipboard: %s": the clipboard could not be read or emptied.
class ClipboardError : public std::runtime_error {
public:
    explicit ClipboardError(const QString& reason);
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
};

}  // namespace zazirev
