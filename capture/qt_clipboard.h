#pragma once

#include <QObject>
#include <memory>

#include "capture/clipboard.h"
#include "capture/viewer_chain.h"

namespace zazirev {

// The clipboard through QClipboard alone, for platforms other than X11 (Qt's offscreen platform
// in tests among them). Its readers can wait on an owner that does not answer, which is why X11
// has X11Clipboard. Every QClipboard::dataChanged counts as one copy; it must be created before
// the viewer chain is joined, so that the count includes a change when its notification arrives.
class QtClipboard final : public QObject, public SystemClipboard {
    Q_OBJECT
public:
    explicit QtClipboard(QObject* parent = nullptr);

    bool hasText() override;
    QString text() override;
    void empty() override;
    ClipboardSnapshot snapshot() override;
    quint64 copyCount() override { return changes_; }
    bool changingItself() const override { return ownChanges_ > 0; }

private:
    quint64 changes_ = 1;  // what is on the clipboard at the start counts as one
    int ownChanges_ = 0;
};

// The clipboard for the session the application runs in, the choice logged: in a Wayland session
// whose compositor offers data-control, DataControlClipboard (whether Qt runs natively or on
// XWayland); on xcb, X11Clipboard; else QtClipboard.
std::unique_ptr<SystemClipboard> CreateSystemClipboard();
// What the user is told once about the clipboard chosen; empty when nothing needs saying.
QString ClipboardNotice(const SystemClipboard& clipboard);
// The viewer chain that hears of every change of that clipboard.
std::unique_ptr<X11ViewerChain> CreateViewerChain(SystemClipboard& clipboard);

}  // namespace zazirev
