/*
 * Builds the main window's whole widget tree in code and fills the MainFormUi fields that point
 * into it. setupMainFormUi is the single entry and calls the build helpers in a fixed order,
 * because later helpers read fields that earlier ones filled: the menus and left-panel buttons
 * reuse the actions, the left panel is parented to tabMain, and the settings groups are parented
 * to Panel1. Each page's controls are set at fixed design coordinates and handed to an
 * AnchorPlacer made with the parent's design size. Two small event filters owned by the window
 * block status tips and keep the designed minimum size except when the window is maximised or full
 * screen.
 */
#include "app/main_form_ui.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/anchors.h"
#include "app/default_button.h"
#include "app/panel_splitter.h"
#include "app/ui_widgets.h"
#include "desktop/help_links.h"
#include "pad/exact_text_edit.h"
#include "pad/zazev_memo.h"
#include "storage/window_placement.h"
#include "widgets/spin_edit.h"

namespace zazirev {

namespace {

// Sizes the pages and panels are laid out for; anchored children follow their parents from
// these. The page size is the tab page inside a 642 x 714 client area.
constexpr QSize kPageDesignSize(634, 669);
// The left panel is resized to this width and the full page height before its AnchorPlacer is
// made, so every control on it is placed against 166 x 669.
constexpr int kLeftPanelDesignWidth = 166;
// The client height gets the menu bar's height added in setupMainFormUi, so the 714 pixels cover
// only the tab widget and status bar.
constexpr QSize kClientSize(642, 714);
// The tray icon's animation: a clipboard filling with text.
constexpr int kTrayFrames = 8;
// Passed to the tray icon as its cycle interval, the time each of the kTrayFrames frames is shown.
constexpr quint32 kTrayFrameMs = 110;
// Only the starting top-left: setupMainFormUi passes it through PlaceOnScreens, which may move it.
constexpr QPoint kWindowPosition(287, 207);
constexpr int kSplitterWidth = 2;
constexpr int kStatusBarHeight = 17;

// Anchor sets shared by the pages: kAllSides goes to the gradient, the auto-save group and the
// category memo, kTopSides to the scanner and separator group, and kTopOnly to the centred
// left-panel buttons.
constexpr Anchors kTopOnly = Anchor::Top;
constexpr Anchors kTopSides = Anchor::Left | Anchor::Top | Anchor::Right;
constexpr Anchors kAllSides = Anchor::Left | Anchor::Top | Anchor::Right | Anchor::Bottom;

// Lower-case helper for QColor palette calls; the Gradient and Scanner setters below take RGB(...)
// values instead.
QColor rgb(int r, int g, int b) {
    return QColor(r, g, b);
}

// The window's font: the desktop's UI font at 8 points, standing in for "MS Sans Serif".
QFont windowFont() {
    // Starts from the application font, so the family follows the desktop; only the size and
    // weight are forced.
    QFont font = QApplication::font();
    font.setPointSize(8);
    font.setBold(false);
    return font;
}

// Built on windowFont so bold captions keep the same family, changing only size and weight.
QFont boldFont(int pointSize) {
    QFont font = windowFont();
    font.setPointSize(pointSize);
    font.setBold(true);
    return font;
}

// Sets the object name from a Latin-1 C string and returns the same pointer with its own type, so
// a widget can be created, named and stored in one expression; the names match the MainFormUi
// field names.
template <class W>
W* named(W* object, const char* name) {
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

// A hint shown as a tooltip; `tooltip` false keeps it for the status bar only.
void setHint(QWidget* widget, const QString& hint, bool tooltip = true) {
    // The raw hint keeps its CR line breaks in kHintProperty; only the tooltip copy goes through
    // hintForDisplay.
    widget->setProperty(kHintProperty, hint);
    if (tooltip) widget->setToolTip(hintForDisplay(hint));
}

// Without autoFillBackground a plain QWidget or QFrame would not paint the palette colour behind
// its children, and the colour set here would never show.
void fillBackground(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// Callers in buildLeftPanel pass an empty QRect, and the real geometry is then given by
// AnchorPlacer::place.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
    auto* b = named(new QPushButton(caption, parent), name);
    b->setGeometry(geometry);
    return b;
}

// Check boxes and radio buttons get the height their caption needs, at least 17 pixels.
template <class B>
B* choice(QWidget* parent, const char* name, const QString& caption, const QString& hint,
          bool checked, QRect geometry) {
    auto* b = named(new B(caption, parent), name);
    b->setChecked(checked);
    if (!hint.isEmpty()) setHint(b, hint);
    // A row designed 17 high whose caption needs 20 pixels becomes 20 high; one needing 15 stays
    // 17.
    geometry.setHeight(std::max(geometry.height(), b->sizeHint().height()));
    b->setGeometry(geometry);
    return b;
}

// The buttons were sized for a narrower font than most desktops have: one whose caption does not
// fit is widened about its centre, so it stays centred the same way.
QRect widenedToCaption(const QPushButton* b, QRect geometry) {
    // The 10 extra pixels leave room for the button's frame. Example: QRect(38, 27, 91, 25) with a
    // caption needing 101 gives centreTwice 167 and x (167 - 101) / 2 = 33, so QRect(33, 27, 101,
    // 25) keeps the centre at 83.5.
    const int needed = b->fontMetrics().horizontalAdvance(b->text()) + 10;
    if (needed <= geometry.width()) return geometry;
    const int centreTwice = 2 * geometry.x() + geometry.width();
    return QRect((centreTwice - needed) / 2, geometry.y(), needed, geometry.height());
}

QLabel* label(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
    auto* l = named(new QLabel(caption, parent), name);
    l->setGeometry(geometry);
    return l;
}

TSpinEdit* spinEdit(QWidget* parent, const char* name, int min, int max, int step, int value,
                    QRect geometry) {
    // Arguments go to TSpinEdit in the order minimum, maximum, step, starting value.
    auto* s = named(new TSpinEdit(min, max, step, value, parent), name);
    s->setGeometry(geometry);
    return s;
}

QGroupBox* group(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
    auto* g = named(new QGroupBox(caption, parent), name);
    g->setGeometry(geometry);
    return g;
}

// Parent of a panel's controls: pnlLeft on the main page and Panel1 on the settings page.
QFrame* raisedPanel(QWidget* parent, const char* name) {
    auto* p = named(new QFrame(parent), name);
    p->setFrameStyle(QFrame::Panel | QFrame::Raised);
    p->setLineWidth(1);
    return p;
}

// A button linked to an action runs it and follows its enabled state.
void linkToAction(QPushButton* b, QAction* action) {
    // Clicking triggers the action, so its handlers run the same as from a menu or shortcut.
    QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::enabledChanged, b, &QWidget::setEnabled);
    // Copies the current state once, since enabledChanged reports only later changes.
    b->setEnabled(action->isEnabled());
}

// Each action is stored with its category name in kCategoryProperty and is also added to the
// window, so its shortcut works with Qt::WindowShortcut even when no menu holding it is open.
QAction* action(QMainWindow* window, const char* name, const char* category, const QString& caption,
                const QKeySequence& shortcut) {
    auto* a = named(new QAction(caption, window), name);
    a->setProperty(kCategoryProperty, QString::fromLatin1(category));
    a->setShortcut(shortcut);
    a->setShortcutContext(Qt::WindowShortcut);
    window->addAction(a);
    return a;
}

// A menu entry of its own (not linked to an action); a shortcut makes it a window shortcut.
QAction* entry(QMainWindow* window, QMenu* menu, const char* name, const QString& caption,
               const QKeySequence& shortcut = {}) {
    auto* a = named(new QAction(caption, window), name);
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
        window->addAction(a);
    }
    menu->addAction(a);
    return a;
}

// Names the separator action that QMenu::addSeparator creates, so it can be found by object name
// like the other entries.
QAction* separator(QMenu* menu, const char* name) {
    return named(menu->addSeparator(), name);
}

// The window shows only the texts the program writes into its status bar: status tips of menu
// entries and controls would otherwise overwrite (or clear) them.
class StatusTipBlocker : public QObject {
public:
    // Parented to the window, so it is destroyed with it and needs no field in MainFormUi.
    explicit StatusTipBlocker(QObject* window) : QObject(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // True consumes a StatusTip event that reached the window, which QMainWindow would
        // otherwise show in its status bar; every other event, and any event on another object,
        // passes on.
        return watched == parent() && event->type() == QEvent::StatusTip;
    }
};

// Smaller than designed, the pages' anchored controls would be cut off, so the window keeps
// its designed size as its minimum. Maximised or full screen it takes the size it is given:
// a screen may be smaller than the design, and a Wayland compositor ends a program whose
// maximised window is larger than the size it configured.
class DesignedMinimumSize : public QObject {
public:
    // Applies the minimum at once, so it holds before the first window-state change.
    DesignedMinimumSize(QWidget* window, QSize designed) : QObject(window), designed_(designed) {
        window->installEventFilter(this);
        apply(window);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::WindowStateChange)
            apply(static_cast<QWidget*>(watched));
        // Always false, so the window still handles its own WindowStateChange after the minimum is
        // updated.
        return false;
    }

private:
    void apply(QWidget* window) const {
        const bool given = window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
        // A minimum of 0 x 0 while maximised or full screen lets the window take the size it is
        // given; leaving that state restores the designed minimum.
        window->setMinimumSize(given ? QSize(0, 0) : designed_);
    }

    QSize designed_;
};

// Runs before buildMenus and buildLeftPanel, both of which use these four actions.
void buildActions(QMainWindow* window, MainFormUi& ui) {
    ui.actMonitor = action(window, "actMonitor", "Clipboard", QStringLiteral("Monitor"),
                           QKeySequence(Qt::Key_F9));
    // The hint lives on the action so btnMonitor can copy it in buildLeftPanel and it is written
    // once.
    ui.actMonitor->setProperty(
        kHintProperty, QStringLiteral("Monitor the clipboard and capture the text placed there"));
    ui.actStop =
        action(window, "actStop", "Clipboard", QStringLiteral("Stop"), QKeySequence(Qt::Key_F10));
    ui.actSaveAs = action(window, "actSaveAs", "File", QStringLiteral("Save as..."),
                          QKeySequence(Qt::Key_F12));
    ui.actSave = action(window, "actSave", "File", QStringLiteral("Save"),
                        QKeySequence(Qt::CTRL | Qt::Key_S));
}

void buildMenus(QMainWindow* window, MainFormUi& ui) {
    ui.MainMenu = named(window->menuBar(), "MainMenu");

    ui.mnuFile = named(ui.MainMenu->addMenu(QStringLiteral("File")), "mnuFile");
    // The menu items are the actions themselves: mnuSave, mnuSaveAs, mnuMonitor and mnuStop are
    // only further pointers to actSave, actSaveAs, actMonitor and actStop.
    ui.mnuFile->addAction(ui.mnuSave = ui.actSave);
    ui.mnuFile->addAction(ui.mnuSaveAs = ui.actSaveAs);
    // The File menu's Exit is its own entry, separate from mnuExit in the tray's popup menu.
    ui.mnuExit2 = entry(window, ui.mnuFile, "mnuExit2", QStringLiteral("E&xit"));

    ui.mnuOp = named(ui.MainMenu->addMenu(QStringLiteral("Clipboard")), "mnuOp");
    ui.mnuOp->addAction(ui.mnuMonitor = ui.actMonitor);
    ui.mnuOp->addAction(ui.mnuStop = ui.actStop);
    ui.mnuClrMemo = entry(window, ui.mnuOp, "mnuClrMemo", QStringLiteral("Clear pa&d"),
                          QKeySequence(Qt::CTRL | Qt::Key_D));
    ui.mnuClearClipboard =
        entry(window, ui.mnuOp, "mnuClearClipboard", QStringLiteral("Clear clipboard"),
              QKeySequence(Qt::CTRL | Qt::Key_K));

    ui.mnuHelp = named(ui.MainMenu->addMenu(QStringLiteral("Help")), "mnuHelp");
    ui.mnuManual =
        entry(window, ui.mnuHelp, "mnuManual", QStringLiteral("Manual"), QKeySequence(Qt::Key_F1));
    ui.mnuSupport = entry(window, ui.mnuHelp, "mnuSupport", QStringLiteral("Online support"));
    ui.N1 = separator(ui.mnuHelp, "N1");
    ui.mnuProgramPage =
        entry(window, ui.mnuHelp, "mnuProgramPage", QStringLiteral("Program web page"));
    ui.mnuCompanyPage =
        entry(window, ui.mnuHelp, "mnuCompanyPage", QStringLiteral("Company web page"));
    ui.mnuUpdates = entry(window, ui.mnuHelp, "mnuUpdates", QStringLiteral("Check for updates"));
    ui.N2 = separator(ui.mnuHelp, "N2");
    ui.mnuAbout = entry(window, ui.mnuHelp, "mnuAbout", QStringLiteral("About"));

    ui.PopupMenu = named(new QMenu(window), "PopupMenu");
    // mnuCopy and mnuClear are again actMonitor and actStop, so the popup shows their captions and
    // shares their enabled state.
    ui.PopupMenu->addAction(ui.mnuCopy = ui.actMonitor);
    ui.PopupMenu->addAction(ui.mnuClear = ui.actStop);
    ui.N3 = separator(ui.PopupMenu, "N3");
    ui.mnuExit = entry(window, ui.PopupMenu, "mnuExit", QStringLiteral("E&xit"));

    ui.imgList = named(new TImageList(window), "imgList");
    // Loads eight frames, numbered 0 to 7, from the resource paths; the tray starts on frame 0.
    for (int frame = 0; frame < kTrayFrames; ++frame)
        ui.imgList->add(QIcon(QStringLiteral(":/tray/frame%1.png").arg(frame)));
    ui.TrayIcon = named(new TTrayIcon(window), "TrayIcon");
    ui.TrayIcon->setIconList(ui.imgList);
    ui.TrayIcon->setCycleInterval(kTrayFrameMs);
    ui.TrayIcon->setIcon(ui.imgList->image(0));
    ui.TrayIcon->setIconIndex(0);
    ui.TrayIcon->setPopupMenu(ui.PopupMenu);
}

void buildLeftPanel(MainFormUi& ui) {
    // Parented to tabMain, so buildMainPage must create that page before calling here.
    QFrame* panel = ui.pnlLeft = raisedPanel(ui.tabMain, "pnlLeft");
    panel->resize(kLeftPanelDesignWidth, kPageDesignSize.height());
    fillBackground(panel, QPalette::Window, rgb(211, 213, 218));
    // The placer records anchors against the panel's design size of 166 x 669.
    auto* placer = new AnchorPlacer(panel, panel->size());

    // Inside the one-pixel bevel: the scanner on top with 3-pixel margins, the gradient below,
    // made first so that it lies behind everything else on the panel.
    ui.Gradient = named(new TGradient(panel), "Gradient");
    ui.Gradient->BeginUpdate();
    ui.Gradient->SetColorBegin(RGB(211, 213, 231));
    ui.Gradient->SetColorEnd(RGB(217, 233, 214));
    ui.Gradient->SetStyle(gsLinearV);
    ui.Gradient->EndUpdate();
    // Starts at y 24, below the scanner that ends at 21, and is 644 high so it ends at 668,
    // leaving the bottom bevel row; 164 wide leaves one bevel pixel on each side of 166.
    placer->place(ui.Gradient, QRect(1, 24, 164, kPageDesignSize.height() - 25), kAllSides);
    ui.Scanner = named(new TLedScanner(panel), "Scanner");
    ui.Scanner->SetAlign(alTop);
    ui.Scanner->SetBevelOuter(bvNone);
    ui.Scanner->SetColor(RGB(3, 109, 12));
    ui.Scanner->SetHowManyLeds(12);
    ui.Scanner->SetScanSpeed(80);
    ui.Scanner->SetScanColor(scGreen);
    // 158 pixels wide is the panel's 166 less 4 on each side.
    placer->place(ui.Scanner, QRect(4, 4, 158, 17), kTopSides);

    // Created with no geometry: each is widened to its caption before being placed.
    ui.btnMonitor = button(panel, "btnMonitor", QStringLiteral("Monitor clipboard"), {});
    ui.btnStop = button(panel, "btnStop", QStringLiteral("Stop monitoring"), {});
    ui.ButtonCLEAR = button(panel, "ButtonCLEAR", QStringLiteral("Clear pad"), {});
    ui.btnSaveAs = button(panel, "btnSaveAs", ui.actSaveAs->text(), {});
    ui.btnSort = button(panel, "btnSort", QStringLiteral("Sort lines"), {});
    // The two monitoring buttons are designed 91 wide, the three below 76; all keep their centre
    // when widened.
    placer->place(ui.btnMonitor, widenedToCaption(ui.btnMonitor, QRect(38, 27, 91, 25)), kTopOnly);
    placer->place(ui.btnStop, widenedToCaption(ui.btnStop, QRect(38, 53, 91, 25)), kTopOnly);
    placer->place(ui.ButtonCLEAR, widenedToCaption(ui.ButtonCLEAR, QRect(45, 86, 76, 25)),
                  kTopOnly);
    placer->place(ui.btnSaveAs, widenedToCaption(ui.btnSaveAs, QRect(45, 112, 76, 25)), kTopOnly);
    placer->place(ui.btnSort, widenedToCaption(ui.btnSort, QRect(45, 138, 76, 25)), kTopOnly);
    // Only three buttons follow actions; ButtonCLEAR and btnSort are connected to nothing here.
    linkToAction(ui.btnMonitor, ui.actMonitor);
    linkToAction(ui.btnStop, ui.actStop);
    linkToAction(ui.btnSaveAs, ui.actSaveAs);
    setHint(ui.btnMonitor, ui.actMonitor->property(kHintProperty).toString());
    setHint(ui.btnStop, QStringLiteral("Stop monitoring the clipboard"));
    setHint(ui.ButtonCLEAR, QStringLiteral("Clear all visible text in pad   (Control+M)"));
    setHint(ui.btnSaveAs, QStringLiteral("Save the collected text to disk"));

    ui.grpSeparator = group(panel, "grpSeparator", QStringLiteral("Separator:"), {});
    placer->place(ui.grpSeparator, QRect(11, 178, 145, 83), kTopSides);
    fillBackground(ui.grpSeparator, QPalette::Window, rgb(188, 203, 216));
    setHint(ui.grpSeparator, QStringLiteral("Separate two captured strings using this separator"));

    // The separator memo sits on the group's bottom edge, inside its two-pixel border.
    ui.mmoSeparator = named(new ExactTextEdit(ui.grpSeparator), "mmoSeparator");
    // A second placer uses the group's own design size, 145 x 83, since the memo belongs to the
    // group.
    auto* separatorPlacer = new AnchorPlacer(ui.grpSeparator, QSize(145, 83));
    // The rect 2, 21, 141, 60 ends at 81 and spans to 143, two pixels inside 83 and 145; anchored
    // left, right and bottom, it keeps its height and its distance from the group's bottom edge.
    separatorPlacer->place(ui.mmoSeparator, QRect(2, 21, 141, 60),
                           Anchor::Left | Anchor::Right | Anchor::Bottom);
    ui.mmoSeparator->setFrameShape(QFrame::NoFrame);
    ui.mmoSeparator->setLineWrapMode(QPlainTextEdit::NoWrap);
    ui.mmoSeparator->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui.mmoSeparator->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both are filled because QPlainTextEdit paints its text area through its viewport.
    fillBackground(ui.mmoSeparator->viewport(), QPalette::Base, rgb(210, 210, 193));
    fillBackground(ui.mmoSeparator, QPalette::Base, rgb(210, 210, 193));
    // Two lines, each ending with its line break, as a memo holds the lines it was given.
    ui.mmoSeparator->SetText(QStringLiteral("\r\n") + QString(36, QLatin1Char('-')) +
                             QStringLiteral("\r\n"));
    setHint(ui.mmoSeparator, QStringLiteral("Separate the captured text using this separator"));

    ui.grpAuto =
        named(new ClickableGroupBox(QStringLiteral("Save to category:"), panel), "grpAuto");
    // Ends at 660, 9 pixels above the 669-pixel panel bottom, and follows all four sides.
    placer->place(ui.grpAuto, QRect(11, 267, 145, 393), kAllSides);
    fillBackground(ui.grpAuto, QPalette::Window, rgb(190, 214, 200));
    // The pointing cursor marks the whole group box as clickable.
    ui.grpAuto->setCursor(Qt::PointingHandCursor);
    // The hint's breaks are bare CRs; setHint leaves them in the property and the tooltip shows
    // them as newlines.
    setHint(ui.grpAuto,
            QStringLiteral("Every time the program captures text from clipboard it will\r"
                           "automatically save it to the selected category.\r\r"
                           "Press a button to select a category.\r"
                           "Visit the 'Settings' tab if you want to create more categories."));
}

// Order matters: tabMain first, then the left panel on it, then the pad, and last the splitter,
// which is given both pnlLeft and grpPad.
void buildMainPage(MainFormUi& ui) {
    ui.tabMain = named(new QWidget, "tabMain");
    ui.PageControl->addTab(ui.tabMain, QStringLiteral("Main"));
    buildLeftPanel(ui);

    // No geometry is set for grpPad here; its memo fills it through a layout rather than a placer.
    ui.grpPad = named(new QGroupBox(QStringLiteral("PAD:"), ui.tabMain), "grpPad");
    ui.grpPad->setFont(boldFont(9));
    ui.mmoClipboard = named(new TZazevMemo(ui.grpPad), "mmoClipboard");
    ui.mmoClipboard->setFont(windowFont());
    ui.mmoClipboard->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ui.mmoClipboard->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // False keeps this hint out of tooltips, for the status bar only.
    setHint(ui.mmoClipboard, QStringLiteral("PAD\r\n(captured text)"), false);
    auto* padLayout = new QVBoxLayout(ui.grpPad);
    padLayout->setContentsMargins(3, 3, 3, 3);
    padLayout->addWidget(ui.mmoClipboard);

    ui.SplitterLeft =
        named(new PanelSplitter(ui.tabMain, ui.pnlLeft, ui.grpPad, kSplitterWidth), "SplitterLeft");
}

// Panel1 must exist first, which buildSettingsPage ensures.
void buildClipboardGroup(MainFormUi& ui) {
    QGroupBox* g = ui.grpClpbrd =
        group(ui.Panel1, "grpClpbrd", QStringLiteral("Clipboard"), QRect(10, 10, 267, 229));
    // Rows are 29 pixels apart: row(6), the backup box, starts at y 196 and ends at 213, inside
    // the group's 229-pixel height.
    auto row = [](int i) { return QRect(12, 22 + 29 * i, 248, 17); };
    ui.chkClearClpbrd = choice<QCheckBox>(
        g, "chkClearClpbrd", QStringLiteral("Clear clipboard after copy"),
        QStringLiteral("If checked, copy clipboard content to Pad and clear the clipboard.\r"
                       "If unchecked, copy clipboard content to Pad and leave the text there so "
                       "other applications can access it also."),
        false, row(0));
    ui.chkClearOnStart = choice<QCheckBox>(
        g, "chkClearOnStart", QStringLiteral("Clear clipboard before start"),
        QStringLiteral("Clear the clipboard when you press the MONITOR button.\r\r"
                       "If any text already existed in clipboard, it will not be copied to Pad."),
        false, row(1));
    ui.chkAutoMonitor = choice<QCheckBox>(
        g, "chkAutoMonitor", QStringLiteral("Auto monitor clipboard"),
        QStringLiteral("Automatically starts to monitor the clipboard when the program starts."),
        false, row(2));
    ui.chkMonitorWarn = choice<QCheckBox>(
        g, "chkMonitorWarn", QStringLiteral("Beep when clipboard is not monitored"),
        QStringLiteral("Makes a beep every time you use the clipboard (perform a COPY operation) "
                       "but\rits content is not captured by Zazirev (because it is disabled)."),
        true, row(3));
    ui.chkSounds =
        choice<QCheckBox>(g, "chkSounds", QStringLiteral("Make bip when new text is added to Pad"),
                          QStringLiteral("Make a sound on 'COPY' event"), false, row(4));
    ui.chkTrim = choice<QCheckBox>(
        g, "chkTrim", QStringLiteral("Trim spaces"),
        QStringLiteral("Trim empty spaces at the ends of the collected text."), false, row(5));
    ui.chkBackup = choice<QCheckBox>(
        g, "chkBackup", QStringLiteral("Make full backup"),
        QStringLiteral(
            "If checked, all data from Pad will be constantly written to a temporary file.\r"
            "If you accidentally delete some text, you can recover it from here.\n\r\n\r"
            "It is highly recommended to keep this ON, though the size if the temporary file\r"
            "may get over 1MB. In this case just delete it and the program will rebuild the "
            "file."),
        false, row(6));
}

void buildDuplicateGroup(MainFormUi& ui) {
    QGroupBox* g = ui.grpDuplicate =
        group(ui.Panel1, "grpDuplicate", QStringLiteral("Clipboard - duplicate text"),
              QRect(10, 247, 267, 178));
    // Unlike the clipboard group, these rows are placed by hand, not through a row lambda.
    ui.chkWeakDupe = choice<QCheckBox>(
        g, "chkWeakDupe", QStringLiteral("Search duplicate text everywhere"),
        QStringLiteral("If checked, the program will look for\r\n"
                       "duplicate items everywhere in the whole captured text.\r\n\r\n"
                       "If unchecked, it will declare a new piece of text as duplicate\r\n"
                       "only if it is identical with one of the captured lines.\r\n\r\n"
                       "Default: unchecked."),
        false, QRect(12, 28, 248, 17));
    ui.lblDuplicate =
        label(g, "lblDuplicate", QStringLiteral("If a text is placed twice in clipboard:"),
              QRect(12, 74, 248, 15));
    // The two answers are indented to x 28 under lblDuplicate, and both start checked.
    ui.chkNoDuplicate = choice<QCheckBox>(
        g, "chkNoDuplicate", QStringLiteral("Ignore it (don't add it again)"),
        QStringLiteral("Don't copy a text from clipboard if it exists already in Pad."), true,
        QRect(28, 98, 232, 17));
    ui.chkDuplicateBip =
        choice<QCheckBox>(g, "chkDuplicateBip", QStringLiteral("Make an beep"),
                          QStringLiteral("Make an error beep if duplicate text was found. "), true,
                          QRect(28, 128, 232, 17));
}

void buildSystemGroup(MainFormUi& ui) {
    QGroupBox* g = ui.grpSystem =
        group(ui.Panel1, "grpSystem", QStringLiteral("System"), QRect(306, 10, 273, 127));
    // A WordWrapButton with fixed geometry, set directly rather than through button() or choice().
    ui.btnDesktopShortcut = named(new WordWrapButton(QStringLiteral("Create desktop shortcut"), g),
                                  "btnDesktopShortcut");
    ui.btnDesktopShortcut->setGeometry(16, 28, 105, 41);
    setHint(ui.btnDesktopShortcut, QStringLiteral("Create a shortcut to this program on desktop"));
    ui.chkAutoStartUp =
        choice<QCheckBox>(g, "chkAutoStartUp", QStringLiteral("Start with Windows"),
                          QStringLiteral("the program will start at Windows' start-up"), false,
                          QRect(16, 88, 240, 17));
}

void buildInterfaceGroup(MainFormUi& ui) {
    QGroupBox* g = ui.grpInterface =
        group(ui.Panel1, "grpInterface", QStringLiteral("Interface"), QRect(306, 145, 273, 148));
    ui.chkTrayIcon = choice<QCheckBox>(g, "chkTrayIcon", QStringLiteral("Minimize to tray"),
                                       QStringLiteral("Minimize to systray instead of taskbar"),
                                       false, QRect(16, 32, 240, 17));
    ui.Label1 = label(g, "Label1", QStringLiteral("Opacity"), QRect(16, 82, 50, 15));
    setHint(ui.Label1, QStringLiteral("Window's opacity/transparency"));
    // Range 30 to 255 in steps of 3, starting at 199.
    ui.spnOpacity = spinEdit(g, "spnOpacity", 30, 255, 3, 199, QRect(72, 78, 60, 22));
}

void buildHelpGroup(MainFormUi& ui, QWidget* window) {
    QGroupBox* g = ui.GroupHelp =
        group(ui.Panel1, "GroupHelp", QStringLiteral("Help"), QRect(306, 301, 271, 140));
    // Rows here are 22 pixels apart: row(2) starts at y 66.
    auto row = [](int i) { return QRect(12, 22 + 22 * i, 250, 17); };
    ui.radHintsOff = choice<QRadioButton>(
        g, "radHintsOff", QStringLiteral("Turn off the embedded help system"),
        QStringLiteral("Don't use the embeded help system. No pop-up will appear and no info will "
                       "be displayed in status bar."),
        false, row(0));
    // All three radio buttons are created unchecked.
    ui.radHintsTooltips = choice<QRadioButton>(
        g, "radHintsTooltips", QStringLiteral("Show help as tool-tips"),
        QStringLiteral("Show a hint when you hold the mouse cursor over an item (button, "
                       "checkbox, etc)"),
        false, row(1));
    ui.radHintsStatBar = choice<QRadioButton>(
        g, "radHintsStatBar", QStringLiteral("Show help in status bar also"),
        QStringLiteral("Show information about an item in status bar."), false, row(2));
    // The button group is a plain QObject owned by the window; making it exclusive lets only one
    // hint mode be checked at a time.
    ui.hintModeGroup = named(new QButtonGroup(window), "hintModeGroup");
    ui.hintModeGroup->setExclusive(true);
    for (QRadioButton* r : {ui.radHintsOff, ui.radHintsTooltips, ui.radHintsStatBar})
        ui.hintModeGroup->addButton(r);

    // The spin edit sits in the run of spaces inside the label's caption.
    const QString before = QStringLiteral("Hide hint after ");
    // Twenty spaces leave room for the spin edit inside the caption.
    const QString gap(20, QLatin1Char(' '));
    ui.lblHintHide = label(g, "lblHintHide", before + gap + QStringLiteral("milliseconds."),
                           QRect(12, 106, 252, 15));
    setHint(ui.lblHintHide,
            QStringLiteral("The hints will automatically disappear after this interval.\r\n\r\n"
                           "If you don''t have time to read the hints,\r\n"
                           "please increase this value with few seconds."));
    const QFontMetrics metrics(ui.lblHintHide->font());
    // The spin edit starts where the caption's text after "Hide hint after " would begin, plus the
    // label's x of 12.
    const int spinLeft = 12 + metrics.horizontalAdvance(before);
    // One space narrower than the gap, so a space stays between the spin edit and "milliseconds.".
    // If a space were 3 pixels wide, the gap would be 60 and the spin edit 57.
    const int spinWidth =
        metrics.horizontalAdvance(gap) - metrics.horizontalAdvance(QLatin1Char(' '));
    ui.spnHideHint =
        spinEdit(g, "spnHideHint", 800, 20000, 100, 4000, QRect(spinLeft, 102, spinWidth, 22));
}

void buildSettingsPage(MainFormUi& ui, QWidget* window) {
    // Panel1 is made here before the group builders run, since all five groups are its children.
    ui.tabSettings = named(new QWidget, "tabSettings");
    ui.PageControl->addTab(ui.tabSettings, QStringLiteral("Settings"));
    ui.Panel1 = raisedPanel(ui.tabSettings, "Panel1");
    const QSize panelSize(589, 465);
    auto* placer = new AnchorPlacer(ui.tabSettings, kPageDesignSize);
    // Centred on the page: x (634 - 589) / 2 = 22 and y (669 - 465) / 2 = 102, with no anchors.
    placer->place(ui.Panel1,
                  QRect(QPoint((kPageDesignSize.width() - panelSize.width()) / 2,
                               (kPageDesignSize.height() - panelSize.height()) / 2),
                        panelSize),
                  {});
    buildClipboardGroup(ui);
    buildDuplicateGroup(ui);
    buildSystemGroup(ui);
    buildInterfaceGroup(ui);
    buildHelpGroup(ui, window);
}

void buildCategoriesPage(MainFormUi& ui) {
    ui.tabCategories = named(new QWidget, "tabCategories");
    ui.PageControl->addTab(ui.tabCategories, QStringLiteral("Categories"));
    auto* pagePlacer = new AnchorPlacer(ui.tabCategories, kPageDesignSize);

    const QSize groupSize(361, kPageDesignSize.height());
    ui.grpAutoList =
        named(new QGroupBox(QStringLiteral("Define auto-save files/buttons:"), ui.tabCategories),
              "grpAutoList");
    ui.grpAutoList->setFont(boldFont(8));
    // Anchored left, top and bottom: the group's height follows the page while its width stays
    // 361.
    pagePlacer->place(ui.grpAutoList, QRect(QPoint(0, 0), groupSize),
                      Anchor::Left | Anchor::Top | Anchor::Bottom);
    auto* placer = new AnchorPlacer(ui.grpAutoList, groupSize);

    // Two lines joined by a CR, shown as two lines.
    ui.Label3 = named(
        new QLabel(hintForDisplay(QStringLiteral("To create/delete a category, enter/delete its "
                                                 "name in the box bellow.\r"
                                                 "The following characters are not accepted: "
                                                 "* ? % \\ / \"")),
                   ui.grpAutoList),
        "Label3");
    QFont arial(QStringLiteral("Arial"));
    // The family list gives fallbacks tried in order; the style hint asks for a generic sans serif
    // if none is installed.
    arial.setFamilies(
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
    arial.setStyleHint(QFont::SansSerif);
    arial.setPointSize(8);
    arial.setBold(false);
    ui.Label3->setFont(arial);
    ui.Label3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ui.Label3->setWordWrap(true);
    placer->place(ui.Label3, QRect(8, 20, 345, 40), kTopSides);

    ui.mmoCategories = named(new CategoryListEdit(ui.grpAutoList), "mmoCategories");
    ui.mmoCategories->setFont(windowFont());
    ui.mmoCategories->setLineWrapMode(QPlainTextEdit::NoWrap);
    ui.mmoCategories->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Default categories, one per line, each ending with CR LF.
    ui.mmoCategories->SetText(
        QStringLiteral("My clipboard\r\nCategory 2\r\nCategory 3\r\nCategory 4\r\n"
                       "-you can add more here-\r\n"));
    setHint(ui.mmoCategories, QStringLiteral("Enter your categories here - one per row"));
    // 669 - 64 - 44 = 561 high, so the memo ends at 625 and leaves 44 pixels for the Apply button.
    placer->place(ui.mmoCategories, QRect(8, 64, 345, groupSize.height() - 64 - 44), kAllSides);

    ui.btnApply = named(new QPushButton(QStringLiteral("Apply"), ui.grpAutoList), "btnApply");
    ui.btnApply->setFont(boldFont(8));
    // Apply starts disabled.
    ui.btnApply->setEnabled(false);
    // Centred: x (361 - 75) / 2 = 143 and y 669 - 36 = 633, anchored to the bottom only.
    placer->place(ui.btnApply, QRect((groupSize.width() - 75) / 2, groupSize.height() - 36, 75, 25),
                  Anchor::Bottom);

    // Given an empty hint so choice adds no tooltip; its hint is set just below with the tooltip
    // off. The x of 634 - 8 - 240 = 386 puts it 8 pixels from the page's right edge.
    ui.chkWarn = choice<QCheckBox>(
        ui.tabCategories, "chkWarn", QStringLiteral("Warn if text is about to be replaced"),
        QString(), false, QRect(kPageDesignSize.width() - 8 - 240, 8, 240, 17));
    setHint(ui.chkWarn,
            QStringLiteral("Show a warning message when you push an 'Auto save' button\r\n"
                           "and the text in Pad is about to be replaced.\r\n\r\n"
                           "Is better to leave this checked util you learn how to use the "
                           "program."),
            false);
    // Placed again with the geometry choice gave it, height included, so it stays at the top right
    // as the page resizes.
    pagePlacer->place(ui.chkWarn, ui.chkWarn->geometry(), Anchor::Top | Anchor::Right);
}

// Made once and kept in ui.SaveDialog, so it is reused for each save.
QFileDialog* buildSaveDialog(QWidget* window) {
    auto* dialog = named(new QFileDialog(window), "SaveDialog");
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // Added to a chosen name that has no suffix of its own.
    dialog->setDefaultSuffix(QStringLiteral("txt"));
    // "All" lists every file: the pattern "*.*" would hide names without a dot here.
    dialog->setNameFilters({QStringLiteral("TXT (*.txt)"), QStringLiteral("All (*)")});
    // Shows only the filter names, TXT and All, without their patterns.
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->selectFile(QStringLiteral("ClipBoard.txt"));
    return dialog;
}

}  // namespace

// CR LF pairs are replaced first so each pair becomes one newline rather than two; lone CRs
// follow. Example: "\n\r\n\r" becomes "\n\n" after the first pass and "\n\n\n" after the second.
QString hintForDisplay(const QString& hint) {
    QString text = hint;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString statusBarStartText() {
    // The status bar opens with the company help page's URL from HelpPageUrl.
    return HelpPageUrl(HelpPage::CompanyPage);
}

int MainFormUi::leftPanelWidth() const {
    // Valid only after buildMainPage, which creates SplitterLeft; the width is read from and
    // written to the splitter.
    return SplitterLeft->panelWidth();
}

void MainFormUi::setLeftPanelWidth(int width) {
    SplitterLeft->setPanelWidth(width);
}

// Steps run in dependency order: actions, menus, then pages, then the status bar, dialog and
// default button, and last the size and position, which need the menu bar and every control in
// place.
void setupMainFormUi(QMainWindow* window, MainFormUi& ui) {
    window->setWindowTitle(QStringLiteral("  Zazirev - a clipboard monitor utility"));
    window->setFont(windowFont());

    buildActions(window, ui);
    buildMenus(window, ui);

    ui.PageControl = named(new QTabWidget(window), "PageControl");
    window->setCentralWidget(ui.PageControl);
    buildMainPage(ui);
    buildSettingsPage(ui, window);
    buildCategoriesPage(ui);

    // QMainWindow::statusBar creates the bar if there is none; its height is then fixed at 17.
    ui.StatBar = named(window->statusBar(), "StatBar");
    ui.StatBar->setFixedHeight(kStatusBarHeight);
    ui.StatBar->showMessage(statusBarStartText());
    new StatusTipBlocker(window);

    ui.SaveDialog = buildSaveDialog(window);
    // Given btnMonitor, so it runs only after buildMainPage has created that button.
    ui.defaultButton = new DefaultButton(window, ui.btnMonitor);

    // The client area excludes the menu bar, as on the desktop the window was designed for.
    window->resize(kClientSize.width(), kClientSize.height() + ui.MainMenu->sizeHint().height());
    // Takes the size just set, menu bar included, as the minimum outside maximised or full-screen
    // state.
    new DesignedMinimumSize(window, window->size());
    // The designed place, moved just far enough to lie whole on a screen too small for it.
    window->move(PlaceOnScreens(QRect(kWindowPosition, window->size()), AvailableScreenAreas(),
                                window->minimumSize())
                     .topLeft());
}

}  // namespace zazirev
