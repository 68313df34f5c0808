#pragma once

#include <QMainWindow>
#include <QString>
#include <memory>

#include "app/app_globals.h"
#include "app/main_form_ui.h"
#include "app/monitor_displays.h"
#include "capture/clipboard_text.h"

class QAbstractButton;
class QLabel;

namespace zazirev {

class CapturePipeline;
class HintTracker;
class CategoryManager;
class ClipboardMonitor;
class SettingsSession;
class SystemClipboard;
class X11ViewerChain;
struct SettingsControls;

// The main window. It owns every control and hands each subsystem the controls it works on; its
// handlers are thin calls into those subsystems.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(const AppGlobals& globals, QWidget* parent = nullptr);
    ~TMainForm() override;

    MainFormUi ui;

    // Start-up and shutdown.
    void InitAfterCreate();
    void SaveBeforeExit();
    void WMEndSession();
    // A session manager's commit request, a checkpoint as often as the end: settings and the
    // pad's files are saved, and the program goes on monitoring.
    void CommitData();
    // SaveBeforeExit when the display connection is gone: its messages go to the log.
    void SaveBeforeExitWithoutDisplay();
    bool IsExitSaved() const { return exitSaved_; }

    // Clipboard monitoring and the capture pipeline.
    void actMonitorExecute();
    void actStopExecute();
    void chkAutoMonitorClick();
    void mnuClearClipboardClick();
    void ColectClipboardData(ClipboardText content);

    // Categories and saving.
    void btnApplyClick();
    void OnSelectCategory(QAbstractButton* button);
    void actSaveExecute();
    void ButtonCLEARClick();
    void actSaveAsExecute();
    void mmoCategoriesChange();

    // Settings.
    void LoadINIFile();
    void SaveINIFile();

    // The window's own handlers.
    void btnSortClick();
    void grpAutoClick();
    void mnuExitClick();
    void mnuAboutClick();
    void btnDesktopShortcutClick();
    void chkAutoStartUpClick();

    // Interface options.
    void CanShowHint();
    void spnHideHintChange();
    void spnOpacityChange();
    void chkDuplicateBipClick();
    void chkTrayIconClick();
    void TrayIconClick();

    // Help menu.
    void mnuManualClick();
    void mnuSupportClick();
    void mnuProgramPageClick();
    void mnuCompanyPageClick();
    void mnuUpdatesClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormClose();
    void FormDestroy();
    void connectHandlers();
    void showMissedCount(int missed);
    SettingsControls settingsControls();

    AppGlobals globals_;
    bool exitSaved_ = false;  // set by the first SaveBeforeExit; never cleared
    QLabel* missedLabel_ = nullptr;
    WindowMonitorDisplays monitorDisplays_;
    std::unique_ptr<SystemClipboard> clipboard_;
    std::unique_ptr<X11ViewerChain> chain_;
    std::unique_ptr<CapturePipeline> pipeline_;
    std::unique_ptr<ClipboardMonitor> monitor_;
    std::unique_ptr<CategoryManager> categories_;
    std::unique_ptr<SettingsSession> settings_;
    std::unique_ptr<HintTracker> hints_;
};

}  // namespace zazirev
