#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "widgets/gradient_pattern.h"
#include "widgets/win_color.h"

namespace zazirev {

class TGradient;

// Builds the pattern for gsCustom: sizes and fills `pattern` from the colour table.
using TCustomGradientEvent =
    std::function<void(TGradient* sender, const TGradientColors& colors, QImage& pattern)>;

// Fills its whole area with a colour gradient. A property change builds the 256-entry colour
// table and from it a small pattern bitmap in one of 23 shapes (or lets OnCustom build it); each
// paint only stretches that pattern over the control.
class TGradient : public QWidget {
    Q_OBJECT
public:
    explicit TGradient(QWidget* parent = nullptr);

    // Setting either colour switches UseSysColors off.
    TColor ColorBegin() const { return fColorBegin; }
    void SetColorBegin(TColor value);
    TColor ColorEnd() const { return fColorEnd; }
    void SetColorEnd(TColor value);
    // The two colours follow the desktop's caption colours.
    bool UseSysColors() const { return fUseSysColors; }
    void SetUseSysColors(bool value);
    TGradientStyle Style() const { return fStyle; }
    void SetStyle(TGradientStyle value);
    // -100 to 100; values outside are clamped.
    TGradientShift Shift() const { return fShift; }
    void SetShift(int value);
    TGradientRotation Rotation() const { return fRotation; }
    void SetRotation(int value);
    bool Reverse() const { return fReverse; }
    void SetReverse(bool value);
    const TCustomGradientEvent& OnCustom() const { return fOnCustom; }
    void SetOnCustom(TCustomGradientEvent handler) { fOnCustom = std::move(handler); }

    // Between the two, rebuilds are only recorded; the last EndUpdate runs one if any was asked.
    void BeginUpdate();
    void EndUpdate();
    void InvalidatePattern();
    // Copies the pattern into `bitmap`; false, leaving it alone, while the pattern is being
    // rebuilt, while an update is open or without a bitmap.
    bool CopyPatternTo(QImage* bitmap) const;

    // The colour table the pattern was last built from.
    const TGradientColors& colors() const { return colors_; }
    // How many times the pattern has been built.
    int patternBuilds() const { return patternBuilds_; }

    // Builds the colour table and the pattern from the properties (at once unless an update is
    // open) and repaints the control.
    virtual void UpdatePattern();
    // Takes both colours from the desktop's caption colours.
    virtual void UpdateSysColors();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TColor fColorBegin = RGB(255, 255, 255);
    TColor fColorEnd = clBtnFace;
    bool fUseSysColors = false;
    TGradientStyle fStyle = gsRadialC;
    TGradientShift fShift = 0;
    TGradientRotation fRotation = 0;
    bool fReverse = false;
    QImage fPattern{QSize(0, 0), QImage::Format_BGR888};
    TCustomGradientEvent fOnCustom;
    int UpdateCount = 0;
    bool UpdatePended = false;
    bool Dirty = false;

    TGradientColors colors_{};
    int patternBuilds_ = 0;
    QImage stretched_;  // the pattern at the control's size, dropped when either changes
};

}  // namespace zazirev
