#pragma once

#include <QList>
#include <QRect>
#include <QSize>

namespace zazirev {

// Where a window saved at `wanted` goes on the screens there are now (their available areas,
// the primary first): on the screen it overlaps most, or the primary when it overlaps none (a
// monitor that is gone); no larger than that screen and no smaller than `minimum`; moved just
// far enough to lie on it whole. A window that fits where it was stays there.
QRect PlaceOnScreens(const QRect& wanted, const QList<QRect>& screens, const QSize& minimum);

// The available areas of the screens there are now, the primary first.
QList<QRect> AvailableScreenAreas();

}  // namespace zazirev
