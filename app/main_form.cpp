/*
 * The main window ties the program together. Its constructor builds the clipboard, viewer chain,
 * capture pipeline, category manager and clipboard monitor, wiring each to its controls and to the
 * others through callbacks, and joins the clipboard chain last. InitAfterCreate then loads
 * categories and settings and may show the first-run box before monitoring is decided. Close,
 * destruction, session end and display loss all lead into SaveBeforeExit, which exitSaved_ limits
 * to one run. Most UI handlers only forward to the monitor or the category manager.
 */
#include "app/main_form.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QStatusBar>
#include <exception>

#include "app/app_icon.h"
#include "app/app_log.h"
#include "app/hint_look.h"
#include "app/hint_mode.h"
#include "app/hint_tracker.h"
#include "app/window_opacity.h"
#include "capture/capture_pipeline.h"
#include "capture/clipboard_monitor.h"
#include "capture/qt_clipboard.h"
#include "capture/viewer_chain.h"
#include "desktop/autostart.h"
#include "desktop/help_links.h"
#include "desktop/messages.h"
#include "desktop/shell_link.h"
#include "desktop/unexpected_error.h"
#include "desktop/window_system.h"
#include "storage/category_manager.h"
#include "storage/settings_io.h"
#include "widgets/about_box.h"

namespace zazirev {
namespace {

const QString kWelcomeText = QStringLiteral(
    "READ THIS!\r\n\r\nZazirev enhances the Windows clipboard in a special way: it puts together "
    "all text fragments that you have copied to clipboard. It can also save the text to file.");

// Runs one step of start-up or shutdown; an error that escapes it is shown and the sequence
// goes on with the next step.
template <typename Step>
void runStep(const char* name, Step&& step) {
    qCInfo(lcApp) << "step" << name;
    // Only std::exception is caught; it is reported and runStep returns normally, so the caller's
    // next step still runs.
    try {
        step();
    } catch (const std::exception& error) {
        ReportUnexpectedError(error);
    }
}

// Messages that cannot be shown, with no display left to show them on.
class LoggedMessages final : public MessagePresenter {
public:
    void present(MessageKind, const QString& caption, const QString& text) override {
        // The message kind is ignored; caption and text go to the log as one warning.
        qCWarning(lcApp).noquote() << caption << ":" << text;
    }
};

}  // namespace

TMainForm::TMainForm(const AppGlobals& globals, QWidget* parent)
    : QMainWindow(parent), globals_(globals) {
    // The UI is set up before FormCreate, because FormCreate hands the ui's controls to the
    // helpers it builds.
    setupMainFormUi(this, ui);
    FormCreate();
}

TMainForm::~TMainForm() {
    // After a close or session end this is a no-op, since SaveBeforeExit runs only once.
    FormDestroy();
}

// ---------------------------------------------------------------------------------------------
// Start-up and shutdown

void TMainForm::FormCreate() {
    setWindowIcon(ApplicationIcon());
    LogWindowSystemLimits();
    // The page control and the pad group fill their parents through their layouts.
    // CanShowHint handles the application's hint event.
    hints_ = std::make_unique<HintTracker>(kHintProperty);
    connect(hints_.get(), &HintTracker::hintChanged, this, &TMainForm::CanShowHint);
    ui.SaveDialog->setDirectory(globals_.documentsFolder);

    // The clipboard comes first: the viewer chain, the pipeline's clear callback and the monitor
    // all use it.
    clipboard_ = CreateSystemClipboard();
    chain_ = CreateViewerChain(*clipboard_);
    if (const QString notice = ClipboardNotice(*clipboard_); !notice.isEmpty())
        ui.StatBar->showMessage(notice);

    CaptureControls captureControls{ui.chkTrim,         ui.chkWeakDupe, ui.chkNoDuplicate,
                                    ui.chkDuplicateBip, ui.chkSounds,   ui.chkClearClpbrd,
                                    ui.mmoSeparator,    ui.StatBar,     ui.mmoClipboard};
    // The save callback reaches categories_, which is created by the next statement, so it must
    // not be invoked while the pipeline is being built.
    pipeline_ = std::make_unique<CapturePipeline>(
        captureControls, [this] { clipboard_->empty(); }, [this] { actSaveExecute(); });

    // The file-picker callback returns the first selected path, or an empty string when the save
    // dialog is cancelled.
    categories_ = std::make_unique<CategoryManager>(
        CategoryControls{ui.grpAuto, ui.mmoCategories, ui.btnApply, ui.mmoClipboard, ui.chkBackup,
                         ui.StatBar},
        globals_.documentsFolder, [this] { actStopExecute(); },
        [this]() -> QString {
            if (ui.SaveDialog->exec() != QDialog::Accepted) return QString();
            return ui.SaveDialog->selectedFiles().value(0);
        });

    monitorDisplays_.Scanner = ui.Scanner;
    // The monitor connects the Monitor and Stop actions and "Auto monitor clipboard" itself.
    monitor_ = std::make_unique<ClipboardMonitor>(
        MonitorControls{ui.actMonitor, ui.actStop, ui.chkClearOnStart, ui.chkAutoMonitor,
                        ui.chkMonitorWarn},
        *clipboard_, *chain_, [this](const QString& text) { ColectClipboardData(text); },
        &monitorDisplays_);
    monitorDisplays_.trayIcon = ui.TrayIcon;
    // The pad's context menu asks no clipboard owner: one that never answers would freeze it.
    ui.mmoClipboard->setPasteAvailable([this] { return monitor_->mayHoldText(); });

    // Parented to the status bar and hidden until the first missed copy is reported.
    missedLabel_ = new QLabel(ui.StatBar);
    missedLabel_->setToolTip(
        tr("Copies that another copy replaced on the clipboard before they could be read"));
    missedLabel_->hide();
    ui.StatBar->addPermanentWidget(missedLabel_);
    connect(monitor_.get(), &ClipboardMonitor::missedCountChanged, this,
            &TMainForm::showMissedCount);

    connectHandlers();
    // Last: from here on every clipboard change reaches the window.
    monitor_->JoinChain();
}

void TMainForm::InitAfterCreate() {
    // The category list is loaded, applied and its first entry selected before settings are read.
    // Each step runs under runStep, so one failing step does not stop the rest.
    ui.mmoClipboard->Clear();
    runStep("LoadCategoryList", [this] { categories_->LoadCategoryList(); });
    runStep("btnApplyClick", [this] { btnApplyClick(); });
    runStep("SelectFirstCategory", [this] { categories_->SelectFirstCategory(); });
    runStep("LoadINIFile", [this] { LoadINIFile(); });
    // Already called from InitGlobals; a second call only resets the palette, because the style
    // and the presenter are installed once.
    runStep("ApplyHintLook", [] { ApplyHintLook(); });
    // The loaded values take effect whatever they are, also when equal to the design's.
    runStep("spnHideHintChange", [this] { spnHideHintChange(); });
    runStep("spnOpacityChange", [this] { spnOpacityChange(); });
    // Loading never creates the settings file; it is first written at shutdown.
    const bool firstRun = !QFileInfo::exists(globals_.settingsFilePath);
    if (firstRun) {
        runStep("btnDesktopShortcutClick", [this] { btnDesktopShortcutClick(); });
        ZazevTPU::ShowPlainMessage(kWelcomeText);
        // A termination signal while the box was up has saved everything; nothing may start.
        if (exitSaved_) return;
    }
    // Reached on every start except when exit was saved during the first-run box.
    runStep("chkAutoMonitorClick", [this] { chkAutoMonitorClick(); });
}

void TMainForm::SaveBeforeExit() {
    // With many callers, the first call saves and every later one returns at once.
    if (exitSaved_) return;
    // The flag is set before any step, so a step that leads back into SaveBeforeExit cannot start
    // a second save.
    exitSaved_ = true;
    qCInfo(lcApp) << "saving before exit";
    ui.btnMonitor->setEnabled(false);
    runStep("SaveINIFile", [this] { SaveINIFile(); });
    runStep("LeaveChain", [this] { monitor_->LeaveChain(); });
    // waitForSaves runs inside the same step as the save, before ButtonCLEARClick empties the pad.
    runStep("actSaveExecute", [this] {
        actSaveExecute();
        categories_->waitForSaves();
    });
    runStep("ButtonCLEARClick", [this] { ButtonCLEARClick(); });
    qCInfo(lcApp) << "saved";
}

void TMainForm::CommitData() {
    // Does nothing after a full save at exit. Unlike SaveBeforeExit, it neither leaves the chain
    // nor clears the pad, and it does not set exitSaved_, so monitoring goes on and a later exit
    // still saves.
    if (exitSaved_) return;
    qCInfo(lcApp) << "session commit: saving and going on";
    runStep("SaveINIFile", [this] { SaveINIFile(); });
    runStep("actSaveExecute", [this] {
        actSaveExecute();
        categories_->waitForSaves();
    });
}

void TMainForm::SaveBeforeExitWithoutDisplay() {
    qCWarning(lcApp) << "the display connection is gone; saving before the process ends";
    // Both are locals, destroyed in reverse order when this call returns, so logged outlives
    // toLog.
    LoggedMessages logged;
    const ScopedMessagePresenter toLog(logged);
    SaveBeforeExit();
}

void TMainForm::FormClose() {
    SaveBeforeExit();
}
void TMainForm::FormDestroy() {
    SaveBeforeExit();
}
void TMainForm::WMEndSession() {
    SaveBeforeExit();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    qCInfo(lcApp) << "close requested";
    FormClose();
    // Accepted after the save, so a close is never refused.
    event->accept();
}

// ---------------------------------------------------------------------------------------------
// Monitoring and capture

void TMainForm::actMonitorExecute() {
    monitor_->actMonitorExecute();
}
void TMainForm::actStopExecute() {
    monitor_->actStopExecute();
}
void TMainForm::chkAutoMonitorClick() {
    monitor_->chkAutoMonitorClick();
}
void TMainForm::mnuClearClipboardClick() {
    // Unlike the other monitor forwards, this one runs under runStep, so an exception from
    // clearing is reported instead of escaping the slot.
    runStep("mnuClearClipboardClick", [this] { monitor_->mnuClearClipboardClick(); });
}
void TMainForm::ColectClipboardData(const QString& content) {
    pipeline_->ColectClipboardData(content);
}

void TMainForm::showMissedCount(int missed) {
    missedLabel_->setText(tr("Missed: %1").arg(missed));
    // A count of 0 hides the label.
    missedLabel_->setVisible(missed > 0);
}

// ---------------------------------------------------------------------------------------------
// Categories and saving

void TMainForm::btnApplyClick() {
    categories_->btnApplyClick();
}
void TMainForm::OnSelectCategory(QAbstractButton* button) {
    categories_->OnSelectCategory(button);
}
void TMainForm::actSaveExecute() {
    categories_->actSaveExecute();
}
void TMainForm::ButtonCLEARClick() {
    categories_->ButtonCLEARClick();
}
void TMainForm::actSaveAsExecute() {
    categories_->actSaveAsExecute();
}
void TMainForm::mmoCategoriesChange() {
    categories_->mmoCategoriesChange();
}

// ---------------------------------------------------------------------------------------------
// Settings

SettingsControls TMainForm::settingsControls() {
    SettingsControls controls;
    controls.window = this;
    controls.PageControl = ui.PageControl;
    controls.mmoSeparator = ui.mmoSeparator;
    controls.spnHideHint = ui.spnHideHint;
    controls.spnOpacity = ui.spnOpacity;
    controls.pnlLeft = ui.pnlLeft;
    controls.chkAutoMonitor = ui.chkAutoMonitor;
    // findChild searches all descendants, so a named button is found anywhere in the window.
    controls.button = [this](const QString& name) { return findChild<QAbstractButton*>(name); };
    controls.setPanelWidth = [this](int width) { ui.setLeftPanelWidth(width); };
    controls.panelWidth = [this] { return ui.leftPanelWidth(); };
    controls.windowPositionKnown = WindowPositionsKnown();
    return controls;
}

void TMainForm::LoadINIFile() {
    // settings_ keeps what LoadSettings returned and is handed back to SaveSettings.
    settings_ = LoadSettings(settingsControls(), globals_.settingsFilePath);
}

void TMainForm::SaveINIFile() {
    SaveSettings(settingsControls(), globals_.settingsFilePath, settings_.get());
}

// ---------------------------------------------------------------------------------------------
// The window's own handlers

void TMainForm::btnSortClick() {
    ui.mmoClipboard->SortLines();
}
void TMainForm::grpAutoClick() {
    ui.PageControl->setCurrentWidget(ui.tabCategories);
}

void TMainForm::mnuExitClick() {
    ui.TrayIcon->PutIconOnlyInTask();
    // close() ends in closeEvent, which saves through FormClose.
    close();
}

void TMainForm::chkTrayIconClick() {
    ui.TrayIcon->setMinimizeToTray(ui.chkTrayIcon->isChecked());
}

void TMainForm::TrayIconClick() {
    ui.TrayIcon->PutIconOnlyInTask();
}

void TMainForm::mnuAboutClick() {
    // Made anew for each showing. Whatever runs in the nested loop may delete the dialog (its
    // owner going away does), so it is held through a guarded pointer, as QDialog::exec advises.
    QPointer<TAboutBox> box = new TAboutBox(this);
    box->exec();
    // A QPointer cleared because the box was already deleted makes this delete a no-op, so the box
    // is never deleted twice.
    delete box;
}

void TMainForm::btnDesktopShortcutClick() {
    ZazevTPU::CreateShortcutToSelf(QStringLiteral("Zazirev"), true);
}

void TMainForm::chkAutoStartUpClick() {
    ZazevTPU::SetAutoStart(ui.chkAutoStartUp->isChecked());
}

// ---------------------------------------------------------------------------------------------
// Interface options

void TMainForm::CanShowHint() {
    // Neither Off nor status bar checked means tooltips. Example: in status-bar mode with the hint
    // "Save|Writes the pad", tooltips stay on and the status bar shows "Writes the pad".
    const HintMode mode = ui.radHintsOff->isChecked()       ? HintMode::Off
                          : ui.radHintsStatBar->isChecked() ? HintMode::StatusBar
                                                            : HintMode::Tooltips;
    const HintEffect effect = HintEffectOf(mode, hints_->currentHint());
    SetTooltipsEnabled(effect.tooltipsOn);
    // In the other modes the status bar is left alone, so a notice already shown there stays.
    if (effect.statusText) ui.StatBar->showMessage(OneLineHint(*effect.statusText));
}

void TMainForm::spnHideHintChange() {
    // SetHintHidePause raises any value below 1 to 1 ms.
    SetHintHidePause(ui.spnHideHint->value());
}

void TMainForm::spnOpacityChange() {
    ApplyWindowOpacity(this, ui.spnOpacity->value());
}

void TMainForm::chkDuplicateBipClick() {
    // Unchecking the duplicate beep leaves the sounds option as it is.
    if (ui.chkDuplicateBip->isChecked()) ui.chkSounds->setChecked(false);
}

void TMainForm::mnuManualClick() {
    ZazevTPU::ShellOpen(HelpPageUrl(HelpPage::Manual));
}
void TMainForm::mnuSupportClick() {
    ZazevTPU::ShellOpen(HelpPageUrl(HelpPage::Support));
}
void TMainForm::mnuProgramPageClick() {
    ZazevTPU::ShellOpen(HelpPageUrl(HelpPage::ProgramPage));
}
void TMainForm::mnuCompanyPageClick() {
    ZazevTPU::ShellOpen(HelpPageUrl(HelpPage::CompanyPage));
}
void TMainForm::mnuUpdatesClick() {
    ZazevTPU::ShellOpen(HelpPageUrl(HelpPage::Updates));
}

void TMainForm::connectHandlers() {
    connect(ui.actSave, &QAction::triggered, this, &TMainForm::actSaveExecute);
    connect(ui.actSaveAs, &QAction::triggered, this, &TMainForm::actSaveAsExecute);
    // The Clear button and the clear-pad menu entry share ButtonCLEARClick; both Exit entries
    // share mnuExitClick.
    connect(ui.ButtonCLEAR, &QPushButton::clicked, this, &TMainForm::ButtonCLEARClick);
    connect(ui.btnSort, &QPushButton::clicked, this, &TMainForm::btnSortClick);
    connect(ui.btnApply, &QPushButton::clicked, this, &TMainForm::btnApplyClick);
    connect(ui.btnDesktopShortcut, &QPushButton::clicked, this,
            &TMainForm::btnDesktopShortcutClick);
    connect(ui.mmoCategories, &ExactTextEdit::textEdited, this, &TMainForm::mmoCategoriesChange);
    connect(ui.mnuClrMemo, &QAction::triggered, this, &TMainForm::ButtonCLEARClick);
    connect(ui.mnuClearClipboard, &QAction::triggered, this, &TMainForm::mnuClearClipboardClick);
    connect(ui.mnuExit2, &QAction::triggered, this, &TMainForm::mnuExitClick);
    connect(ui.mnuExit, &QAction::triggered, this, &TMainForm::mnuExitClick);
    connect(ui.mnuAbout, &QAction::triggered, this, &TMainForm::mnuAboutClick);
    connect(ui.mnuManual, &QAction::triggered, this, &TMainForm::mnuManualClick);
    connect(ui.mnuSupport, &QAction::triggered, this, &TMainForm::mnuSupportClick);
    connect(ui.mnuProgramPage, &QAction::triggered, this, &TMainForm::mnuProgramPageClick);
    connect(ui.mnuCompanyPage, &QAction::triggered, this, &TMainForm::mnuCompanyPageClick);
    connect(ui.mnuUpdates, &QAction::triggered, this, &TMainForm::mnuUpdatesClick);
    connect(ui.grpAuto, &ClickableGroupBox::clicked, this, &TMainForm::grpAutoClick);
    // toggled fires for changes made by code as well as by the user, so any code that sets these
    // boxes also runs their handlers.
    connect(ui.chkAutoStartUp, &QCheckBox::toggled, this, &TMainForm::chkAutoStartUpClick);
    connect(ui.chkDuplicateBip, &QCheckBox::toggled, this, &TMainForm::chkDuplicateBipClick);
    connect(ui.spnHideHint, &TSpinEdit::changed, this, &TMainForm::spnHideHintChange);
    connect(ui.spnOpacity, &TSpinEdit::changed, this, &TMainForm::spnOpacityChange);
    connect(ui.chkTrayIcon, &QCheckBox::toggled, this, &TMainForm::chkTrayIconClick);
    ui.TrayIcon->OnClick = [this](TTrayIcon*) { TrayIconClick(); };
}

}  // namespace zazirev
