#pragma once

#include <QObject>
#include <chrono>
#include <memory>

#include "capture/clipboard.h"

namespace zazirev {

// The CLIPBOARD selection read on a connection of our own. QClipboard's readers wait up to 5 s
// per request (30 s for hasText() + text()) with the event loop stopped when the owner does not
// answer; this reader gives up when one request is not answered within readTimeout, or the
// whole read has taken five times as long, and reports a ClipboardError. While it waits, the
// event loop runs: a read or an emptying asked for meanwhile fails with a ClipboardError.
//
// Copies are told apart by watching the selection's owner changes (XFixes) on the same
// connection: every new owner is one copy, counted in copyCount(). The owners' TIMESTAMP target
// cannot serve: xclip answers it with its data, and two copies can share a millisecond.
//
// Text is UTF8_STRING, text/plain (UTF-8 unless another charset is named), then STRING and TEXT
// as Latin-1. Content offering x-kde-passwordManagerHint = "secret" has no text; the mark is
// asked for before anything else, so such content is never fetched.
class X11Clipboard final : public QObject, public SystemClipboard {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultReadTimeout{1000};

    explicit X11Clipboard(std::chrono::milliseconds readTimeout = kDefaultReadTimeout,
                          QObject* parent = nullptr);
    ~X11Clipboard() override;
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    bool hasText() override;
    QString text() override;
    // Releases the selection. When this program owns it, through QClipboard::clear(); otherwise
    // on our own connection, which avoids QClipboard::clear()'s blocking read of the owner's
    // TARGETS. Throws ClipboardError when the selection is still held afterwards.
    void empty() override;
    ClipboardSnapshot snapshot() override;
    ClipboardSnapshot peek() override;
    quint64 copyCount() override;
    bool changingItself() const override { return ownChanges_ > 0; }

private:
    ClipboardSnapshot read(bool fetchText);
    void throwIfBusy() const;

    class Connection;
    std::unique_ptr<Connection> connection_;
    int ownChanges_ = 0;
};

}  // namespace zazirev
