#pragma once

#include <QMetaObject>
#include <QtGlobal>
#include <functional>

namespace zazirev {

// A window in the clipboard viewer chain, as the chain addresses it; 0 is no window.
using ViewerHandle = quintptr;

// What the chain delivers to a window that joined it. Both calls come from the event dispatch,
// so nothing may be thrown out of them.
class ClipboardViewer {
public:
    virtual ~ClipboardViewer() = default;
    // The clipboard changed (WM_DRAWCLIPBOARD).
    virtual void drawClipboard() noexcept = 0;
    // A viewer leaves the chain (WM_CHANGECBCHAIN): removed, and the viewer that followed it.
    virtual void changeClipboardChain(ViewerHandle removed, ViewerHandle next) noexcept = 0;
};

// The clipboard viewer chain: every change of the clipboard reaches the viewers, each passing it
// on to the next one.
class ClipboardViewerChain {
public:
    virtual ~ClipboardViewerChain() = default;
    // Puts viewer at the head of the chain and returns the previous head (0 if none).
    virtual ViewerHandle SetClipboardViewer(ClipboardViewer& viewer) = 0;
    // Takes viewer out of the chain; next is the viewer that followed it. Nothing reaches viewer
    // afterwards.
    virtual void ChangeClipboardChain(ClipboardViewer& viewer, ViewerHandle next) = 0;
    // Synchronous delivery of the two notifications to the viewer `to`.
    virtual void SendDrawClipboard(ViewerHandle to) = 0;
    virtual void SendChangeCBChain(ViewerHandle to, ViewerHandle removed, ViewerHandle next) = 0;
};

// The chain on X11, where there is none: the joined viewer hears of every change of the CLIPBOARD
// selection through QClipboard::dataChanged, once, after the change, on the GUI thread. Other
// programs watch the selection themselves, so there is never a next viewer to pass anything on
// to and other watchers are undisturbed.
//
// Where QClipboard does not hear of every change (a Wayland session), the clipboard's own change
// notice stands in for QClipboard::dataChanged: subscribe connects a handler to it.
class X11ViewerChain final : public ClipboardViewerChain {
public:
    using Subscribe = std::function<QMetaObject::Connection(std::function<void()>)>;

    X11ViewerChain() = default;
    explicit X11ViewerChain(Subscribe subscribe) : subscribe_(std::move(subscribe)) {}
    ~X11ViewerChain() override;
    X11ViewerChain(const X11ViewerChain&) = delete;
    X11ViewerChain& operator=(const X11ViewerChain&) = delete;

    ViewerHandle SetClipboardViewer(ClipboardViewer& viewer) override;
    void ChangeClipboardChain(ClipboardViewer& viewer, ViewerHandle next) override;
    void SendDrawClipboard(ViewerHandle) override {}
    void SendChangeCBChain(ViewerHandle, ViewerHandle, ViewerHandle) override {}

private:
    Subscribe subscribe_;
    ClipboardViewer* viewer_ = nullptr;
    QMetaObject::Connection subscription_;
};

}  // namespace zazirev
