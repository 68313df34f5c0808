#pragma once

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QString>
#include <QTabWidget>

// Complete types of every control, so users of MainFormUi can use its members directly.
#include "app/default_button.h"
#include "app/panel_splitter.h"
#include "app/ui_widgets.h"
#include "desktop/image_list.h"
#include "desktop/tray_icon.h"
#include "pad/exact_text_edit.h"
#include "pad/zazev_memo.h"
#include "widgets/gradient.h"
#include "widgets/led_scanner.h"
#include "widgets/spin_edit.h"

namespace zazirev {

// The status bar's text when the window is created: the maker's web address.
QString statusBarStartText();

// Name of the dynamic property that holds each control's hint exactly as written, line breaks
// and all (the tooltip shows the same text with CR LF and lone CR turned into line breaks).
inline constexpr char kHintProperty[] = "hint";
// Name of the dynamic property that holds an action's category.
inline constexpr char kCategoryProperty[] = "category";

// The controls, actions and menus of the main window. Every widget's object name is its member
// name. Menu entries linked to an action are that action (mnuMonitor and mnuCopy are
// actMonitor); the other entries are actions of their own that carry their shortcut.
struct MainFormUi {
    QTabWidget* PageControl = nullptr;

    // "Main" page.
    QWidget* tabMain = nullptr;
    QFrame* pnlLeft = nullptr;
    TLedScanner* Scanner = nullptr;
    TGradient* Gradient = nullptr;  // behind the buttons and groups
    QPushButton* btnMonitor = nullptr;
    QPushButton* btnStop = nullptr;
    QPushButton* ButtonCLEAR = nullptr;
    QPushButton* btnSaveAs = nullptr;
    QPushButton* btnSort = nullptr;
    QGroupBox* grpSeparator = nullptr;
    ExactTextEdit* mmoSeparator = nullptr;
    ClickableGroupBox* grpAuto = nullptr;  // clicked() on its free area; holds category buttons
    PanelSplitter* SplitterLeft = nullptr;
    QGroupBox* grpPad = nullptr;
    TZazevMemo* mmoClipboard = nullptr;

    // "Settings" page.
    QWidget* tabSettings = nullptr;
    QFrame* Panel1 = nullptr;
    QGroupBox* grpClpbrd = nullptr;
    QCheckBox* chkClearClpbrd = nullptr;
    QCheckBox* chkClearOnStart = nullptr;
    QCheckBox* chkAutoMonitor = nullptr;
    QCheckBox* chkMonitorWarn = nullptr;
    QCheckBox* chkSounds = nullptr;
    QCheckBox* chkTrim = nullptr;
    QCheckBox* chkBackup = nullptr;
    QGroupBox* grpDuplicate = nullptr;
    QCheckBox* chkWeakDupe = nullptr;
    QLabel* lblDuplicate = nullptr;
    QCheckBox* chkNoDuplicate = nullptr;
    QCheckBox* chkDuplicateBip = nullptr;
    QGroupBox* grpSystem = nullptr;
    QPushButton* btnDesktopShortcut = nullptr;
    QCheckBox* chkAutoStartUp = nullptr;
    QGroupBox* grpInterface = nullptr;
    QCheckBox* chkTrayIcon = nullptr;
    QLabel* Label1 = nullptr;
    TSpinEdit* spnOpacity = nullptr;
    QGroupBox* GroupHelp = nullptr;
    QRadioButton* radHintsOff = nullptr;
    QRadioButton* radHintsTooltips = nullptr;
    QRadioButton* radHintsStatBar = nullptr;
    QButtonGroup* hintModeGroup = nullptr;  // the three radio buttons, exclusive
    QLabel* lblHintHide = nullptr;
    TSpinEdit* spnHideHint = nullptr;

    // "Categories" page.
    QWidget* tabCategories = nullptr;
    QGroupBox* grpAutoList = nullptr;
    QLabel* Label3 = nullptr;
    ExactTextEdit* mmoCategories = nullptr;
    QPushButton* btnApply = nullptr;
    QCheckBox* chkWarn = nullptr;

    QStatusBar* StatBar = nullptr;  // one text: showMessage(text) / currentMessage()

    // Actions (window shortcuts; disabled actions ignore theirs).
    QAction* actMonitor = nullptr;
    QAction* actStop = nullptr;
    QAction* actSaveAs = nullptr;
    QAction* actSave = nullptr;

    // Main menu.
    QMenuBar* MainMenu = nullptr;
    QMenu* mnuFile = nullptr;
    QAction* mnuSave = nullptr;    // actSave
    QAction* mnuSaveAs = nullptr;  // actSaveAs
    QAction* mnuExit2 = nullptr;
    QMenu* mnuOp = nullptr;
    QAction* mnuMonitor = nullptr;  // actMonitor
    QAction* mnuStop = nullptr;     // actStop
    QAction* mnuClrMemo = nullptr;
    QAction* mnuClearClipboard = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuManual = nullptr;
    QAction* mnuSupport = nullptr;
    QAction* N1 = nullptr;
    QAction* mnuProgramPage = nullptr;
    QAction* mnuCompanyPage = nullptr;
    QAction* mnuUpdates = nullptr;
    QAction* N2 = nullptr;
    QAction* mnuAbout = nullptr;

    // The tray icon's pop-up menu.
    QMenu* PopupMenu = nullptr;
    QAction* mnuCopy = nullptr;   // actMonitor
    QAction* mnuClear = nullptr;  // actStop
    QAction* N3 = nullptr;
    QAction* mnuExit = nullptr;

    // The notification-area icon and its eight animation frames.
    TImageList* imgList = nullptr;
    TTrayIcon* TrayIcon = nullptr;

    QFileDialog* SaveDialog = nullptr;       // its folder is set by the window
    DefaultButton* defaultButton = nullptr;  // Enter runs btnMonitor

    // The left panel's width as saved in the settings; 0 when collapsed.
    int leftPanelWidth() const;
    void setLeftPanelWidth(int width);
};

// Builds every control, action and menu on `window` and fills `ui`. Wires only what belongs to the
// controls themselves: buttons linked to actions, the default button, anchoring and the splitter.
void setupMainFormUi(QMainWindow* window, MainFormUi& ui);

// A hint as a tooltip shows it: CR LF and lone CR become line breaks.
QString hintForDisplay(const QString& hint);

}  // namespace zazirev
