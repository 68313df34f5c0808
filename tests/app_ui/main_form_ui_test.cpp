// The main window's controls, actions, menus and pure-UI behaviours, on the offscreen platform.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <optional>
#include <vector>

#include "app/main_form_ui.h"
#include "app/panel_splitter.h"
#include "app/ui_widgets.h"
#include "pad/exact_text_edit.h"
#include "pad/zazev_memo.h"
#include "tests/support/case_name.h"

namespace zazirev {
namespace {

using zazirev::test::PrintTo;

// Fixture that builds a fresh main window for each test through setupMainFormUi. The window is
// shown and made active, because Qt fires window-context shortcuts only while their window is
// active. The tests reach most controls through ui and find the rest by object name under window.
class MainFormUiTest : public ::testing::Test {
protected:
    // The form must exist before show(). Activation and the flush of pending events must finish
    // before any test sets focus or sends keys; otherwise focus and shortcut checks would run
    // against an inactive window.
    void SetUp() override {
        setupMainFormUi(&window, ui);
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
    }

    // Searches the whole widget tree under the window by objectName and returns nullptr when no
    // child has that name. The control table relies on that null so that a missing control fails
    // under its own name.
    QWidget* control(const char* name) const {
        return window.findChild<QWidget*>(QString::fromLatin1(name));
    }

    // A key press delivered the way the platform delivers it: to the focused control, with the
    // window's shortcuts tried first.
    void press(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // Both events go through sendEvent, which is synchronous. A QSignalSpy can therefore be
        // read right after press() returns, with no event loop run in between.
        QKeyEvent event(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(target, &event);
        QKeyEvent release(QEvent::KeyRelease, key, mods);
        QApplication::sendEvent(target, &release);
    }

    // Press and move report the left button as held, so a move counts as a drag move. A release
    // reports no buttons still down. The global position comes from mapToGlobal, so code that
    // reads either position sees the same point.
    void mouse(QWidget* target, QEvent::Type type, QPoint pos) {
        const Qt::MouseButtons buttons =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, pos, target->mapToGlobal(pos), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    // Declared before ui, so the window is built first and destroyed last. The controls ui refers
    // to live in the window's tree, where control() finds them.
    QMainWindow window;
    MainFormUi ui;
};

// Returns the visible text by widget type: a button's text, a label's text or a group box's title.
// Check boxes and radio buttons count as buttons here. Frames, memos and plain widgets give an
// empty string, which is what the table expects for them.
QString captionOf(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
    return QString();
}

// One expected control, with fields taken in order: name, kind, caption, hint, tooltip, checked,
// enabled. kind is tested with inherits(), so a subclass of the named class also passes. checked
// and enabled are compared only when the row sets them.
struct ControlCase {
    const char* name;
    const char* kind;
    QString caption;
    QString hint;                                // exactly as written; empty: none
    bool tooltip = true;                         // the hint is also the tooltip
    std::optional<bool> checked = std::nullopt;  // check boxes and radio buttons
    std::optional<bool> enabled = std::nullopt;
};

TEST_F(MainFormUiTest, ControlsHaveTheirKindCaptionHintAndInitialState) {
    // Builds the label caption from a count, so the exact run of twenty spaces between the words
    // is checked rather than retyped.
    const QString hideHintCaption =
        QStringLiteral("Hide hint after ") + QString(20, QLatin1Char(' ')) + "milliseconds.";
    // Hints are compared byte for byte, including lone CR, CR LF and LF CR breaks. Only
    // mmoClipboard and chkWarn pass tooltip false, so they carry a hint but no tooltip. enabled is
    // set only for btnMonitor, btnStop, btnSaveAs and btnApply, and btnApply must start disabled.
    const std::vector<ControlCase> cases = {
        {"btnMonitor",
         "QPushButton",
         "Monitor clipboard",
         "Monitor the clipboard and capture the text placed there",
         true,
         {},
         true},
        {"btnStop",
         "QPushButton",
         "Stop monitoring",
         "Stop monitoring the clipboard",
         true,
         {},
         true},
        {"ButtonCLEAR", "QPushButton", "Clear pad", "Clear all visible text in pad   (Control+M)"},
        {"btnSaveAs",
         "QPushButton",
         "Save as...",
         "Save the collected text to disk",
         true,
         {},
         true},
        {"btnSort", "QPushButton", "Sort lines", ""},
        {"grpSeparator", "QGroupBox",
         "Separator:", "Separate two captured strings using this separator"},
        {"mmoSeparator", "zazirev::ExactTextEdit", "",
         "Separate the captured text using this separator"},
        {"grpAuto", "zazirev::ClickableGroupBox", "Save to category:",
         "Every time the program captures text from clipboard it will\rautomatically save it to "
         "the selected category.\r\rPress a button to select a category.\rVisit the 'Settings' "
         "tab if you want to create more categories."},
        {"grpPad", "QGroupBox", "PAD:", ""},
        {"mmoClipboard", "zazirev::TZazevMemo", "", "PAD\r\n(captured text)", false},
        {"pnlLeft", "QFrame", "", ""},
        {"Scanner", "QWidget", "", ""},
        {"Gradient", "QWidget", "", ""},
        {"SplitterLeft", "zazirev::PanelSplitter", "", ""},
        {"Panel1", "QFrame", "", ""},
        {"grpClpbrd", "QGroupBox", "Clipboard", ""},
        {"chkClearClpbrd", "QCheckBox", "Clear clipboard after copy",
         "If checked, copy clipboard content to Pad and clear the clipboard.\rIf unchecked, copy "
         "clipboard content to Pad and leave the text there so other applications can access it "
         "also.",
         true, false},
        {"chkClearOnStart", "QCheckBox", "Clear clipboard before start",
         "Clear the clipboard when you press the MONITOR button.\r\rIf any text already existed "
         "in clipboard, it will not be copied to Pad.",
         true, false},
        {"chkAutoMonitor", "QCheckBox", "Auto monitor clipboard",
         "Automatically starts to monitor the clipboard when the program starts.", true, false},
        {"chkMonitorWarn", "QCheckBox", "Beep when clipboard is not monitored",
         "Makes a beep every time you use the clipboard (perform a COPY operation) but\rits "
         "content is not captured by Zazirev (because it is disabled).",
         true, true},
        {"chkSounds", "QCheckBox", "Make bip when new text is added to Pad",
         "Make a sound on 'COPY' event", true, false},
        {"chkTrim", "QCheckBox", "Trim spaces",
         "Trim empty spaces at the ends of the collected text.", true, false},
        {"chkBackup", "QCheckBox", "Make full backup",
         "If checked, all data from Pad will be constantly written to a temporary file.\rIf you "
         "accidentally delete some text, you can recover it from here.\n\r\n\rIt is highly "
         "recommended to keep this ON, though the size if the temporary file\rmay get over 1MB. "
         "In this case just delete it and the program will rebuild the file.",
         true, false},
        {"grpDuplicate", "QGroupBox", "Clipboard - duplicate text", ""},
        {"chkWeakDupe", "QCheckBox", "Search duplicate text everywhere",
         "If checked, the program will look for\r\nduplicate items everywhere in the whole "
         "captured text.\r\n\r\nIf unchecked, it will declare a new piece of text as "
         "duplicate\r\nonly if it is identical with one of the captured lines.\r\n\r\nDefault: "
         "unchecked.",
         true, false},
        {"lblDuplicate", "QLabel", "If a text is placed twice in clipboard:", ""},
        {"chkNoDuplicate", "QCheckBox", "Ignore it (don't add it again)",
         "Don't copy a text from clipboard if it exists already in Pad.", true, true},
        {"chkDuplicateBip", "QCheckBox", "Make an beep",
         "Make an error beep if duplicate text was found. ", true, true},
        {"grpSystem", "QGroupBox", "System", ""},
        {"btnDesktopShortcut", "zazirev::WordWrapButton", "Create desktop shortcut",
         "Create a shortcut to this program on desktop"},
        {"chkAutoStartUp", "QCheckBox", "Start with Windows",
         "the program will start at Windows' start-up", true, false},
        {"grpInterface", "QGroupBox", "Interface", ""},
        {"chkTrayIcon", "QCheckBox", "Minimize to tray", "Minimize to systray instead of taskbar",
         true, false},
        {"Label1", "QLabel", "Opacity", "Window's opacity/transparency"},
        {"GroupHelp", "QGroupBox", "Help", ""},
        {"radHintsOff", "QRadioButton", "Turn off the embedded help system",
         "Don't use the embeded help system. No pop-up will appear and no info will be "
         "displayed in status bar.",
         true, false},
        {"radHintsTooltips", "QRadioButton", "Show help as tool-tips",
         "Show a hint when you hold the mouse cursor over an item (button, checkbox, etc)", true,
         false},
        {"radHintsStatBar", "QRadioButton", "Show help in status bar also",
         "Show information about an item in status bar.", true, false},
        {"lblHintHide", "QLabel", hideHintCaption,
         "The hints will automatically disappear after this interval.\r\n\r\nIf you don''t have "
         "time to read the hints,\r\nplease increase this value with few seconds."},
        {"grpAutoList", "QGroupBox", "Define auto-save files/buttons:", ""},
        {"Label3", "QLabel",
         "To create/delete a category, enter/delete its name in the box bellow.\nThe following "
         "characters are not accepted: * ? % \\ / \"",
         ""},
        {"mmoCategories", "zazirev::ExactTextEdit", "", "Enter your categories here - one per row"},
        {"btnApply", "QPushButton", "Apply", "", true, {}, false},
        {"chkWarn", "QCheckBox", "Warn if text is about to be replaced",
         "Show a warning message when you push an 'Auto save' button\r\nand the text in Pad is "
         "about to be replaced.\r\n\r\nIs better to leave this checked util you learn how to "
         "use the program.",
         false, false},
    };

    // SCOPED_TRACE tags every failure with the control name. The ASSERT ends the whole test at the
    // first missing control, so later rows are not checked in that run.
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* w = control(c.name);
        ASSERT_NE(w, nullptr);
        // Prints the actual class name on failure, which is easier to read than a bare false.
        EXPECT_TRUE(w->inherits(c.kind)) << w->metaObject()->className();
        EXPECT_EQ(captionOf(w), c.caption);
        EXPECT_EQ(w->property(kHintProperty).toString(), c.hint);
        // The tooltip is the hint passed through hintForDisplay, not the raw hint. Rows with
        // tooltip false must have an empty tooltip even though their hint is set.
        EXPECT_EQ(w->toolTip(), c.tooltip ? hintForDisplay(c.hint) : QString());
        // Checked for every row, on top of the equality above: no tooltip may keep a carriage
        // return.
        EXPECT_FALSE(w->toolTip().contains(QLatin1Char('\r')));
        // checked is set only on check boxes and radio buttons, so the qobject_cast below never
        // yields null for these rows.
        if (c.checked) {
            EXPECT_EQ(qobject_cast<QAbstractButton*>(w)->isChecked(), *c.checked);
        }
        if (c.enabled) {
            EXPECT_EQ(w->isEnabled(), *c.enabled);
        }
    }
}

TEST_F(MainFormUiTest, SpinEditsPagesMemosAndWindowStartAsDesigned) {
    struct Spin {
        TSpinEdit* spin;
        int min, max, step, value;
    };
    // Each row holds min, max, step and start value. For example, opacity runs from 30 to 255 in
    // steps of 3 and starts at 199; the hint delay runs from 800 to 20000 in steps of 100 and
    // starts at 4000.
    for (const Spin& s :
         {Spin{ui.spnOpacity, 30, 255, 3, 199}, Spin{ui.spnHideHint, 800, 20000, 100, 4000}}) {
        SCOPED_TRACE(s.spin->objectName().toStdString());
        EXPECT_EQ(s.spin->minValue(), s.min);
        EXPECT_EQ(s.spin->maxValue(), s.max);
        EXPECT_EQ(s.spin->increment(), s.step);
        EXPECT_EQ(s.spin->value(), s.value);
    }

    // ASSERT first, so tabText(1) and tabText(2) are never asked of a page that does not exist.
    ASSERT_EQ(ui.PageControl->count(), 3);
    EXPECT_EQ(ui.PageControl->widget(0), ui.tabMain);
    EXPECT_EQ(ui.PageControl->tabText(0), "Main");
    EXPECT_EQ(ui.PageControl->tabText(1), "Settings");
    EXPECT_EQ(ui.PageControl->tabText(2), "Categories");

    // The separator text is CR LF, 36 dashes, then CR LF: 2 + 36 + 2 = 40 characters. Text() hands
    // back the line breaks as CR LF.
    EXPECT_EQ(ui.mmoSeparator->Text(), "\r\n" + QString(36, QLatin1Char('-')) + "\r\n");
    EXPECT_EQ(
        ui.mmoCategories->Text(),
        "My clipboard\r\nCategory 2\r\nCategory 3\r\nCategory 4\r\n-you can add more here-\r\n");
    EXPECT_TRUE(ui.mmoClipboard->Text().isEmpty());
    // Passes either when the category group has no children at all or when none of its children is
    // a button. No category buttons exist before categories are applied.
    EXPECT_TRUE(ui.grpAuto->children().isEmpty() ||
                ui.grpAuto->findChildren<QAbstractButton*>().isEmpty());

    // The title keeps its two leading spaces.
    EXPECT_EQ(window.windowTitle(), "  Zazirev - a clipboard monitor utility");
    EXPECT_EQ(window.width(), 642);
    // The designed height of 714 leaves out the menu bar, so the menu bar's height is subtracted
    // from the window height. The minimum-size test adds it back the same way.
    EXPECT_EQ(window.height() - ui.MainMenu->height(), 714);
    EXPECT_EQ(ui.StatBar->height(), 17);
    EXPECT_EQ(ui.StatBar->currentMessage(), statusBarStartText());
    EXPECT_EQ(ui.pnlLeft->width(), 166);
    // With the panel open, leftPanelWidth() reports the same 166 as the frame's actual width.
    EXPECT_EQ(ui.leftPanelWidth(), 166);
    // The bar is 2 px wide. The drag rule and the pad's left edge (panel width + 2) both depend on
    // this width.
    EXPECT_EQ(ui.SplitterLeft->width(), 2);
    EXPECT_EQ(ui.Panel1->size(), QSize(589, 465));
    EXPECT_EQ(ui.grpAutoList->width(), 361);
    EXPECT_EQ(ui.grpClpbrd->size(), QSize(267, 229));
    EXPECT_EQ(ui.GroupHelp->size(), QSize(271, 140));
    EXPECT_EQ(ui.grpAuto->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(ui.grpPad->font().bold());
    EXPECT_FALSE(ui.mmoClipboard->font().bold());
    EXPECT_FALSE(ui.Label3->font().bold());
    EXPECT_TRUE(ui.btnApply->font().bold());
}

// In QMainWindow, a status tip event replaces the status bar message, and an empty tip clears it.
// The tip is sent to the menu bar so it reaches the window through its parents. The item count
// shown here must survive it.
TEST_F(MainFormUiTest, StatusBarKeepsItsTextWhenStatusTipsArrive) {
    ui.StatBar->showMessage(QStringLiteral("Collected items: 3"));
    QStatusTipEvent tip{QString()};
    QApplication::sendEvent(ui.MainMenu, &tip);
    EXPECT_EQ(ui.StatBar->currentMessage(), "Collected items: 3");
}

// Checking StatBar must uncheck Tooltips even though the two were set one after the other. All
// three radios share the one exclusive hintModeGroup, so the exclusivity does not rest on their
// sharing a parent.
TEST_F(MainFormUiTest, HintModeRadioButtonsAreOneExclusiveGroup) {
    ui.radHintsTooltips->setChecked(true);
    ui.radHintsStatBar->setChecked(true);
    EXPECT_FALSE(ui.radHintsTooltips->isChecked());
    EXPECT_FALSE(ui.radHintsOff->isChecked());
    EXPECT_EQ(ui.hintModeGroup->buttons().size(), 3);
}

// One expected menu item. A name of "-" marks a separator; its caption and shortcut are then
// ignored.
struct MenuEntry {
    const char* name;  // "-" for a separator
    QString caption;
    QKeySequence shortcut;
};

// Compares a menu's actions in order. The size is asserted first so indexing stays in range.
// Because this helper returns void, a failed ASSERT ends only this call, and the test goes on to
// check the other menus.
void expectMenu(const QMenu* menu, const std::vector<MenuEntry>& entries) {
    SCOPED_TRACE(menu->objectName().toStdString());
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const MenuEntry& e = entries[i];
        const QAction* a = actions[static_cast<qsizetype>(i)];
        SCOPED_TRACE(e.name);
        // Separators are matched on isSeparator() alone; their object name is not compared.
        if (QString::fromLatin1(e.name) == "-") {
            EXPECT_TRUE(a->isSeparator());
            continue;
        }
        EXPECT_EQ(a->objectName(), e.name);
        EXPECT_EQ(a->text(), e.caption);
        EXPECT_EQ(a->shortcut(), e.shortcut);
    }
}

// Checks each of the four actions directly: object name, category property, caption and shortcut.
// Every one uses WindowShortcut context, so its key fires from any focused control in the window,
// as the shortcut test checks.
TEST_F(MainFormUiTest, ActionsAndMenusAreAsDesigned) {
    struct ActionCase {
        QAction* action;
        const char* name;
        const char* category;
        QString caption;
        QKeySequence shortcut;
    };
    for (const ActionCase& c :
         {ActionCase{ui.actMonitor, "actMonitor", "Clipboard", "Monitor", Qt::Key_F9},
          ActionCase{ui.actStop, "actStop", "Clipboard", "Stop", Qt::Key_F10},
          ActionCase{ui.actSaveAs, "actSaveAs", "File", "Save as...", Qt::Key_F12},
          ActionCase{ui.actSave, "actSave", "File", "Save", QKeySequence(Qt::CTRL | Qt::Key_S)}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.action->objectName(), c.name);
        EXPECT_EQ(c.action->property(kCategoryProperty).toString(), c.category);
        EXPECT_EQ(c.action->text(), c.caption);
        EXPECT_EQ(c.action->shortcut(), c.shortcut);
        EXPECT_EQ(c.action->shortcutContext(), Qt::WindowShortcut);
        EXPECT_TRUE(c.action->isEnabled());
    }

    // The menu bar holds exactly three entries in order, and each entry's menu() must be the very
    // QMenu that ui exposes.
    const QList<QAction*> top = ui.MainMenu->actions();
    ASSERT_EQ(top.size(), 3);
    EXPECT_EQ(top[0]->menu(), ui.mnuFile);
    EXPECT_EQ(top[1]->menu(), ui.mnuOp);
    EXPECT_EQ(top[2]->menu(), ui.mnuHelp);
    EXPECT_EQ(ui.mnuFile->title(), "File");
    EXPECT_EQ(ui.mnuOp->title(), "Clipboard");
    EXPECT_EQ(ui.mnuHelp->title(), "Help");

    // The menus hold the same QAction objects checked above, so actMonitor and actStop appear in
    // both the Clipboard menu and the popup. The two Exit items are separate actions, mnuExit2
    // here and mnuExit in the popup.
    expectMenu(ui.mnuFile, {{"actSave", "Save", QKeySequence(Qt::CTRL | Qt::Key_S)},
                            {"actSaveAs", "Save as...", Qt::Key_F12},
                            {"mnuExit2", "E&xit", {}}});
    expectMenu(ui.mnuOp,
               {{"actMonitor", "Monitor", Qt::Key_F9},
                {"actStop", "Stop", Qt::Key_F10},
                {"mnuClrMemo", "Clear pa&d", QKeySequence(Qt::CTRL | Qt::Key_D)},
                {"mnuClearClipboard", "Clear clipboard", QKeySequence(Qt::CTRL | Qt::Key_K)}});
    expectMenu(ui.mnuHelp, {{"mnuManual", "Manual", Qt::Key_F1},
                            {"mnuSupport", "Online support", {}},
                            {"-", "", {}},
                            {"mnuProgramPage", "Program web page", {}},
                            {"mnuCompanyPage", "Company web page", {}},
                            {"mnuUpdates", "Check for updates", {}},
                            {"-", "", {}},
                            {"mnuAbout", "About", {}}});
    expectMenu(ui.PopupMenu, {{"actMonitor", "Monitor", Qt::Key_F9},
                              {"actStop", "Stop", Qt::Key_F10},
                              {"-", "", {}},
                              {"mnuExit", "E&xit", {}}});
    // These are pointer comparisons. mnuMonitor and mnuCopy are the same action as actMonitor, and
    // mnuClear is actStop, so disabling or triggering one affects all of them.
    EXPECT_EQ(ui.mnuMonitor, ui.actMonitor);
    EXPECT_EQ(ui.mnuCopy, ui.actMonitor);
    EXPECT_EQ(ui.mnuClear, ui.actStop);

    // Although the ButtonCLEAR hint names Control+M, no action anywhere in the window may carry
    // that sequence.
    for (const QAction* a : window.findChildren<QAction*>())
        EXPECT_NE(a->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M))
            << a->objectName().toStdString();
}

TEST_F(MainFormUiTest, ShortcutsActOnTheWindowAndNotWhileDisabled) {
    struct Case {
        const char* name;
        QAction* action;
        int key;
        Qt::KeyboardModifiers mods;
    };
    // Besides the four toolbar actions, the table includes actions reached only through menus:
    // mnuClrMemo, mnuClearClipboard and mnuManual.
    const std::vector<Case> cases = {
        {"F9", ui.actMonitor, Qt::Key_F9, Qt::NoModifier},
        {"F10", ui.actStop, Qt::Key_F10, Qt::NoModifier},
        {"F12", ui.actSaveAs, Qt::Key_F12, Qt::NoModifier},
        {"Ctrl+S", ui.actSave, Qt::Key_S, Qt::ControlModifier},
        {"Ctrl+D", ui.mnuClrMemo, Qt::Key_D, Qt::ControlModifier},
        {"Ctrl+K", ui.mnuClearClipboard, Qt::Key_K, Qt::ControlModifier},
        {"F1", ui.mnuManual, Qt::Key_F1, Qt::NoModifier},
    };
    // From the Settings page too, and from inside the pad.
    ui.PageControl->setCurrentWidget(ui.tabSettings);
    // First pass: focus sits on a check box on the Settings page, away from every control that
    // owns these actions. Each key must still reach its window shortcut.
    ui.chkTrim->setFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh spy for each case. Exactly one emission shows the key fired its action once and
        // was not handled twice.
        QSignalSpy triggered(c.action, &QAction::triggered);
        press(ui.chkTrim, c.key, c.mods);
        EXPECT_EQ(triggered.size(), 1);
    }
    ui.PageControl->setCurrentWidget(ui.tabMain);
    // Second pass: focus is inside the pad, a text editor that could consume keys such as Ctrl+D
    // or Ctrl+K itself. Every action must still fire once.
    ui.mmoClipboard->setFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in the pad");
        QSignalSpy triggered(c.action, &QAction::triggered);
        press(ui.mmoClipboard, c.key, c.mods);
        EXPECT_EQ(triggered.size(), 1);
    }

    // Monitoring on: "Monitor" is disabled everywhere and F9 does nothing; F10 still works.
    ui.actMonitor->setEnabled(false);
    // btnMonitor's enabled state follows actMonitor.
    EXPECT_FALSE(ui.btnMonitor->isEnabled());
    QSignalSpy monitor(ui.actMonitor, &QAction::triggered);
    QSignalSpy stop(ui.actStop, &QAction::triggered);
    // F9 and a click on the disabled button are both tried. A disabled action does not trigger,
    // and a disabled QAbstractButton ignores click(), so the Monitor count stays 0 while F10 still
    // counts once.
    press(ui.mmoClipboard, Qt::Key_F9);
    ui.btnMonitor->click();
    press(ui.mmoClipboard, Qt::Key_F10);
    EXPECT_EQ(monitor.size(), 0);
    EXPECT_EQ(stop.size(), 1);
    // Re-enabling the action re-enables the button, leaving the fixture as it started.
    ui.actMonitor->setEnabled(true);
    EXPECT_TRUE(ui.btnMonitor->isEnabled());
}

TEST_F(MainFormUiTest, LinkedButtonsRunTheirActions) {
    // For each button, a click fires its action exactly once. Toggling the action's enabled state
    // then toggles the button's state too, so the action drives the button.
    for (auto [button, action] :
         {std::pair{ui.btnMonitor, ui.actMonitor}, std::pair{ui.btnStop, ui.actStop},
          std::pair{ui.btnSaveAs, ui.actSaveAs}}) {
        SCOPED_TRACE(button->objectName().toStdString());
        QSignalSpy triggered(action, &QAction::triggered);
        button->click();
        EXPECT_EQ(triggered.size(), 1);
        action->setEnabled(false);
        EXPECT_FALSE(button->isEnabled());
        action->setEnabled(true);
        EXPECT_TRUE(button->isEnabled());
    }
}

TEST_F(MainFormUiTest, EnterRunsMonitorUnlessAButtonOrAMemoHasTheFocus) {
    // Parented to grpAuto, so the window deletes it on teardown. It is checkable, like a category
    // button that selects where text is saved.
    auto* categoryButton = new QPushButton(QStringLiteral("My clipboard"), ui.grpAuto);
    categoryButton->setCheckable(true);
    categoryButton->show();
    struct Case {
        const char* name;
        QWidget* page;
        QWidget* focus;
        bool monitorEnabled;
        int monitorRuns;
        QAbstractButton* clicked;  // the focused button that Enter clicks, if any
        bool newLine;              // the memo took Enter as a line break
    };
    // Memos take Enter as a new line and do not run Monitor. A focused push button, checkable or
    // not, is clicked instead. Focus on btnMonitor, a check box, a radio button or a spin edit
    // runs Monitor exactly once: for btnMonitor that means once, not once for its click and once
    // more for Enter. With Monitor disabled, nothing runs.
    const std::vector<Case> cases = {
        {"pad", ui.tabMain, ui.mmoClipboard, true, 0, nullptr, true},
        {"separator", ui.tabMain, ui.mmoSeparator, true, 0, nullptr, true},
        {"categories memo", ui.tabCategories, ui.mmoCategories, true, 0, nullptr, true},
        {"another button", ui.tabMain, ui.ButtonCLEAR, true, 0, ui.ButtonCLEAR, false},
        {"a category button", ui.tabMain, categoryButton, true, 0, categoryButton, false},
        {"Monitor itself", ui.tabMain, ui.btnMonitor, true, 1, nullptr, false},
        {"a check box", ui.tabSettings, ui.chkTrim, true, 1, nullptr, false},
        {"a radio button", ui.tabSettings, ui.radHintsOff, true, 1, nullptr, false},
        {"a spin edit", ui.tabSettings, ui.spnOpacity, true, 1, nullptr, false},
        {"a check box while monitoring", ui.tabSettings, ui.chkTrim, false, 0, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The action's enabled state is set anew for each case. The last case leaves it disabled,
        // and it is restored after the loop.
        ui.actMonitor->setEnabled(c.monitorEnabled);
        ui.PageControl->setCurrentWidget(c.page);
        c.focus->setFocus();
        // The page is switched first because a control on a hidden page cannot take focus. The
        // ASSERT stops the test instead of checking Enter against the wrong control.
        ASSERT_EQ(window.focusWidget(), c.focus);
        // Enter must never toggle chkTrim, whichever control has the focus. The recorded state is
        // compared after the key.
        const bool wasChecked = ui.chkTrim->isChecked();
        QSignalSpy monitor(ui.actMonitor, &QAction::triggered);
        // The click spy is created only when the row names a button that Enter should click.
        std::optional<QSignalSpy> clicked;
        if (c.clicked) clicked.emplace(c.clicked, &QAbstractButton::clicked);
        // qobject_cast yields null for controls that are not a QPlainTextEdit, and the line checks
        // below are then skipped. A line break adds exactly one block.
        auto* edit = qobject_cast<QPlainTextEdit*>(c.focus);
        const int blocksBefore = edit ? edit->blockCount() : 0;
        auto* pad = qobject_cast<zazirev::TZazevMemo*>(c.focus);
        // For the pad, the text must grow by exactly CR LF, so a typed Enter is stored in the same
        // CR LF form that Text() uses elsewhere.
        const QString padBefore = pad ? pad->Text() : QString();

        press(c.focus, Qt::Key_Return);

        EXPECT_EQ(monitor.size(), c.monitorRuns);
        if (clicked) {
            EXPECT_EQ(clicked->size(), 1);
        }
        if (edit) {
            EXPECT_EQ(edit->blockCount() - blocksBefore, c.newLine ? 1 : 0);
        }
        if (pad) {
            EXPECT_EQ(pad->Text(), c.newLine ? padBefore + u"\r\n" : padBefore);
        }
        EXPECT_EQ(ui.chkTrim->isChecked(), wasChecked);
    }
    ui.actMonitor->setEnabled(true);
    // The keypad's Enter acts the same; with a modifier it is not the default button's key.
    ui.PageControl->setCurrentWidget(ui.tabSettings);
    ui.chkTrim->setFocus();
    QSignalSpy monitor(ui.actMonitor, &QAction::triggered);
    // Keypad Enter runs Monitor just as Return does. Ctrl+Return must not run it, so the total
    // stays at 1.
    press(ui.chkTrim, Qt::Key_Enter, Qt::KeypadModifier);
    press(ui.chkTrim, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(monitor.size(), 1);
}

// draggedWidth(x, page, bar) with page 600 and bar 2: any x of 3 or less, including negatives,
// collapses the panel to 0. An x of 4 is kept as 4. Anything past 600 - 2 = 598 is clamped to 598,
// so the bar stays on the page.
TEST(PanelSplitterRule, DraggedWidthCollapsesAtThreeAndStaysOnThePage) {
    struct Case {
        const char* name;
        int dragTo;
        int expected;
    };
    const int page = 600;
    for (const Case& c : {Case{"far left", -20, 0}, Case{"zero", 0, 0}, Case{"three", 3, 0},
                          Case{"four", 4, 4}, Case{"inside", 250, 250},
                          Case{"page less bar", 598, 598}, Case{"beyond the page", 900, 598}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PanelSplitter::draggedWidth(c.dragTo, page, 2), c.expected);
    }
}

TEST_F(MainFormUiTest, DraggingTheSplitterResizesCollapsesAndRestoresTheLeftPanel) {
    PanelSplitter* bar = ui.SplitterLeft;
    const int y = 100;
    // The x is given in the coordinates of the bar's parent, where the panel's width is measured,
    // and is mapped into bar-local coordinates before the move is sent.
    auto dragTo = [&](int pageX) {
        mouse(bar, QEvent::MouseMove, bar->mapFromParent(QPoint(pageX, y)));
    };
    // The press on the bar starts the drag. Each later move resizes the panel at once, before any
    // release.
    mouse(bar, QEvent::MouseButtonPress, QPoint(0, y));
    dragTo(250);
    EXPECT_EQ(ui.leftPanelWidth(), 250);
    EXPECT_EQ(ui.pnlLeft->width(), 250);
    // The pad group starts right after the panel and the 2 px bar, at 250 + 2 = 252, and still
    // reaches the page's right edge.
    EXPECT_EQ(ui.grpPad->x(), 252);
    EXPECT_EQ(ui.grpPad->x() + ui.grpPad->width(), ui.tabMain->width());
    // A drag to 3 collapses the panel to 0 and moves the bar to the page's left edge.
    dragTo(3);
    EXPECT_EQ(ui.leftPanelWidth(), 0);
    EXPECT_EQ(ui.pnlLeft->width(), 0);
    EXPECT_EQ(bar->x(), 0);
    dragTo(4);
    EXPECT_EQ(ui.leftPanelWidth(), 4);
    // A drag far past the page clamps the panel to the page width less the bar, which leaves the
    // pad group 0 wide.
    dragTo(5000);
    EXPECT_EQ(ui.leftPanelWidth(), ui.tabMain->width() - 2);
    EXPECT_EQ(ui.grpPad->width(), 0);
    dragTo(1);
    // Releasing at x 1 keeps the collapsed state that the last move produced.
    mouse(bar, QEvent::MouseButtonRelease, bar->mapFromParent(QPoint(1, y)));
    EXPECT_EQ(ui.leftPanelWidth(), 0);

    // Saved and restored as a number: 0 stays collapsed, a width comes back.
    ui.setLeftPanelWidth(0);
    EXPECT_EQ(ui.pnlLeft->width(), 0);
    // Restoring a saved 180 reopens the panel and places the bar directly after it, at x 180.
    ui.setLeftPanelWidth(180);
    EXPECT_EQ(ui.pnlLeft->width(), 180);
    EXPECT_EQ(bar->x(), 180);
    // A restored width goes through the same rule as a drag, so a stored 3 comes back collapsed.
    ui.setLeftPanelWidth(3);
    EXPECT_EQ(ui.leftPanelWidth(), 0);
}

TEST_F(MainFormUiTest, WideningTheLeftPanelKeepsButtonsCentredAndWidensTheGroups) {
    // Twice the distance between a control's centre and the panel's centre, which stays an
    // integer. For example, x 20, width 126 and panel 166 give 40 + 126 - 166 = 0, which means
    // centred.
    auto centreOffset = [&](QWidget* w) {
        return (2 * w->x() + w->width()) - ui.pnlLeft->width();  // twice, to stay integral
    };
    const std::vector<QWidget*> buttons = {ui.btnMonitor, ui.btnStop, ui.ButtonCLEAR, ui.btnSaveAs,
                                           ui.btnSort};
    std::vector<int> offsets;
    for (QWidget* b : buttons) offsets.push_back(centreOffset(b));
    const QRect separator = ui.grpSeparator->geometry();
    const QRect autoGroup = ui.grpAuto->geometry();
    const QRect memo = ui.mmoSeparator->geometry();

    // Widening the panel by 100 (166 to 266) must keep every button's offset. The separator group,
    // its memo and the category group each grow 100 at their right edge only. Scanner becomes 266
    // - 8 wide.
    ui.setLeftPanelWidth(266);
    for (size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(buttons[i]->objectName().toStdString());
        EXPECT_EQ(centreOffset(buttons[i]), offsets[i]);
    }
    EXPECT_EQ(ui.grpSeparator->geometry(), separator.adjusted(0, 0, 100, 0));
    EXPECT_EQ(ui.grpAuto->geometry(), autoGroup.adjusted(0, 0, 100, 0));
    EXPECT_EQ(ui.mmoSeparator->geometry(), memo.adjusted(0, 0, 100, 0));
    EXPECT_EQ(ui.Scanner->width(), 266 - 8);

    // Adding 50 to the window height lengthens only the category group, whose bottom moves down
    // 50. The separator group's height does not change.
    window.resize(window.width(), window.height() + 50);
    QApplication::processEvents();
    EXPECT_EQ(ui.grpAuto->geometry(), autoGroup.adjusted(0, 0, 100, 50));
    EXPECT_EQ(ui.grpSeparator->geometry(), separator.adjusted(0, 0, 100, 0));
}

TEST_F(MainFormUiTest, SettingsPanelStaysCentredAndCategoryControlsFollowTheirEdges) {
    // Panel1 keeps its designed 589 x 465 size at every window size and stays centred on the page.
    // The one-pixel tolerance allows for QRect::center() rounding down with odd sizes.
    for (const QSize size : {QSize(642, 760), QSize(901, 1003), QSize(700, 650)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        window.resize(size);
        ui.PageControl->setCurrentWidget(ui.tabSettings);
        QApplication::processEvents();
        const QPoint panelCentre = ui.Panel1->geometry().center();
        const QPoint pageCentre = ui.tabSettings->rect().center();
        EXPECT_LE(std::abs(panelCentre.x() - pageCentre.x()), 1);
        EXPECT_LE(std::abs(panelCentre.y() - pageCentre.y()), 1);
        EXPECT_EQ(ui.Panel1->size(), QSize(589, 465));

        // On the Categories page, the list group fills the page height, chkWarn sits 8 px from the
        // top and the right edge, and btnApply ends 11 px above the group's bottom.
        ui.PageControl->setCurrentWidget(ui.tabCategories);
        QApplication::processEvents();
        const QWidget* page = ui.tabCategories;
        EXPECT_EQ(ui.grpAutoList->height(), page->height());
        EXPECT_EQ(page->width() - (ui.chkWarn->x() + ui.chkWarn->width()), 8);
        EXPECT_EQ(ui.chkWarn->y(), 8);
        EXPECT_EQ(ui.grpAutoList->height() - (ui.btnApply->y() + ui.btnApply->height()), 11);
    }
}

TEST_F(MainFormUiTest, CategoryGroupReportsClicksOnItsFreeAreaOnly) {
    auto* categoryButton = new QPushButton(QStringLiteral("Category 2"), ui.grpAuto);
    // Placed near the group's top-left corner, well away from the free point used below.
    categoryButton->setGeometry(8, 20, 120, 25);
    QSignalSpy clicked(ui.grpAuto, &ClickableGroupBox::clicked);

    // A press and release on a category button are taken by the button, so the group must not
    // report a click.
    mouse(categoryButton, QEvent::MouseButtonPress, QPoint(5, 5));
    mouse(categoryButton, QEvent::MouseButtonRelease, QPoint(5, 5));
    EXPECT_EQ(clicked.size(), 0);

    // An area of the group not covered by any child. Both press and release are sent there, and
    // exactly one click must follow.
    const QPoint free(60, 200);
    mouse(ui.grpAuto, QEvent::MouseButtonPress, free);
    mouse(ui.grpAuto, QEvent::MouseButtonRelease, free);
    EXPECT_EQ(clicked.size(), 1);
}

struct PasteCase {
    const char* name;
    QString pasted;
    QString listAfter;
};

class CategoryListPasteTest : public MainFormUiTest,
                              public ::testing::WithParamInterface<PasteCase> {};

// Apply splits the list at CR LF: pasted breaks become CR LF, so each shows as the line it makes.
TEST_P(CategoryListPasteTest, PastedLineBreaksBecomeCrLf) {
    // The caret goes to offset 3, just after the existing CR LF ("x" is 0, CR is 1, LF is 2), so
    // the pasted text starts on a new line.
    ui.mmoCategories->SetText(QStringLiteral("x\r\n"));
    ui.mmoCategories->SetSelection(3, 0);
    // The text goes through the application clipboard, and paste() reads it back from there.
    QApplication::clipboard()->setText(GetParam().pasted);
    ui.mmoCategories->paste();
    EXPECT_EQ(ui.mmoCategories->Text(), GetParam().listAfter);
}

// A lone LF, a lone CR and CR LF each become one CR LF. LF followed by CR counts as two breaks, so
// "a\n\rb" gives "x\r\na\r\n\r\nb". Text with no break is inserted unchanged. Each case's name
// field becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Breaks, CategoryListPasteTest,
    ::testing::Values(
        PasteCase{"LoneLf", QStringLiteral("a\nb"), QStringLiteral("x\r\na\r\nb")},
        PasteCase{"LoneCr", QStringLiteral("a\rb"), QStringLiteral("x\r\na\r\nb")},
        PasteCase{"CrLfKept", QStringLiteral("a\r\nb"), QStringLiteral("x\r\na\r\nb")},
        PasteCase{"LfCrIsTwo", QStringLiteral("a\n\rb"), QStringLiteral("x\r\na\r\n\r\nb")},
        PasteCase{"NoBreak", QStringLiteral("ab"), QStringLiteral("x\r\nab")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainFormUiTest, AtItsSmallestTheSettingsPageShowsEveryControlWhole) {
    ui.PageControl->setCurrentWidget(ui.tabSettings);
    // The window applies its own minimum size, so this request for 1 x 1 ends at the smallest size
    // the window allows.
    window.resize(1, 1);  // as small as the window lets itself be made
    QApplication::processEvents();
    // ASSERT first, so an empty child list cannot make the loop pass without checking anything.
    ASSERT_FALSE(ui.tabSettings->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty());
    for (QWidget* control : ui.tabSettings->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isVisible()) {
            // Only visible direct children of the page are checked, and each must lie wholly
            // inside the page rectangle.
            EXPECT_TRUE(ui.tabSettings->rect().contains(control->geometry()))
                << control->objectName().toStdString();
        }
    }
}

// The offscreen screen (800 x 800) is smaller than the designed place asks for.
TEST_F(MainFormUiTest, StartsAtItsDesignedPlaceMovedJustFarEnoughToLieOnTheScreen) {
    // The designed top-left corner is (287, 207). QRect::right() is left + width - 1, hence the +
    // 1 below. If the area ran from 0 to 799, a 642-wide window would land at x = min(287, 800 -
    // 642) = 158.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect placed(window.pos(), window.size());
    // A precondition: the designed place must not fit on the screen, or this test would prove
    // nothing about the move.
    ASSERT_FALSE(screen.contains(QRect(QPoint(287, 207), window.size())));
    EXPECT_TRUE(screen.contains(placed));
    EXPECT_EQ(placed.x(), std::min(287, screen.right() + 1 - placed.width()));
    EXPECT_EQ(placed.y(), std::min(207, screen.bottom() + 1 - placed.height()));
}

TEST_F(MainFormUiTest, OnlyTheNormalWindowKeepsItsDesignedSizeAsItsMinimum) {
    // The designed size is the 642 x 714 client area plus the menu bar, matching the height check
    // in the layout test.
    const QSize designed(642, 714 + ui.MainMenu->height());
    EXPECT_EQ(window.minimumSize(), designed);
    // The minimum size drops to 0 x 0 while the window is maximized or full screen. Back in the
    // normal state, the minimum must again be the designed size.
    for (const Qt::WindowState given : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
        window.setWindowState(given);
        EXPECT_EQ(window.minimumSize(), QSize(0, 0)) << "state " << given;
        window.setWindowState(Qt::WindowNoState);
        EXPECT_EQ(window.minimumSize(), designed) << "back from state " << given;
    }
}

TEST_F(MainFormUiTest, SaveDialogOffersTxtAndAllUnderTheirOwnNames) {
    QFileDialog* d = ui.SaveDialog;
    EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(d->defaultSuffix(), "txt");
    // The preselected file name is ClipBoard.txt; only the end of the path is compared.
    EXPECT_TRUE(d->selectedFiles().value(0).endsWith("/ClipBoard.txt"));
    ASSERT_EQ(d->nameFilters().size(), 2);
    EXPECT_EQ(d->nameFilters()[0], "TXT (*.txt)");
    // The combo named fileTypeCombo belongs to Qt's widget-based file dialog. It shows the filter
    // names only, "TXT" and "All", while the first filter string keeps its pattern.
    auto* types = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->count(), 2);
    EXPECT_EQ(types->itemText(0), "TXT");
    EXPECT_EQ(types->itemText(1), "All");
}

}  // namespace
}  // namespace zazirev
