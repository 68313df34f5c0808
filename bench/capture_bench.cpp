// One capture into pads of growing size, for each duplicate test, against the floor of one
// memmem pass over the same pad bytes measured in the same run. Prints the ratio capture / floor
// per size at the end.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QApplication>
#include <QCheckBox>
#include <QStatusBar>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <ctime>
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

// CPU time of this thread in microseconds.
double threadCpuUs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// The floor: one pass of memmem over the pad's UTF-16 bytes for a needle that is not there.
bool memmemPass(const QString& text, const QString& needle) {
    const void* found = memmem(text.constData(), std::size_t(text.size()) * 2, needle.constData(),
                               std::size_t(needle.size()) * 2);
    benchmark::DoNotOptimize(found);
    return found != nullptr;
}

// Each iteration is one capture. After it, untimed by the framework, the floor runs over the
// same pad, so that capture and floor are measured side by side under the same machine load;
// both are also timed on the thread's CPU clock for the ratio.
void captureOne(benchmark::State& state, DuplicateTest test, qsizetype chars) {
    CaptureRig& rig = rigFor(chars);
    rig.chkWeakDupe->setChecked(test == DuplicateTest::Everywhere);
    static qint64 serial = 0;  // every capture is new, also across runs
    const QString floorNeedle = QStringLiteral("zq-not-in-pad-000000000000");
    resetPad(rig, serial);
    const qint32 countBefore = rig.pipeline.CollectedCount();
    double captureUs = 0, floorUs = 0;
    for (auto _ : state) {
        if (rig.grownTooMuch()) {
            state.PauseTiming();
            resetPad(rig, serial);
            state.ResumeTiming();
        }
        const QString content = newCapture(serial++);
        const double captureStart = threadCpuUs();
        rig.pipeline.ColectClipboardData(content);
        captureUs += threadCpuUs() - captureStart;

        state.PauseTiming();
        const double floorStart = threadCpuUs();
        if (memmemPass(rig.pad->Text(), floorNeedle))
            state.SkipWithError("the floor's needle occurs in the pad");
        floorUs += threadCpuUs() - floorStart;
        state.ResumeTiming();
    }
    if (rig.pipeline.CollectedCount() - countBefore < state.iterations())
        state.SkipWithError("a capture was taken for a duplicate");
    const double n = double(state.iterations());
    state.counters["pad_chars"] = double(rig.pad->Text().size());
    state.counters["capture_us"] = captureUs / n;
    state.counters["floor_us"] = floorUs / n;
    state.counters["ratio"] = captureUs / floorUs;
}

std::string captureName(const char* test, const PadSize& size) {
    return std::string("capture/") + test + "/" + size.label;
}

const std::pair<const char*, DuplicateTest> Tests[] = {{"whole-line", DuplicateTest::WholeLine},
                                                       {"everywhere", DuplicateTest::Everywhere}};

void registerBenchmarks() {
    for (const auto& [name, test] : Tests)
        for (const PadSize& size : PadSizes)
            benchmark::RegisterBenchmark(captureName(name, size).c_str(), captureOne, test,
                                         size.chars)
                ->Unit(benchmark::kMicrosecond);
}

// The console report, followed by a table of capture / floor per size and the growth from one
// size to the next (about ten times larger), for the capture and for the floor: linear growth
// means the two rise alike. CPU time: the machine is shared, and a capture is one thread's work.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            Row& row = rows_[run.run_name.function_name];
            row.captureUs = run.counters.at("capture_us");
            row.floorUs = run.counters.at("floor_us");
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-12s %-7s %14s %14s %8s %15s %13s\n", "test", "pad", "capture cpu us",
                    "floor cpu us", "ratio", "capture growth", "floor growth");
        for (const auto& [name, test] : Tests) {
            const Row* previous = nullptr;
            for (const PadSize& size : PadSizes) {
                const auto it = rows_.find(captureName(name, size));
                if (it == rows_.end() || it->second.floorUs <= 0) continue;
                const Row& row = it->second;
                std::printf("%-12s %-7s %14.2f %14.2f %8.2f", name, size.label, row.captureUs,
                            row.floorUs, row.captureUs / row.floorUs);
                if (previous)
                    std::printf(" %15.2f %13.2f", row.captureUs / previous->captureUs,
                                row.floorUs / previous->floorUs);
                std::printf("\n");
                previous = &row;
            }
        }
        std::fflush(stdout);
    }

private:
    struct Row {
        double captureUs = 0;
        double floorUs = 0;
    };
    std::map<std::string, Row> rows_;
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
