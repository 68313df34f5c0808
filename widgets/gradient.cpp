/*
 * Keeps a gradient widget's properties and turns each change into one rebuild of the colour table
 * and pattern, which paints then stretch over the widget. Every setter returns early on an
 * unchanged value and otherwise calls UpdatePattern. Between BeginUpdate and EndUpdate,
 * UpdatePattern only sets UpdatePended, and the outermost EndUpdate runs a single rebuild.
 * stretched_ caches the pattern at the widget's size and is dropped on each rebuild, and palette
 * changes arrive through changeEvent.
 */
#include "widgets/gradient.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace zazirev {

TGradient::TGradient(QWidget* parent) : QWidget(parent) {
    // Every pixel is painted; nothing behind the control is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(100, 100);
    // Builds the first pattern so that a paint before any property is set has something to draw.
    UpdatePattern();
}

void TGradient::SetColorBegin(TColor value) {
    if (value == fColorBegin) return;
    fColorBegin = value;
    fUseSysColors = false;
    UpdatePattern();
}

void TGradient::SetColorEnd(TColor value) {
    if (value == fColorEnd) return;
    fColorEnd = value;
    fUseSysColors = false;
    UpdatePattern();
}

void TGradient::SetUseSysColors(bool value) {
    if (value == fUseSysColors) return;
    fUseSysColors = value;
    if (value) UpdateSysColors();
}

void TGradient::SetStyle(TGradientStyle value) {
    if (value == fStyle) return;
    fStyle = value;
    UpdatePattern();
}

void TGradient::SetShift(int value) {
    // Clamped before the cast to the 8-bit type, so 300 becomes 100 instead of wrapping to 44.
    const auto clamped = static_cast<TGradientShift>(std::clamp(value, -100, 100));
    if (clamped == fShift) return;
    fShift = clamped;
    UpdatePattern();
}

void TGradient::SetRotation(int value) {
    const auto clamped = static_cast<TGradientRotation>(std::clamp(value, -100, 100));
    if (clamped == fRotation) return;
    fRotation = clamped;
    UpdatePattern();
}

void TGradient::SetReverse(bool value) {
    if (value == fReverse) return;
    fReverse = value;
    UpdatePattern();
}

void TGradient::BeginUpdate() {
    ++UpdateCount;
}

void TGradient::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate is ignored, so the count never goes negative.
    if (UpdateCount == 0) return;
    if (--UpdateCount == 0 && UpdatePended) UpdatePattern();
}

void TGradient::InvalidatePattern() {
    UpdatePattern();
}

bool TGradient::CopyPatternTo(QImage* bitmap) const {
    if (Dirty || UpdateCount > 0 || bitmap == nullptr) return false;
    *bitmap = fPattern.copy();
    return true;
}

void TGradient::UpdateSysColors() {
    // Each setter below would rebuild on its own; the open update turns them into one rebuild at
    // EndUpdate.
    BeginUpdate();
    const QPalette& p = palette();
    SetColorBegin(ColorFromRGB(SysColor(COLOR_ACTIVECAPTION, p).value_or(qRgb(0, 0, 0))));
    if (const auto end = SysColor(COLOR_GRADIENTACTIVECAPTION, p)) {
        SetColorEnd(ColorFromRGB(*end));
        // SetColorEnd has just switched UseSysColors off, so it is switched on again afterwards.
        fUseSysColors = true;
    } else {
        // Without a second caption colour both ends take the first, giving a plain fill, and the
        // link to the desktop colours is dropped.
        SetColorEnd(fColorBegin);
        fUseSysColors = false;
    }
    EndUpdate();
}

void TGradient::UpdatePattern() {
    // Set before the check so that a request during an open update is remembered for EndUpdate.
    UpdatePended = true;
    if (UpdateCount > 0) return;
    UpdatePended = false;

    const QPalette& p = palette();
    QRgb c1 = ColorToRGB(fColorBegin, p), c2 = ColorToRGB(fColorEnd, p);
    if (fReverse) std::swap(c1, c2);
    colors_ = GradientColorTable(c1, c2, fShift, fRotation);

    // While Dirty is set a paint draws nothing; it is cleared however the build ends.
    struct DirtyScope {
        bool& flag;
        explicit DirtyScope(bool& f) : flag(f) { flag = true; }
        ~DirtyScope() { flag = false; }
    } dirty(Dirty);
    stretched_ = QImage();
    ++patternBuilds_;
    if (fStyle != gsCustom) {
        fPattern = BuildGradientPattern(fStyle, colors_);
    } else if (fOnCustom) {
        // The handler gets an empty image to size and fill; whatever format it leaves is converted
        // to the pattern's 24-bit format, and CopyPatternTo refuses while the handler runs.
        QImage pattern(QSize(0, 0), QImage::Format_BGR888);
        fOnCustom(this, colors_, pattern);
        fPattern = pattern.convertToFormat(QImage::Format_BGR888);
    } else {
        fPattern = BuildCheckerPattern(c1, c2);
    }
    update();
}

void TGradient::paintEvent(QPaintEvent* event) {
    if (Dirty) return;
    if (stretched_.size() != size()) stretched_ = StretchNearest(fPattern, size());
    QPainter painter(this);
    const QRect area = event->rect();
    painter.drawImage(area.topLeft(), stretched_, area);
}

void TGradient::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange) return;
    // The desktop's colours changed: the caption colours are taken again, and a colour that names
    // a system colour is looked up again.
    if (fUseSysColors) UpdateSysColors();
    if (IsSystemColor(fColorBegin) || IsSystemColor(fColorEnd)) UpdatePattern();
}

}  // namespace zazirev
