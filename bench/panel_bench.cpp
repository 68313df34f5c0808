// The left panel's displays at the main window's sizes, painted on Qt's offscreen platform: one
// scanner tick (the step and the repaint of the two LEDs that change) and one full repaint of the
// gradient, each against a plain widget that fills the same rectangles with one colour, measured
// in the same run. Also the work a property change costs: building a pattern and stretching it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <cstdio>
#include <map>
#include <string>

#include "widgets/gradient.h"
#include "widgets/gradient_pattern.h"
#include "widgets/led_scanner.h"

using namespace zazirev;

namespace {

constexpr QSize kScannerSize(158, 17);
constexpr QSize kGradientSize(164, 644);

// The floor: a widget that paints its exposed area in one colour.
class SolidWidget : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter(this).fillRect(event->rect(), QColor(211, 213, 231));
    }
};

// A shown top-level window holding `child` at the origin, as the panel holds it.
template <class W>
struct Shown {
    QWidget window;
    W* child;
    explicit Shown(QSize size) : child(new W(&window)) {
        window.resize(size);
        child->setGeometry(QRect(QPoint(0, 0), size));
        window.show();
        QApplication::processEvents();
    }
};

void BM_ScannerTick(benchmark::State& state) {
    Shown<TLedScanner> shown(kScannerSize);
    TLedScanner& scanner = *shown.child;
    scanner.SetAlign(alTop);
    scanner.SetBevelOuter(bvNone);
    scanner.SetHowManyLeds(12);
    scanner.SetScanColor(scGreen);
    scanner.SetColor(RGB(3, 109, 12));
    QApplication::processEvents();
    for (auto _ : state) {
        scanner.TimerTick();
        QApplication::processEvents();  // the repaint the tick asked for
    }
}
BENCHMARK(BM_ScannerTick);

void BM_ScannerTickFloor(benchmark::State& state) {
    Shown<SolidWidget> shown(kScannerSize);
    const QRegion twoLeds = QRegion(1, 1, 12, 15) + QRegion(14, 1, 12, 15);
    for (auto _ : state) {
        shown.child->update(twoLeds);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ScannerTickFloor);

void BM_GradientRepaint(benchmark::State& state) {
    Shown<TGradient> shown(kGradientSize);
    TGradient& gradient = *shown.child;
    gradient.BeginUpdate();
    gradient.SetColorBegin(RGB(211, 213, 231));
    gradient.SetColorEnd(RGB(217, 233, 214));
    gradient.SetStyle(gsLinearV);
    gradient.EndUpdate();
    QApplication::processEvents();
    for (auto _ : state) gradient.repaint();
}
BENCHMARK(BM_GradientRepaint);

void BM_GradientRepaintFloor(benchmark::State& state) {
    Shown<SolidWidget> shown(kGradientSize);
    for (auto _ : state) shown.child->repaint();
}
BENCHMARK(BM_GradientRepaintFloor);

void BM_GradientPatternBuild(benchmark::State& state) {
    const auto style = static_cast<TGradientStyle>(state.range(0));
    const QRgb c1 = qRgb(211, 213, 231), c2 = qRgb(217, 233, 214);
    for (auto _ : state) {
        QImage pattern = BuildGradientPattern(style, GradientColorTable(c1, c2, 0, 0));
        benchmark::DoNotOptimize(pattern.bits());
    }
}
BENCHMARK(BM_GradientPatternBuild)->Arg(gsLinearV)->Arg(gsRadialC);

void BM_GradientStretch(benchmark::State& state) {
    const QImage pattern = BuildGradientPattern(
        gsLinearV, GradientColorTable(qRgb(211, 213, 231), qRgb(217, 233, 214), 0, 0));
    for (auto _ : state) {
        QImage out = StretchNearest(pattern, kGradientSize);
        benchmark::DoNotOptimize(out.bits());
    }
}
BENCHMARK(BM_GradientStretch);

// Keeps the mean time per iteration of each benchmark, to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // CPU time: the machine may be shared, and painting offscreen does not wait on anything.
        for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        ratio("scanner tick", "BM_ScannerTick", "BM_ScannerTickFloor");
        ratio("gradient repaint", "BM_GradientRepaint", "BM_GradientRepaintFloor");
    }

private:
    void ratio(const char* what, const std::string& measured, const std::string& floor) {
        if (!times_.count(measured) || !times_.count(floor) || times_[floor] <= 0) return;
        std::printf("%s: %.1f us CPU, %.2f x a one-colour widget of the same size (%.1f us)\n",
                    what, times_[measured] / 1000.0, times_[measured] / times_[floor],
                    times_[floor] / 1000.0);
    }
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
