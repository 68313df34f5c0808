#pragma once

#include <QString>
#include <QStringList>
#include <map>

#include "capture/viewer_chain.h"

namespace zazirev::test {

// A clipboard viewer chain as Windows keeps it: viewers in a list, the newest at the head,
// messages delivered synchronously. Every delivery is written to a shared log.
class FakeViewerChain final : public ClipboardViewerChain {
public:
    explicit FakeViewerChain(QStringList& log) : log_(log) {}

    ViewerHandle SetClipboardViewer(ClipboardViewer& viewer) override {
        const ViewerHandle previous = head_;
        head_ = ++lastHandle_;
        viewers_[head_] = &viewer;
        return previous;
    }

    // Like ChangeClipboardChain: the head hears of the removal and passes it on.
    void ChangeClipboardChain(ClipboardViewer& viewer, ViewerHandle next) override {
        const ViewerHandle removed = handleOf(viewer);
        viewers_.erase(removed);
        if (head_ == removed) {
            head_ = next;
        } else if (ClipboardViewer* head = viewerAt(head_)) {
            head->changeClipboardChain(removed, next);
        }
    }

    void SendDrawClipboard(ViewerHandle to) override {
        if (ClipboardViewer* viewer = viewerAt(to)) viewer->drawClipboard();
    }

    void SendChangeCBChain(ViewerHandle to, ViewerHandle removed, ViewerHandle next) override {
        if (ClipboardViewer* viewer = viewerAt(to)) viewer->changeClipboardChain(removed, next);
    }

    // The clipboard changed: the head of the chain is told.
    void clipboardChanged() {
        if (ClipboardViewer* head = viewerAt(head_)) head->drawClipboard();
    }

    ViewerHandle handleOf(const ClipboardViewer& viewer) const {
        for (const auto& [handle, v] : viewers_)
            if (v == &viewer) return handle;
        return 0;
    }

private:
    ClipboardViewer* viewerAt(ViewerHandle handle) const {
        const auto it = viewers_.find(handle);
        return it == viewers_.end() ? nullptr : it->second;
    }

    QStringList& log_;
    std::map<ViewerHandle, ClipboardViewer*> viewers_;
    ViewerHandle head_ = 0;
    ViewerHandle lastHandle_ = 0;
};

// Another program's window in the chain: logs what reaches it and passes it on as a
// well-behaved viewer does.
class LoggingViewer final : public ClipboardViewer {
public:
    LoggingViewer(QString name, FakeViewerChain& chain, QStringList& log)
        : name_(std::move(name)), chain_(chain), log_(log) {}

    void join() { next_ = chain_.SetClipboardViewer(*this); }
    void leave() { chain_.ChangeClipboardChain(*this, next_); }
    ViewerHandle handle() const { return chain_.handleOf(*this); }

    void drawClipboard() noexcept override {
        log_ << name_ + QStringLiteral(": draw");
        if (next_) chain_.SendDrawClipboard(next_);
    }

    void changeClipboardChain(ViewerHandle removed, ViewerHandle next) noexcept override {
        log_ << QStringLiteral("%1: change %2 %3").arg(name_).arg(removed).arg(next);
        if (removed == next_) {
            next_ = next;
        } else if (next_) {
            chain_.SendChangeCBChain(next_, removed, next);
        }
    }

private:
    QString name_;
    FakeViewerChain& chain_;
    QStringList& log_;
    ViewerHandle next_ = 0;
};

}  // namespace zazirev::test
