#include "storage/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace zazirev {

namespace {

qint64 overlap(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

int clampToSpan(int start, int length, int spanStart, int spanLength) {
    // A window larger than the span (its minimum size) starts at the span's start.
    return std::max(spanStart, std::min(start, spanStart + spanLength - length));
}

}  // namespace

QRect PlaceOnScreens(const QRect& wanted, const QList<QRect>& screens, const QSize& minimum) {
    if (screens.isEmpty()) return wanted;
    // An absurd saved size is first cut to a plausible one, so the overlap test is meaningful.
    QRect window(wanted.topLeft(), wanted.size().expandedTo(minimum));
    const QRect* best = &screens.first();
    qint64 bestOverlap = 0;
    for (const QRect& screen : screens) {
        const qint64 shared = overlap(window, screen);
        if (shared > bestOverlap) {
            best = &screen;
            bestOverlap = shared;
        }
    }
    const QRect& screen = *best;
    const QSize size = window.size().boundedTo(screen.size()).expandedTo(minimum);
    const int x = clampToSpan(window.x(), size.width(), screen.x(), screen.width());
    const int y = clampToSpan(window.y(), size.height(), screen.y(), screen.height());
    return QRect(QPoint(x, y), size);
}

QList<QRect> AvailableScreenAreas() {
    QList<QRect> areas;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) areas << primary->availableGeometry();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != primary) areas << screen->availableGeometry();
    return areas;
}

}  // namespace zazirev
