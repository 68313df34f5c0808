/*
 * Keeps a parent's children placed relative to its edges as the parent is resized. Each placed
 * child is recorded with its design rectangle and anchor flags. An event filter on the parent
 * reacts to every resize by recomputing all recorded children through geometryFor, which solves
 * the horizontal and vertical axes independently with placeOnAxis. Every result is derived from
 * the design size and design rectangle, never from the child's previous geometry.
 */
#include "app/anchors.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace zazirev {

namespace {

struct Span {
    int start;
    int length;
};

// One axis of the rule: near/far say which edges the child is tied to.
Span placeOnAxis(int start, int length, bool nearEdge, bool farEdge, int designExtent,
                 int currentExtent) {
    // Example: design width 400, current 460, so growth is 60. A child at x 300, width 80 anchored
    // only right moves to x 360. Anchored on both edges it grows to width 140, and with no edge it
    // moves to x 330.
    const int growth = currentExtent - designExtent;
    if (nearEdge && farEdge) return {start, std::max(0, length + growth)};
    if (farEdge) return {start + growth, length};
    if (nearEdge) return {start, length};
    // Neither edge: the offset from the centre stays. Always measured from the design size, so
    // rounding never accumulates over many resizes.
    return {start + growth / 2, length};
}

}  // namespace

AnchorPlacer::AnchorPlacer(QWidget* parent, QSize designSize)
    : QObject(parent), parent_(parent), designSize_(designSize) {
    parent_->installEventFilter(this);
}

void AnchorPlacer::place(QWidget* child, QRect designRect, Anchors anchors) {
    entries_.push_back({child, designRect, anchors});
    // Placed at once for the parent's current size, so a child added after the parent was resized
    // does not wait for the next resize.
    child->setGeometry(geometryFor(designRect, anchors, designSize_, parent_->size()));
}

void AnchorPlacer::apply() {
    for (const Entry& e : entries_)
        if (e.child)
            e.child->setGeometry(
                geometryFor(e.designRect, e.anchors, designSize_, parent_->size()));
}

QRect AnchorPlacer::geometryFor(QRect designRect, Anchors anchors, QSize designSize,
                                QSize currentSize) {
    const Span x =
        placeOnAxis(designRect.x(), designRect.width(), anchors.testFlag(Anchor::Left),
                    anchors.testFlag(Anchor::Right), designSize.width(), currentSize.width());
    const Span y =
        placeOnAxis(designRect.y(), designRect.height(), anchors.testFlag(Anchor::Top),
                    anchors.testFlag(Anchor::Bottom), designSize.height(), currentSize.height());
    return QRect(x.start, y.start, x.length, y.length);
}

bool AnchorPlacer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent_ && event->type() == QEvent::Resize) apply();
    return QObject::eventFilter(watched, event);
}

}  // namespace zazirev
