/*
 * Lays out a left panel, the bar and the rest of a page side by side, and keeps them in step with
 * the page and with drags of the bar. Page resizes reach eventFilter and rerun layoutPage; a press
 * records the grab point, each move turns it into a width through draggedWidth and setPanelWidth,
 * and a release ends the drag.
 */
#include "app/panel_splitter.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace zazirev {

PanelSplitter::PanelSplitter(QWidget* page, QWidget* panel, QWidget* rest, int barWidth)
    : QWidget(page),
      page_(page),
      panel_(panel),
      rest_(rest),
      barWidth_(barWidth),
      panelWidth_(panel->width()) {
    setCursor(Qt::SplitHCursor);
    page_->installEventFilter(this);
    layoutPage();
}

void PanelSplitter::setPanelWidth(int width) {
    // Width 3 stores 0, and a later 3 returns early, so the signal is not sent twice.
    const int effective = width < kMinPanelWidth ? 0 : width;
    if (effective == panelWidth_) return;
    panelWidth_ = effective;
    layoutPage();
    Q_EMIT panelWidthChanged(panelWidth_);
}

int PanelSplitter::draggedWidth(int width, int pageWidth, int barWidth) {
    if (width < kMinPanelWidth) return 0;
    // With kMinPanelWidth 4, a page of 600 and a bar of 5: 3 gives 0, 700 gives 595, and 10 stays
    // 10.
    return std::max(kMinPanelWidth, std::min(width, pageWidth - barWidth));
}

bool PanelSplitter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == page_ && event->type() == QEvent::Resize) layoutPage();
    return QWidget::eventFilter(watched, event);
}

void PanelSplitter::layoutPage() {
    const int pageWidth = page_->width();
    const int height = page_->height();
    // A restored width wider than the page is shown clipped so the bar stays reachable.
    const int shown = std::max(0, std::min(panelWidth_, pageWidth - barWidth_));
    panel_->setGeometry(0, 0, shown, height);
    setGeometry(shown, 0, barWidth_, height);
    rest_->setGeometry(shown + barWidth_, 0, std::max(0, pageWidth - shown - barWidth_), height);
    // Puts the bar above its sibling widgets so it stays grabbable.
    raise();
}

void PanelSplitter::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // The x inside the bar; each move subtracts it, so the bar does not jump under the cursor.
    grabOffset_ = event->position().toPoint().x();
    event->accept();
}

void PanelSplitter::mouseMoveEvent(QMouseEvent* event) {
    if (grabOffset_ < 0) return QWidget::mouseMoveEvent(event);
    // mapToParent gives the cursor's x on the page the splitter was created on.
    const int wanted = mapToParent(event->position().toPoint()).x() - grabOffset_;
    setPanelWidth(draggedWidth(wanted, page_->width(), barWidth_));
    event->accept();
}

void PanelSplitter::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) grabOffset_ = -1;
    QWidget::mouseReleaseEvent(event);
}

void PanelSplitter::paintEvent(QPaintEvent*) {
    // A bevel: light on the left edge, shadow on the right.
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    p.setPen(palette().light().color());
    p.drawLine(0, 0, 0, height() - 1);
    p.setPen(palette().dark().color());
    p.drawLine(width() - 1, 0, width() - 1, height() - 1);
}

}  // namespace zazirev
