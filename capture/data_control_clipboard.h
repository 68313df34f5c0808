#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <chrono>
#include <memory>
#include <optional>

#include "capture/clipboard.h"

namespace zazirev {

// The text type to ask an owner for, in the order the X11 reader prefers: UTF8_STRING,
// text/plain;charset=utf-8, text/plain, text/plain with another charset Qt can decode, STRING,
// TEXT. Empty when none is offered.
struct TextMime {
    QByteArray mime;
    QByteArray encoding;
};
std::optional<TextMime> PickTextMime(const QList<QByteArray>& offered);

// The clipboard of a Wayland session, through the compositor's data-control protocol
// (ext_data_control_v1, else zwlr_data_control_unstable_v1) on a connection of our own. Unlike
// a plain Wayland client, it hears of every copy whether or not our window has the focus.
//
// Every selection event with an offer is one copy, counted in copyCount(); changed() is emitted,
// queued, after each selection event, and once when clipboard access ends (the compositor ends
// it, removes the seat, or goes away), after which every read fails with a ClipboardError that
// says so. Content comes through a pipe read on the event loop: each piece must come within
// readTimeout and the whole content within five times as long, or the read fails with a
// ClipboardError. An offer carrying x-kde-passwordManagerHint = "secret" has no text: the mark is
// read before anything else, and the text is never asked for. The offer that follows a copy of
// ours through QClipboard (text copied from the pad) is read from Qt, never asked of the
// compositor, while Qt still holds it.
class DataControlClipboard final : public QObject, public SystemClipboard {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultReadTimeout{1000};

    // Null when there is no Wayland display or its compositor offers no data-control protocol.
    static std::unique_ptr<DataControlClipboard> Connect(
        std::chrono::milliseconds readTimeout = kDefaultReadTimeout);
    ~DataControlClipboard() override;
    DataControlClipboard(const DataControlClipboard&) = delete;
    DataControlClipboard& operator=(const DataControlClipboard&) = delete;

    // The protocol in use: "ext_data_control_v1" or "zwlr_data_control_unstable_v1".
    QByteArray protocol() const;

    bool hasText() override;
    QString text() override;
    // Clears the selection: through QClipboard when this program owns it, else through
    // data-control. Throws ClipboardError when the clipboard still has its owner afterwards.
    void empty() override;
    ClipboardSnapshot snapshot() override;
    ClipboardSnapshot peek() override;
    quint64 copyCount() override;
    bool changingItself() const override { return ownChanges_ > 0; }

Q_SIGNALS:
    void changed();

private:
    class Session;
    explicit DataControlClipboard(std::unique_ptr<Session> session);
    ClipboardSnapshot read(bool fetchText);

    std::unique_ptr<Session> session_;
    int ownChanges_ = 0;
};

}  // namespace zazirev
