#pragma once

#include <QWidget>

namespace zazirev {

// A vertical splitter bar between a panel aligned to the left of a page and the widget that fills
// the rest of it. The splitter lays out all three on every resize of the page and resizes the
// panel live while it is dragged: the panel takes widths from kMinPanelWidth up to the page's
// width less the bar; dragging it narrower collapses it to zero width.
class PanelSplitter : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinPanelWidth = 4;

    PanelSplitter(QWidget* page, QWidget* panel, QWidget* rest, int barWidth);

    // The panel's width as last set or dragged; 0 when collapsed. Shown no wider than the page
    // allows, but kept, so a restored width survives until the page has its real size.
    int panelWidth() const { return panelWidth_; }
    // Widths of kMinPanelWidth - 1 or less (negative ones too) collapse the panel.
    void setPanelWidth(int width);

    // The width a drag to `width` gives, for a page of `pageWidth`.
    static int draggedWidth(int width, int pageWidth, int barWidth);

Q_SIGNALS:
    void panelWidthChanged(int width);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutPage();

    QWidget* page_;
    QWidget* panel_;
    QWidget* rest_;
    int barWidth_;
    int panelWidth_ = 0;
    int grabOffset_ = -1;  // where the bar was grabbed, while dragging
};

}  // namespace zazirev
