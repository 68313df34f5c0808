#include "capture/clipboard_monitor.h"

#include <QAction>
#include <QCheckBox>
#include <QLoggingCategory>
#include <limits>

#include "capture/tone.h"
#include "desktop/unexpected_error.h"

namespace ZazevTPU {

QString ClipboardTextOrEmpty(zazirev::SystemClipboard& clipboard) {
    zazirev::ClipboardSnapshot current = clipboard.snapshot();
    if (!current.hasText) return QString();
    return std::move(current).content().toString();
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
    if (!clipboard_.changingItself()) takeChanges();
    if (nextViewer_ != 0) chain_.SendDrawClipboard(nextViewer_);
}

// Marks the span of one read, during which the event loop may run.
class ClipboardMonitor::ReadSpan {
public:
    explicit ReadSpan(ClipboardMonitor& monitor) : monitor_(monitor) {
        monitor_.reading_ = true;
        monitor_.changedDuringRead_ = false;
    }
    ~ReadSpan() { monitor_.reading_ = false; }
    ReadSpan(const ReadSpan&) = delete;
    ReadSpan& operator=(const ReadSpan&) = delete;

private:
    ClipboardMonitor& monitor_;
};

void ClipboardMonitor::takeChanges() {
    // A read waits for a slow owner with the event loop running: a notification arriving then
    // is held back, and taken once the read is over if the clipboard has moved on meanwhile.
    if (reading_) {
        changedDuringRead_ = true;
        return;
    }
    for (;;) {
        const quint64 copiesBefore = clipboard_.copyCount();
        bool changedMeanwhile = false;
        try {
            changedMeanwhile = takeChange();
        } catch (const ClipboardError& error) {
            if (!changedDuringRead_ || clipboard_.copyCount() == copiesBefore) throw;
            report(error);
            changedMeanwhile = true;
        }
        if (!changedMeanwhile || !joined_ || clipboard_.copyCount() == copiesBefore) return;
    }
}

bool ClipboardMonitor::takeChange() {
    if (!IsMonitoring()) return announceChange();
    ClipboardSnapshot current;
    bool changedMeanwhile = false;
    try {
        const ReadSpan span(*this);
        current = clipboard_.snapshot();
        changedMeanwhile = changedDuringRead_;
    } catch (const ClipboardError& error) {
        knownText_ = KnownText::None;
        if (!noteFailedRead()) throw;
        // Reported when this copy's read failed first; its owner is still silent.
        qCDebug(lcMonitor) << "the same copy failed again:" << error.what();
        return changedDuringRead_;
    }
    noteRead(current);
    // Stopped, or left the chain at shutdown, while the read waited: the pad is not ours now.
    if (!joined_ || !IsMonitoring()) return changedMeanwhile;
    // An overtaken read is left to the notification of the change that overtook it.
    if (current.overtaken || !isNewCopy(current) || !current.hasText) return changedMeanwhile;
    collect_(std::move(current).content());
    return changedMeanwhile;
}

bool ClipboardMonitor::announceChange() {
    // Nothing of the content is read while not monitoring: at most its list of formats, and
    // only when a beep may follow. A copy made now is neither captured nor missed.
    if (!controls_.chkMonitorWarn->isChecked()) {
        knownText_ = KnownText::Unknown;
        lastHandledCopy_ = std::max(lastHandledCopy_, clipboard_.copyCount());
        return false;
    }
    ClipboardSnapshot current;
    bool changedMeanwhile = false;
    try {
        const ReadSpan span(*this);
        current = clipboard_.peek();
        changedMeanwhile = changedDuringRead_;
    } catch (const ClipboardError& error) {
        // An owner that does not answer is worth no box when all at stake is a beep.
        qCDebug(lcMonitor) << "no beep:" << error.what();
        knownText_ = KnownText::None;
        lastHandledCopy_ = std::max(lastHandledCopy_, clipboard_.copyCount());
        return changedDuringRead_;
    }
    noteRead(current);
    if (!joined_ || current.overtaken || !isNewCopy(current) || !current.hasText)
        return changedMeanwhile;
    ZazevTPU::BeepTone(400, 20);
    return changedMeanwhile;
}

bool ClipboardMonitor::noteFailedRead() {
    // Not a miss: the copy is read again at its next notification, if it is still there, and
    // a newer copy replacing it is not counted as having overtaken it.
    const quint64 copy = clipboard_.copyCount();
    const bool again = copy != 0 && copy == retryCopy_;
    lastHandledCopy_ = std::max(lastHandledCopy_, copy);
    retryCopy_ = copy;
    return again;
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
    if (retryCopy_ != 0 && read.copyCount >= retryCopy_) {
        const bool retried = read.copyCount == retryCopy_;
        retryCopy_ = 0;
        if (retried) return read.hasOwner;
    }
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

void ClipboardMonitor::noteRead(const ClipboardSnapshot& read) {
    if (read.overtaken)
        knownText_ = KnownText::Unknown;
    else
        knownText_ = read.hasText ? KnownText::Some : KnownText::None;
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
        knownText_ = KnownText::None;
        lastHandledCopy_ = std::max(lastHandledCopy_, clipboard_.copyCount());
    } else {
        // What is on the clipboard becomes the first capture, even when it was captured before;
        // the notification of that copy, if still to come, then finds it handled.
        ClipboardSnapshot current;
        bool changedMeanwhile = false;
        try {
            const ReadSpan span(*this);
            current = readCurrentCopy();
            changedMeanwhile = changedDuringRead_;
        } catch (const ClipboardError&) {
            knownText_ = KnownText::None;
            noteFailedRead();
            throw;
        }
        noteRead(current);
        if (!joined_) return;  // shut down while the read waited
        lastHandledCopy_ = std::max(lastHandledCopy_, current.copyCount);
        collect_(current.hasText ? std::move(current).content() : ClipboardText());
        if (changedMeanwhile) takeChanges();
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
    knownText_ = KnownText::None;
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
