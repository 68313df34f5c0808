/*
 * Tracks the hint under the user's attention by filtering events of the whole application. Enter
 * and leave events move the remembered widget under the pointer, and menu events signal that a
 * highlighted entry may have changed. Each of these restarts a zero-interval single-shot timer, so
 * update runs once after the pending events are handled. update emits hintChanged only when the
 * resolved hint differs from the last one.
 */
#include "app/hint_tracker.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QWidget>

namespace zazirev {

HintTracker::HintTracker(const char* hintProperty, QObject* parent)
    : QObject(parent), property_(hintProperty) {
    settle_.setSingleShot(true);
    // Interval 0 defers update until control returns to the event loop; each restart folds a burst
    // of events into one update.
    settle_.setInterval(0);
    connect(&settle_, &QTimer::timeout, this, &HintTracker::update);
    qApp->installEventFilter(this);
}

HintTracker::~HintTracker() {
    qApp->removeEventFilter(this);
}

QString HintTracker::hintOf(const QWidget* widget) const {
    if (const auto* menu = qobject_cast<const QMenu*>(widget)) {
        const QAction* entry = menu->activeAction();
        return entry ? entry->property(property_).toString() : QString();
    }
    // The walk stops at the window, so a dialog never takes its owner window's hint.
    for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const QString hint = w->property(property_).toString();
        if (!hint.isEmpty()) return hint;
    }
    return QString();
}

bool HintTracker::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
        case QEvent::Enter:
            // Enter events run from the outermost newly entered widget to the innermost.
            underPointer_ = widget;
            settle_.start();
            break;
        case QEvent::Leave:
            if (underPointer_ == widget)
                underPointer_ = widget->isWindow() ? nullptr : widget->parentWidget();
            settle_.start();
            break;
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::Show:
        case QEvent::Hide:
            // A menu's highlighted entry changes without enter and leave events.
            if (qobject_cast<QMenu*>(widget)) settle_.start();
            break;
        default:
            break;
    }
    return false;
}

void HintTracker::update() {
    const QWidget* source = underPointer_;
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        menu && menu->activeAction())
        source = menu;
    const QString hint = hintOf(source);
    if (hint == hint_) return;
    hint_ = hint;
    Q_EMIT hintChanged(hint_);
}

}  // namespace zazirev
