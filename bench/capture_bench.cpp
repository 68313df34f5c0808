// One capture into pads of growing size, for each duplicate test, against the floor of one
// memmem pass over the same pad bytes. Prints the ratio capture / floor per size at the end.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QApplication>
#include <QCheckBox>
#include <QStatusBar>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "capture/capture_pipeline.h"
#include "pad/exact_text_edit.h"
#include "pad/zazev_memo.h"

namespace {

using zazirev::DuplicateTest;

const QString CRLF = QStringLiteral("\r\n");
const QString Separator = CRLF + QString(36, u'-') + CRLF;

// Pad sizes in characters: the size of the category file, half that of the pad in memory.
struct PadSize {
    const char* label;
    qsizetype chars;
};
const PadSize PadSizes[] = {
    {"100KB", 100 * 1024}, {"1MB", 1024 * 1024}, {"10MB", 10 * 1024 * 1024}};

// A pad as captures make it: a category header, then entries each followed by the separator.
QString makePad(qsizetype chars) {
    QString pad = QStringLiteral("[My clipboard.txt]") + CRLF;
    pad.reserve(chars + 256);
    for (int i = 0; pad.size() < chars; ++i)
        pad += QStringLiteral("Entry %1: the quick brown fox jumps over the lazy dog, %2 times.")
                   .arg(i)
                   .arg(i % 97) +
               Separator + CRLF;
    return pad;
}

// The window's controls with a pad of one size; the pad is put back when it has grown by more
// than a hundredth, so each measured capture meets a pad of (almost) the nominal size.
struct CaptureRig {
    explicit CaptureRig(qsizetype chars) : base(makePad(chars)) {
        chkNoDuplicate->setChecked(true);
        chkDuplicateBip->setChecked(true);
        mmoSeparator->SetText(Separator);
        pad->SetText(base);
    }

    bool grownTooMuch() const { return pad->Text().size() > base.size() + base.size() / 100; }

    QString base;
    QWidget window;
    QCheckBox* chkTrim = new QCheckBox(&window);
    QCheckBox* chkWeakDupe = new QCheckBox(&window);
    QCheckBox* chkNoDuplicate = new QCheckBox(&window);
    QCheckBox* chkDuplicateBip = new QCheckBox(&window);
    QCheckBox* chkSounds = new QCheckBox(&window);
    QCheckBox* chkClearClpbrd = new QCheckBox(&window);
    zazirev::ExactTextEdit* mmoSeparator = new zazirev::ExactTextEdit(&window);
    QStatusBar* StatBar = new QStatusBar(&window);
    zazirev::TZazevMemo* pad = new zazirev::TZazevMemo(&window);
    zazirev::CapturePipeline pipeline{{chkTrim, chkWeakDupe, chkNoDuplicate, chkDuplicateBip,
                                       chkSounds, chkClearClpbrd, mmoSeparator, StatBar, pad},
                                      {},
                                      [] {}};
};

// Built once per size: filling a 10 MB editor takes far longer than a capture.
CaptureRig& rigFor(qsizetype chars) {
    static std::map<qsizetype, std::unique_ptr<CaptureRig>> rigs;
    auto& rig = rigs[chars];
    if (!rig) rig = std::make_unique<CaptureRig>(chars);
    return *rig;
}

// Puts the pad back to its nominal text, then captures once untimed: the first capture after
// setting a text pays one-off costs (the text stops sharing its buffer, search caches are
// built) that a running pad has already paid.
void resetPad(CaptureRig& rig, qint64& serial) {
    rig.pad->SetText(rig.base);
    rig.pipeline.ColectClipboardData(QStringLiteral("zq-warm-up-%1").arg(serial++));
}

QString newCapture(qint64 serial) {
    return QStringLiteral("zq-capture-%1").arg(serial, 12, 10, QChar(u'0'));
}

void captureOne(benchmark::State& state, DuplicateTest test, qsizetype chars) {
    CaptureRig& rig = rigFor(chars);
    rig.chkWeakDupe->setChecked(test == DuplicateTest::Everywhere);
    static qint64 serial = 0;  // every capture is new, also across runs
    resetPad(rig, serial);
    const qint32 countBefore = rig.pipeline.CollectedCount();
    for (auto _ : state) {
        if (rig.grownTooMuch()) {
            state.PauseTiming();
            resetPad(rig, serial);
            state.ResumeTiming();
        }
        rig.pipeline.ColectClipboardData(newCapture(serial++));
    }
    if (rig.pipeline.CollectedCount() - countBefore < state.iterations())
        state.SkipWithError("a capture was taken for a duplicate");
    state.counters["pad_chars"] = double(rig.pad->Text().size());
}

// The floor: one pass of memmem over the pad's UTF-16 bytes for a needle that is not there.
void memmemFloor(benchmark::State& state, qsizetype chars) {
    CaptureRig& rig = rigFor(chars);
    rig.pad->SetText(rig.base);
    const QString& text = rig.pad->Text();
    const QString needle = QStringLiteral("zq-not-in-pad-000000000000");
    for (auto _ : state) {
        const void* found = memmem(text.constData(), std::size_t(text.size()) * 2,
                                   needle.constData(), std::size_t(needle.size()) * 2);
        benchmark::DoNotOptimize(found);
        if (found) state.SkipWithError("the floor's needle occurs in the pad");
    }
}

std::string floorName(const PadSize& size) {
    return std::string("floor/memmem/") + size.label;
}
std::string captureName(const char* test, const PadSize& size) {
    return std::string("capture/") + test + "/" + size.label;
}

const std::pair<const char*, DuplicateTest> Tests[] = {{"whole-line", DuplicateTest::WholeLine},
                                                       {"everywhere", DuplicateTest::Everywhere}};

void registerBenchmarks() {
    for (const PadSize& size : PadSizes) {
        benchmark::RegisterBenchmark(floorName(size).c_str(), memmemFloor, size.chars)
            ->Unit(benchmark::kMicrosecond);
        for (const auto& [name, test] : Tests)
            benchmark::RegisterBenchmark(captureName(name, size).c_str(), captureOne, test,
                                         size.chars)
                ->Unit(benchmark::kMicrosecond);
    }
}

// The console report, followed by capture / floor per size and the growth from size to size.
// Ratios use CPU time: the machine is shared, and a capture is single-threaded work.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                cpuTimeUs_[run.run_name.function_name] = run.GetAdjustedCPUTime();
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-12s %-7s %14s %14s %8s %14s\n", "test", "pad", "capture cpu us",
                    "floor cpu us", "ratio", "growth x size");
        for (const auto& [name, test] : Tests) {
            double previous = 0;
            for (const PadSize& size : PadSizes) {
                const double capture = value(captureName(name, size));
                const double floor = value(floorName(size));
                if (capture <= 0 || floor <= 0) continue;
                std::printf("%-12s %-7s %14.2f %14.2f %8.2f", name, size.label, capture, floor,
                            capture / floor);
                if (previous > 0) std::printf(" %14.2f", capture / previous);
                std::printf("\n");
                previous = capture;
            }
        }
        std::fflush(stdout);
    }

private:
    double value(const std::string& name) const {
        const auto it = cpuTimeUs_.find(name);
        return it == cpuTimeUs_.end() ? 0 : it->second;
    }
    std::map<std::string, double> cpuTimeUs_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerBenchmarks();
    RatioReporter reporter(isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                  : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
