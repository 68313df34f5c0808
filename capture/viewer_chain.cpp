#include "capture/viewer_chain.h"

#include <QClipboard>
#include <QGuiApplication>

namespace zazirev {

X11ViewerChain::~X11ViewerChain() {
    QObject::disconnect(subscription_);
}

ViewerHandle X11ViewerChain::SetClipboardViewer(ClipboardViewer& viewer) {
    QObject::disconnect(subscription_);
    viewer_ = &viewer;
    auto notify = [this] {
        if (viewer_) viewer_->drawClipboard();
    };
    subscription_ = subscribe_ ? subscribe_(notify)
                               : QObject::connect(QGuiApplication::clipboard(),
                                                  &QClipboard::dataChanged, notify);
    return 0;
}

void X11ViewerChain::ChangeClipboardChain(ClipboardViewer& viewer, ViewerHandle) {
    if (&viewer != viewer_) return;
    QObject::disconnect(subscription_);
    viewer_ = nullptr;
}

}  // namespace zazirev
