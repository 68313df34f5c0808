#include "widgets/led_scanner.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

namespace zazirev {

TLedScanner::TLedScanner(QWidget* parent) : QWidget(parent) {
    // Every pixel is painted; nothing behind the control shows through.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(82, 12);
    RedrawAll();
}

TLedScanner::~TLedScanner() {
    SetScanning(false);
}

void TLedScanner::SetBevelInner(TBevelCut value) {
    if (value == bevels_.inner) return;
    bevels_.inner = value;
    RedrawAll();
}

void TLedScanner::SetBevelOuter(TBevelCut value) {
    if (value == bevels_.outer) return;
    bevels_.outer = value;
    RedrawAll();
}

void TLedScanner::SetBevelWidth(std::uint8_t value) {
    if (value == bevels_.width) return;
    bevels_.width = value;
    RedrawAll();
}

void TLedScanner::SetHowManyLeds(int value) {
    const auto clamped = static_cast<std::uint8_t>(std::clamp(value, 1, kMaxLeds));
    if (clamped == FHowManyLeds) return;
    FHowManyLeds = clamped;
    RedrawAll();
}

void TLedScanner::SetScanColor(TScanColor value) {
    if (value == FScanColor) return;
    FScanColor = value;
    RedrawAll();
}

void TLedScanner::SetScanMode(TScanMode value) {
    FScanMode = value;
}

void TLedScanner::SetScanSpeed(int value) {
    FScanSpeed = std::max(value, 0);
    if (FScanning && ScanTimer) applyTimerInterval();
}

void TLedScanner::SetScanning(bool value) {
    if (value == FScanning) return;
    FScanning = value;
    if (value) {
        ScanTimer = new QTimer(this);
        connect(ScanTimer, &QTimer::timeout, this, &TLedScanner::TimerTick);
        applyTimerInterval();
    } else {
        delete ScanTimer;
        ScanTimer = nullptr;
    }
}

void TLedScanner::applyTimerInterval() {
    // A zero interval is a timer that never fires, not one that fires without pause.
    if (FScanSpeed > 0)
        ScanTimer->start(FScanSpeed);
    else
        ScanTimer->stop();
}

void TLedScanner::SetColor(TColor value) {
    if (value == FColor) return;
    FColor = value;
    RedrawAll();
}

void TLedScanner::SetAlign(TAlign value) {
    if (value == FAlign) return;
    FAlign = value;
    RedrawAll();
}

void TLedScanner::TimerTick() {
    ensureLayout();
    runner_.MoveLed(FScanMode, FHowManyLeds);
    const int lit = runner_.litLed(FHowManyLeds);
    if (lit == shownLit_) return;
    // Only the LED that goes dark and the one that lights change on the surface.
    QRegion changed;
    if (shownLit_ != 0) changed += layout_.ledRect(shownLit_);
    if (lit != 0) changed += layout_.ledRect(lit);
    shownLit_ = lit;
    update(changed);
}

void TLedScanner::RedrawAll() {
    shownLit_ = 0;
    relayout();
    update();
}

void TLedScanner::relayout() {
    const bool widthFree = FAlign == alNone || FAlign == alLeft || FAlign == alRight;
    const bool heightFree = FAlign == alNone || FAlign == alTop || FAlign == alBottom;
    layout_ = LayoutLeds(size(), bevels_, FHowManyLeds, widthFree, heightFree);
    // The new size comes back through resizeEvent, which lays the row out again for it; that
    // layout asks for the same size, so this settles at once.
    if (layout_.size != size()) resize(layout_.size);
}

void TLedScanner::ensureLayout() {
    if (layout_.size == size()) return;
    shownLit_ = 0;
    relayout();
}

const LedLayout& TLedScanner::layout() {
    ensureLayout();
    return layout_;
}

LedScannerLook TLedScanner::look() const {
    const QPalette& p = palette();
    const LedColorPair colors = LedColors(FScanColor);
    LedScannerLook look;
    look.bevels = bevels_;
    look.background = ColorToRGB(FColor, p);
    look.shadow = ColorToRGB(clBtnShadow, p);
    look.highlight = ColorToRGB(clBtnHighlight, p);
    look.out = ColorToRGB(colors.out, p);
    look.on = ColorToRGB(colors.on, p);
    return look;
}

void TLedScanner::paintEvent(QPaintEvent* event) {
    ensureLayout();
    QPainter painter(this);
    painter.setClipRegion(event->region());
    PaintLedScanner(painter, layout_, look(), shownLit_);
}

void TLedScanner::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ensureLayout();
}

void TLedScanner::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The bevels and the default background follow the desktop's palette.
    if (event->type() == QEvent::PaletteChange) update();
}

}  // namespace zazirev
