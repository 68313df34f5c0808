#pragma once

#include <QFlags>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QVector>

class QWidget;

namespace zazirev {

// Edges of its parent that a child keeps its distance to when the parent is resized.
enum class Anchor { Left = 1, Top = 2, Right = 4, Bottom = 8 };
Q_DECLARE_FLAGS(Anchors, Anchor)
Q_DECLARE_OPERATORS_FOR_FLAGS(Anchors)

// Places children inside a parent laid out at a fixed design size, following their anchors on
// every resize of the parent: per axis, both edges anchored stretches the child, one edge keeps
// the distance to that edge, and no edge keeps the child's offset from the parent's centre.
// Children never shrink below zero size. It adds no minimum size to the parent.
class AnchorPlacer : public QObject {
    Q_OBJECT
public:
    AnchorPlacer(QWidget* parent, QSize designSize);

    // The child's design geometry in the parent and the edges it follows.
    void place(QWidget* child, QRect designRect, Anchors anchors);

    // Re-applies every child's rule to the parent's current size.
    void apply();

    static QRect geometryFor(QRect designRect, Anchors anchors, QSize designSize,
                             QSize currentSize);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> child;  // a deleted child is skipped
        QRect designRect;
        Anchors anchors;
    };
    QWidget* parent_;
    QSize designSize_;
    QVector<Entry> entries_;
};

}  // namespace zazirev
