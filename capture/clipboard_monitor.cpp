#include "capture/clipboard_monitor.h"

#include <QAction>
#include <QCheckBox>
#include <QLoggingCategory>
#include <limits>

#include "capture/tone.h"
#include "desktop/unexpected_error.h"

namespace ZazevTPU {

QString ClipboardTextOrEmpty(zazirev::SystemClipboard& clipboard) {
    const zazirev::ClipboardSnapshot current = clipboard.snapshot();
    return current.hasText ? current.text : QString();
}

}  // namespace ZazevTPU

namespace zazirev {

namespace {

Q_LOGGING_CATEGORY(lcMonitor, "zazirev.clipboard.monitor", QtWarningMsg)

// A read overtaken by a newer copy is repeated this often before its text is taken as it is.
constexpr int kReadAttempts = 5;

}  // namespace

ClipboardMonitor::ClipboardMonitor(const MonitorControls& controls, SystemClipboard& clipboard,
                                   ClipboardViewerChain& chain, Collect collect,
                                   MonitorDisplays* displays, ReportError reportError,
                                   QObject* parent)
    : QObject(parent),
      controls_(controls),
      clipboard_(clipboard),
      chain_(chain),
      collect_(std::move(collect)),
      reportError_(reportError ? std::move(reportError) : ReportError(&ReportUnexpectedError)),
      displays_(displays ? *displays : noDisplays_) {
    connect(controls_.actMonitor, &QAction::triggered, this,
            [this] { runReportingErrors(&ClipboardMonitor::actMonitorExecute); });
    connect(controls_.actStop, &QAction::triggered, this,
            [this] { runReportingErrors(&ClipboardMonitor::actStopExecute); });
    connect(controls_.chkAutoMonitor, &QCheckBox::clicked, this,
            [this] { runReportingErrors(&ClipboardMonitor::chkAutoMonitorClick); });
}

ClipboardMonitor::~ClipboardMonitor() {
    LeaveChain();
}

void ClipboardMonitor::JoinChain() {
    if (joined_) return;
    // What is on the clipboard now is not a change: later notifications that read it again
    // must not take it for one.
    lastHandledCopy_ = clipboard_.copyCount();
    nextViewer_ = chain_.SetClipboardViewer(*this);
    joined_ = true;
}

void ClipboardMonitor::LeaveChain() {
    if (!joined_) return;
    joined_ = false;
    chain_.ChangeClipboardChain(*this, nextViewer_);
}

bool ClipboardMonitor::IsMonitoring() const {
    return !controls_.actMonitor->isEnabled();
}

void ClipboardMonitor::WMDrawClipboard() {
    // While we empty the clipboard ourselves there is nothing on it to take.
    if (!clipboard_.changingItself()) takeChange();
    if (nextViewer_ != 0) chain_.SendDrawClipboard(nextViewer_);
}

void ClipboardMonitor::takeChange() {
    // A copy whose owner did not answer was reported once; waiting for it again on every later
    // notification would stop the event loop each time.
    if (unansweredCopy_ != 0 && clipboard_.copyCount() == unansweredCopy_) return;
    ClipboardSnapshot current;
    try {
        current = clipboard_.snapshot();
    } catch (const ClipboardError&) {
        unansweredCopy_ = clipboard_.copyCount();
        throw;
    }
    // An overtaken read is left to the notification of the change that overtook it.
    if (current.overtaken || !isNewCopy(current) || !current.hasText) return;
    if (IsMonitoring()) {
        collect_(current.text);
    } else if (controls_.chkMonitorWarn->isChecked()) {
        ZazevTPU::BeepTone(400, 20);
    }
}

void ClipboardMonitor::WMChangeCBChain(ViewerHandle removed, ViewerHandle next) {
    if (removed == nextViewer_) {
        nextViewer_ = next;
    } else if (nextViewer_ != 0) {
        chain_.SendChangeCBChain(nextViewer_, removed, next);
    }
}

bool ClipboardMonitor::isNewCopy(const ClipboardSnapshot& read) {
    if (read.copyCount == 0) return true;  // a clipboard that cannot tell copies apart
    if (read.copyCount < lastHandledCopy_) return false;
    const quint64 unhandled = read.copyCount - lastHandledCopy_;
    lastHandledCopy_ = read.copyCount;
    // Every copy before the one read now was replaced before anyone could read it; with no
    // owner left, the last one too.
    const quint64 replaced = read.hasOwner ? (unhandled > 0 ? unhandled - 1 : 0) : unhandled;
    if (replaced > 0 && IsMonitoring()) addMissed(replaced);
    return read.hasOwner && unhandled > 0;
}

void ClipboardMonitor::addMissed(quint64 copies) {
    const quint64 total = quint64(missed_) + copies;
    missed_ = int(std::min<quint64>(total, std::numeric_limits<int>::max()));
    qCDebug(lcMonitor) << "missed" << copies << "copies, total" << missed_;
    Q_EMIT missedCountChanged(missed_);
}

ClipboardSnapshot ClipboardMonitor::readCurrentCopy() {
    ClipboardSnapshot current = clipboard_.snapshot();
    for (int attempt = 1; current.overtaken && attempt < kReadAttempts; ++attempt)
        current = clipboard_.snapshot();
    return current;
}

void ClipboardMonitor::actMonitorExecute() {
    displays_.monitoringStarting();
    controls_.actMonitor->setEnabled(false);
    controls_.actStop->setEnabled(true);
    if (controls_.chkClearOnStart->isChecked()) {
        clipboard_.empty();
        lastHandledCopy_ = std::max(lastHandledCopy_, clipboard_.copyCount());
    } else {
        // What is on the clipboard becomes the first capture, even when it was captured before;
        // the notification of that copy, if still to come, then finds it handled.
        const ClipboardSnapshot current = readCurrentCopy();
        lastHandledCopy_ = std::max(lastHandledCopy_, current.copyCount);
        collect_(current.hasText ? current.text : QString());
    }
    // A Stop from a nested event loop (a message box of the pipeline) has the last word.
    if (IsMonitoring()) displays_.monitoringStarted();
}

void ClipboardMonitor::actStopExecute() {
    controls_.actMonitor->setEnabled(true);
    controls_.actStop->setEnabled(false);
    displays_.monitoringStopped();
}

void ClipboardMonitor::chkAutoMonitorClick() {
    if (controls_.chkAutoMonitor->isChecked()) actMonitorExecute();
}

void ClipboardMonitor::mnuClearClipboardClick() {
    clipboard_.empty();
}

void ClipboardMonitor::drawClipboard() noexcept {
    runReportingErrors(&ClipboardMonitor::WMDrawClipboard);
}

void ClipboardMonitor::changeClipboardChain(ViewerHandle removed, ViewerHandle next) noexcept {
    try {
        WMChangeCBChain(removed, next);
    } catch (const std::exception& error) {
        report(error);
    }
}

void ClipboardMonitor::runReportingErrors(void (ClipboardMonitor::*handler)()) noexcept {
    try {
        (this->*handler)();
    } catch (const std::exception& error) {
        report(error);
    }
}

void ClipboardMonitor::report(const std::exception& error) noexcept {
    qCDebug(lcMonitor) << "handler ended by" << error.what();
    try {
        reportError_(error);
    } catch (...) {
        qCWarning(lcMonitor) << "the error handler failed on" << error.what();
    }
}

}  // namespace zazirev
