#pragma once

#include <QWidget>
#include <cstdint>

#include "widgets/led_scanner_model.h"
#include "widgets/win_color.h"

class QTimer;

namespace zazirev {

// A row of rectangular LEDs inside optional bevels. While Scanning is on, a timer moves one lit
// LED along the row, one position per tick, in one direction or back and forth.
//
// A change that redraws the control (bevels, LED count, colour scheme, background) shows every
// LED dark; the next tick lights one again. A tick repaints only the LEDs that changed. Turning
// Scanning off repaints nothing: the row keeps what the last tick showed.
class TLedScanner : public QWidget {
    Q_OBJECT
public:
    explicit TLedScanner(QWidget* parent = nullptr);
    ~TLedScanner() override;

    TBevelCut BevelInner() const { return bevels_.inner; }
    void SetBevelInner(TBevelCut value);
    TBevelCut BevelOuter() const { return bevels_.outer; }
    void SetBevelOuter(TBevelCut value);
    std::uint8_t BevelWidth() const { return bevels_.width; }
    void SetBevelWidth(std::uint8_t value);
    // 1 to 100; 0 becomes 1 and larger values 100.
    std::uint8_t HowManyLeds() const { return FHowManyLeds; }
    void SetHowManyLeds(int value);
    TScanColor ScanColor() const { return FScanColor; }
    void SetScanColor(TScanColor value);
    // Takes effect at the next tick.
    TScanMode ScanMode() const { return FScanMode; }
    void SetScanMode(TScanMode value);
    // Milliseconds between ticks; 0 stops the row where it is.
    int ScanSpeed() const { return FScanSpeed; }
    void SetScanSpeed(int value);
    // The timer exists exactly while this is on; the light resumes where it stopped.
    bool Scanning() const { return FScanning; }
    void SetScanning(bool value);
    // Background behind the LEDs; by default the system window colour.
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    // How the parent places the control: with none, left or right the control fits its width
    // to the row.
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign value);

    // The stepping state and the geometry the control draws with.
    const LedRunner& runner() const { return runner_; }
    const LedLayout& layout();
    // The LED the surface shows lit, 0 for none.
    int shownLit() const { return shownLit_; }
    bool hasScanTimer() const { return ScanTimer != nullptr; }

    // One tick of the timer: the next position by ScanMode, and a repaint of the LEDs that
    // changed.
    void TimerTick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The full redraw: the row laid out again (taking the size it asks for) and all LEDs dark.
    void RedrawAll();
    void relayout();
    // Lays the row out again when the size changed since (a hidden widget gets no resize
    // events); the row then shows all LEDs dark, as after any full redraw.
    void ensureLayout();
    LedScannerLook look() const;
    void applyTimerInterval();

    LedBevels bevels_;
    std::uint8_t FHowManyLeds = 7;
    TScanColor FScanColor = scRed;
    int FScanSpeed = 100;
    bool FScanning = false;
    TScanMode FScanMode = smBoth;
    TColor FColor = clWindow;
    TAlign FAlign = alNone;
    LedRunner runner_;
    LedLayout layout_;
    int shownLit_ = 0;
    QTimer* ScanTimer = nullptr;
};

}  // namespace zazirev
