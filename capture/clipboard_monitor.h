#pragma once

#include <QObject>
#include <QString>
#include <exception>
#include <functional>

#include "capture/clipboard.h"
#include "capture/viewer_chain.h"

class QAction;
class QCheckBox;

namespace zazirev {

// The status displays that follow the monitoring state (the LED scanner, the tray icon).
class MonitorDisplays {
public:
    virtual ~MonitorDisplays() = default;
    // Monitor, before the state changes (the scanner turns green and scans).
    virtual void monitoringStarting() {}
    // Monitor, after the clipboard was emptied or captured (the tray icon animates). Not called
    // when that step failed.
    virtual void monitoringStarted() {}
    // Stop, after the state changed (scanner red and still, tray icon on its first image).
    virtual void monitoringStopped() {}
};

// The window's controls that monitoring reads and switches.
struct MonitorControls {
    QAction* actMonitor = nullptr;  // enabled = not monitoring
    QAction* actStop = nullptr;
    QCheckBox* chkClearOnStart = nullptr;
    QCheckBox* chkAutoMonitor = nullptr;
    QCheckBox* chkMonitorWarn = nullptr;
};

// Connects the main window to the clipboard: joins the viewer chain, keeps the monitoring state
// in actMonitor's enabled flag, hands every newly copied text to the capture pipeline while
// monitoring and beeps for it otherwise.
//
// Each copy is captured at most once: a notification that reads a copy already handled does
// nothing. A copy made while monitoring and replaced by a newer one before it could be read is
// counted in missedCount(); a copy whose read failed is not, and is read again at its next
// notification (its failure is reported once). While not monitoring only the list of formats is
// read, and only for the beep.
//
// The constructor connects actMonitor and actStop (triggered) and chkAutoMonitor (clicked) to
// their handlers; the window must not connect them again. An exception leaving a handler that
// Qt invoked (those three, and the chain's notifications) goes to reportError and never into
// Qt's event dispatch; the public methods themselves let ClipboardError through to their
// caller.
class ClipboardMonitor final : public QObject, private ClipboardViewer {
    Q_OBJECT
public:
    // Takes the text by value: moved through, a large capture is never copied on its way.
    using Collect = std::function<void(ClipboardText)>;
    using ReportError = std::function<void(const std::exception&)>;

    // collect is the capture pipeline (ColectClipboardData). reportError defaults to the
    // application's handler of unexpected errors (ReportUnexpectedError).
    ClipboardMonitor(const MonitorControls& controls, SystemClipboard& clipboard,
                     ClipboardViewerChain& chain, Collect collect,
                     MonitorDisplays* displays = nullptr, ReportError reportError = {},
                     QObject* parent = nullptr);
    ~ClipboardMonitor() override;
    ClipboardMonitor(const ClipboardMonitor&) = delete;
    ClipboardMonitor& operator=(const ClipboardMonitor&) = delete;

    // Joins the viewer chain (the last step of creating the window).
    void JoinChain();
    // Leaves the chain; no notification arrives afterwards.
    void LeaveChain();

    // A clipboard change. Throws ClipboardError when the clipboard cannot be read; the
    // notification is then not passed on.
    void WMDrawClipboard();
    void WMChangeCBChain(ViewerHandle removed, ViewerHandle next);

    void actMonitorExecute();
    void actStopExecute();
    void chkAutoMonitorClick();
    void mnuClearClipboardClick();

    bool IsMonitoring() const;
    ViewerHandle NextViewer() const { return nextViewer_; }
    // Copies made while monitoring that a newer copy replaced before they could be read.
    int missedCount() const { return missed_; }
    // Copies (as numbered by SystemClipboard::copyCount) up to this one have been captured,
    // found without text, or missed.
    quint64 handledCopies() const { return lastHandledCopy_; }
    // Whether Paste may find text, from what the monitor last learnt without asking anyone:
    // false once the current copy was read without text, emptied, or its owner did not answer
    // (a paste would wait for it in vain); true when it has text or was not read.
    bool mayHoldText() const { return knownText_ != KnownText::None; }

Q_SIGNALS:
    void missedCountChanged(int missed);

private:
    void drawClipboard() noexcept override;
    void changeClipboardChain(ViewerHandle removed, ViewerHandle next) noexcept override;
    void runReportingErrors(void (ClipboardMonitor::*handler)()) noexcept;
    void report(const std::exception& error) noexcept;

    class ReadSpan;
    void takeChanges();
    // One change; true when another notification came while its read waited.
    bool takeChange();
    // A change while not monitoring: the beep, when asked for and the copy offers text.
    bool announceChange();
    // True when the same copy had failed before.
    bool noteFailedRead();
    // Takes note of the copy a read found; true when it is one not handled before.
    bool isNewCopy(const ClipboardSnapshot& read);
    ClipboardSnapshot readCurrentCopy();
    void addMissed(quint64 copies);
    void noteRead(const ClipboardSnapshot& read);

    MonitorControls controls_;
    SystemClipboard& clipboard_;
    ClipboardViewerChain& chain_;
    Collect collect_;
    ReportError reportError_;
    MonitorDisplays noDisplays_;
    MonitorDisplays& displays_;

    bool joined_ = false;
    ViewerHandle nextViewer_ = 0;
    quint64 lastHandledCopy_ = 0;  // copies up to this number are captured, ignored or missed
    quint64 retryCopy_ = 0;        // the copy whose read failed last, 0 for none
    int missed_ = 0;
    bool reading_ = false;            // a read is waiting, the event loop may run
    bool changedDuringRead_ = false;  // a notification came meanwhile
    enum class KnownText { Unknown, Some, None };
    KnownText knownText_ = KnownText::Unknown;  // of the current copy
};

}  // namespace zazirev
