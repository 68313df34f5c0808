// Loading and saving the window's settings, on a stand-in window with the same controls, against
// real files.
#include "storage/settings_io.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <sys/file.h>

#include "pad/exact_text_edit.h"
#include "temp_settings_dir.h"
#include "widgets/spin_edit.h"

using namespace zazirev;

namespace {

// The separator text the box starts with; a missing, locked or folder-blocked separator file
// leaves it in place, and the first save writes it after the byte order mark.
const QString kDesignSeparator = QStringLiteral("\r\n------------------------------------");
// Design placement of the window; any load that applies no placement must leave exactly these
// values, which the tests compare against.
const QPoint kDesignPos(287, 207);
const QSize kDesignSize(642, 714);
// Design width of the left panel, which the first save writes as Splitter=166.
constexpr int kDesignPanelWidth = 166;

// The controls of the main window whose state is stored, at their design states, with a
// recorder on every check box and radio button and the one handler that sets another control
// (checking chkDuplicateBip unticks chkSounds).
class DesignWindow {
public:
    // The window gets three tab pages: the panel goes on the first and the stored controls on the
    // second, while the third stays empty so that index 2 exists for the tab tests.
    DesignWindow() {
        window.move(kDesignPos);
        window.resize(kDesignSize);
        pages = new QTabWidget(&window);
        auto* mainPage = new QWidget;
        auto* settingsPage = new QWidget;
        pages->addTab(mainPage, QStringLiteral("Main"));
        pages->addTab(settingsPage, QStringLiteral("Settings"));
        pages->addTab(new QWidget, QStringLiteral("Categories"));
        pages->resize(kDesignSize);

        panel = new QWidget(mainPage);
        panel->resize(kDesignPanelWidth, 600);
        separator = new ExactTextEdit(panel);
        separator->SetText(kDesignSeparator);

        // Arguments are minimum, maximum, step and value; the design values 4000 and 199 differ
        // from the defaults 4100 and 255 that loading applies, so a test can see the defaults
        // arrive.
        hideHint = spin(settingsPage, 800, 20000, 100, 4000);
        opacity = spin(settingsPage, 30, 255, 3, 199);

        // Design ticks; chkTrayIcon, chkClearOnStart, chkAutoMonitor, chkWarn and chkBackup start
        // off but are on by default, so a first load has to change them.
        const std::pair<const char*, bool> checkBoxes[] = {
            {"chkClearClpbrd", false}, {"chkClearOnStart", false}, {"chkAutoMonitor", false},
            {"chkMonitorWarn", true},  {"chkSounds", false},       {"chkTrim", false},
            {"chkBackup", false},      {"chkWeakDupe", false},     {"chkNoDuplicate", true},
            {"chkDuplicateBip", true}, {"chkAutoStartUp", false},  {"chkTrayIcon", false},
            {"chkWarn", false}};
        for (const auto& [name, checked] : checkBoxes) {
            auto* box = new QCheckBox(settingsPage);
            box->setChecked(checked);
            add(name, box);
        }
        // Radio buttons sharing a parent are auto-exclusive only among themselves, so ticking one
        // never touches a check box; none is ticked at design time.
        auto* help = new QWidget(settingsPage);  // the radio buttons' own group
        for (const char* name : {"radHintsOff", "radHintsTooltips", "radHintsStatBar"}) {
            add(name, new QRadioButton(help));
        }
        // The map holds QAbstractButton pointers; this entry was created as a QCheckBox in the
        // loop above, which the cast relies on.
        autoMonitor = static_cast<QCheckBox*>(buttons.at(QStringLiteral("chkAutoMonitor")));
        // Connected after the recorder from add(), so on a tick the recorder of chkDuplicateBip
        // runs first, then this handler unticks chkSounds, whose own recorder fires if it was
        // ticked.
        QObject::connect(button("chkDuplicateBip"), &QAbstractButton::toggled, [this](bool on) {
            if (on) button("chkSounds")->setChecked(false);
        });
    }

    SettingsControls controls() {
        SettingsControls c;
        c.window = &window;
        c.PageControl = pages;
        c.mmoSeparator = separator;
        c.spnHideHint = hideHint;
        c.spnOpacity = opacity;
        c.pnlLeft = panel;
        c.chkAutoMonitor = autoMonitor;
        // std::map::at throws std::out_of_range for a name that was never added, so a lookup of an
        // unknown control fails loudly instead of giving null.
        c.button = [this](const QString& name) { return buttons.at(name); };
        // Records the width so tests can tell whether loading asked for one; panelWidthSet stays
        // -1 when this is never called.
        c.setPanelWidth = [this](int width) {
            panelWidthSet = width;
            panel->resize(width, panel->height());
        };
        return c;
    }

    QAbstractButton* button(const char* name) { return buttons.at(QLatin1String(name)); }
    bool checked(const char* name) { return button(name)->isChecked(); }

    QWidget window;
    QTabWidget* pages;
    QWidget* panel;
    ExactTextEdit* separator;
    TSpinEdit* hideHint;
    TSpinEdit* opacity;
    QCheckBox* autoMonitor;
    std::map<QString, QAbstractButton*> buttons;
    QStringList toggled;  // every toggled signal, by control name
    int panelWidthSet = -1;

private:
    static TSpinEdit* spin(QWidget* parent, int min, int max, int step, int value) {
        return new TSpinEdit(min, max, step, value, parent);
    }
    // The lambda captures the name pointer; every caller passes a string literal, which lives for
    // the whole program.
    void add(const char* name, QAbstractButton* button) {
        button->setObjectName(QLatin1String(name));
        buttons[QLatin1String(name)] = button;
        QObject::connect(button, &QAbstractButton::toggled,
                         [this, name](bool) { toggled << QLatin1String(name); });
    }
};

// C-locale short dates, so day zero is written in the LastCheck form that kFirstSave expects.
const ZazevTPU::ShortDateFormat kCDates = ZazevTPU::ShortDateFormat::FromLocale(QLocale::c());

class Settings : public testing::Test {
protected:
    QString iniPath() const { return dir.path(QStringLiteral("Zazirev.ini")); }
    QString separatorPath() const { return dir.path(QStringLiteral("Separator.data")); }
    // The folder comes with a trailing slash from TempSettingsDir::folder; Separator.data is
    // looked for there.
    SettingsSession session() const { return SettingsSession({iniPath(), dir.folder()}, kCDates); }
    void writeIni(const QByteArray& bytes) { TempSettingsDir::write(iniPath(), bytes); }
    QByteArray ini() const { return TempSettingsDir::read(iniPath()); }

    // dir is declared before w, so the folder exists before the window is built and is destroyed
    // after it.
    TempSettingsDir dir;
    DesignWindow w;
};

// The bytes a first save writes: sections in this order and keys in the order the save writes
// them, not the order of the check box table, with the loaded defaults (4100, 255) instead of the
// design values (4000, 199).
const QByteArray kFirstSave =
    "[WindowState]\n"
    "Left=287\n"
    "Top=207\n"
    "Width=642\n"
    "Height=714\n"
    "Last_used_tab=1\n"
    "Maximized=0\n"
    "\n"
    "[Updates]\n"
    "LastCheck=30 Dec 1899\n"
    "\n"
    "[Settings]\n"
    "spnHideHint=4100\n"
    "spnOpacity=255\n"
    "chkTrayIcon=1\n"
    "chkNoDuplicate=1\n"
    "chkDuplicateBip=1\n"
    "chkSounds=0\n"
    "chkClearClpbrd=0\n"
    "chkClearOnStart=1\n"
    "radHintsOff=0\n"
    "radHintsTooltips=1\n"
    "radHintsStatBar=0\n"
    "chkAutoMonitor=1\n"
    "chkAutoStartUp=0\n"
    "chkMonitorWarn=1\n"
    "chkWarn=1\n"
    "chkTrim=0\n"
    "chkWeakDupe=0\n"
    "chkBackup=1\n"
    "Splitter=166\n";

// With no settings file, loading applies every default, and the folder is still empty afterwards,
// with no temporary file either.
TEST_F(Settings, FirstRunAppliesEveryDefaultAndCreatesNoFile) {
    SettingsSession s = session();
    s.LoadSettings(w.controls());

    // The default Last_used_tab is 1, the Settings page.
    EXPECT_EQ(ActivePageIndex(w.pages), 1);
    EXPECT_EQ(w.window.pos(), kDesignPos);
    EXPECT_EQ(w.window.size(), kDesignSize);
    EXPECT_FALSE(w.window.isMaximized());
    EXPECT_EQ(w.separator->Text(), kDesignSeparator);
    EXPECT_EQ(w.hideHint->value(), 4100);
    EXPECT_EQ(w.opacity->value(), 255);
    for (const char* on :
         {"chkTrayIcon", "chkDuplicateBip", "chkNoDuplicate", "chkClearOnStart", "radHintsTooltips",
          "chkAutoMonitor", "chkMonitorWarn", "chkWarn", "chkBackup"}) {
        EXPECT_TRUE(w.checked(on)) << on;
    }
    for (const char* off : {"chkSounds", "chkClearClpbrd", "radHintsOff", "radHintsStatBar",
                            "chkAutoStartUp", "chkTrim", "chkWeakDupe"}) {
        EXPECT_FALSE(w.checked(off)) << off;
    }
    EXPECT_EQ(w.panelWidthSet, -1) << "no Splitter key: the panel keeps its design width";
    // A lastCheck of 0.0 is day zero, which the first save writes as LastCheck.
    EXPECT_EQ(s.lastCheck(), 0.0);
    EXPECT_EQ(dir.entries(), QStringList());
}

TEST_F(Settings, FirstSaveWritesEveryKeyInOrderAndTheSeparatorFile) {
    SettingsSession s = session();
    s.LoadSettings(w.controls());
    s.SaveSettings(w.controls());
    EXPECT_EQ(ini(), kFirstSave);
    // The separator file is UTF-8 with a leading byte order mark.
    EXPECT_EQ(TempSettingsDir::read(separatorPath()), "\xEF\xBB\xBF" + kDesignSeparator.toUtf8());
}

// Section and key names match without regard to case: [windowstate] and last_used_tab are reused,
// not added again; missing keys go after the last existing key of their section; the comment and
// [Other] stay; and [Updates], absent before, is appended at the end.
TEST_F(Settings, SavingEditsTheExistingFileInPlace) {
    writeIni(
        "; kept comment\n[windowstate]\nlast_used_tab=2\nCustom=x\n\n[Settings]\n"
        "chkTrim=1\n\n[Other]\nz=1\n");
    SettingsSession s = session();
    s.LoadSettings(w.controls());
    // Taken from the lower-case last_used_tab=2 in the file.
    EXPECT_EQ(ActivePageIndex(w.pages), 2);
    EXPECT_TRUE(w.checked("chkTrim"));
    s.SaveSettings(w.controls());
    const QByteArray saved = ini();
    EXPECT_TRUE(
        saved.startsWith("; kept comment\n[windowstate]\nlast_used_tab=2\nCustom=x\n"
                         "Left=287\nTop=207\nWidth=642\nHeight=714\nMaximized=0\n\n"
                         "[Settings]\nchkTrim=1\nspnHideHint=4100\n"))
        << saved.toStdString();
    EXPECT_TRUE(
        saved.endsWith("Splitter=166\n\n[Other]\nz=1\n\n[Updates]\n"
                       "LastCheck=30 Dec 1899\n"))
        << saved.toStdString();
}

// Edge cases of loading: each file is loaded into the design window and checked.
struct LoadCase {
    const char* name;
    QByteArray ini;
    std::function<void(DesignWindow&)> check;
    // Runs on the window before loading, to put a control into a state the file must then change.
    std::function<void(DesignWindow&)> before = nullptr;
};

std::ostream& operator<<(std::ostream& os, const LoadCase& c) {
    return os << c.name;
}

class LoadEdgeCase : public Settings, public testing::WithParamInterface<LoadCase> {};

// The file is written first and before() runs on the fixture's fresh window; check() inspects that
// same window after loading.
TEST_P(LoadEdgeCase, GivesTheExpectedControls) {
    writeIni(GetParam().ini);
    if (GetParam().before) GetParam().before(w);
    session().LoadSettings(w.controls());
    GetParam().check(w);
    EXPECT_EQ(ini(), GetParam().ini) << "loading never writes";
}

// Hide hint is clamped into 800..20000 and opacity into 30..255, and 0x1F40 reads as 8000; a
// Boolean key takes any nonzero integer as true and a non-number as the control's default.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadEdgeCase,
    testing::Values(
        LoadCase{"HexHideHint", "[Settings]\nspnHideHint=0x1F40\n",
                 [](DesignWindow& w) { EXPECT_EQ(w.hideHint->value(), 8000); }},
        LoadCase{"HideHintBelowRangeIsRaised", "[Settings]\nspnHideHint=100\n",
                 [](DesignWindow& w) { EXPECT_EQ(w.hideHint->value(), 800); }},
        LoadCase{"HideHintAboveRangeIsLowered", "[Settings]\nspnHideHint=99999\n",
                 [](DesignWindow& w) { EXPECT_EQ(w.hideHint->value(), 20000); }},
        LoadCase{"OpacityBelowRangeIsRaised", "[Settings]\nspnOpacity=10\n",
                 [](DesignWindow& w) { EXPECT_EQ(w.opacity->value(), 30); }},
        LoadCase{"OpacityAboveRangeIsLowered", "[Settings]\nspnOpacity=300\n",
                 [](DesignWindow& w) { EXPECT_EQ(w.opacity->value(), 255); }},
        LoadCase{"BooleanTwoIsTrue", "[Settings]\nchkTrim=2\n",
                 [](DesignWindow& w) { EXPECT_TRUE(w.checked("chkTrim")); }},
        LoadCase{"BooleanWordIsTheDefault", "[Settings]\nchkTrim=yes\nchkTrayIcon=yes\n",
                 [](DesignWindow& w) {
                     // chkTrim's default is unticked, so "yes" leaves it off.
                     EXPECT_FALSE(w.checked("chkTrim"));
                     // chkTrayIcon's default is ticked, so "yes" turns it on although its design
                     // state is off.
                     EXPECT_TRUE(w.checked("chkTrayIcon"));
                 }},
        LoadCase{"NamesWithoutCaseAndBlanks", "[SETTINGS]\n  SpnOpacity =  100 \n",
                 [](DesignWindow& w) { EXPECT_EQ(w.opacity->value(), 100); }},
        LoadCase{"TabIndexPicksThePage", "[WindowState]\nLast_used_tab=2\n",
                 [](DesignWindow& w) { EXPECT_EQ(ActivePageIndex(w.pages), 2); }},
        LoadCase{"TabIndexOutsideThePagesShowsNone", "[WindowState]\nLast_used_tab=7\n",
                 [](DesignWindow& w) { EXPECT_EQ(ActivePageIndex(w.pages), -1); }},
        LoadCase{"NegativeTabIndexShowsNone", "[WindowState]\nLast_used_tab=-1\n",
                 [](DesignWindow& w) { EXPECT_EQ(ActivePageIndex(w.pages), -1); }},
        LoadCase{"MaximizedIgnoresPlacement",
                 "[WindowState]\nLeft=10\nTop=20\nWidth=300\nHeight=200\nMaximized=1\n",
                 [](DesignWindow& w) {
                     // Maximized=1 skips Left, Top, Width and Height, so the normal geometry stays
                     // at design.
                     EXPECT_TRUE(w.window.isMaximized());
                     EXPECT_EQ(w.window.pos(), kDesignPos);
                     EXPECT_EQ(w.window.size(), kDesignSize);
                 }},
        LoadCase{"NoLeftKeepsTheDesignPlacement",
                 "[WindowState]\nTop=20\nWidth=300\nHeight=200\nMaximized=0\n",
                 [](DesignWindow& w) {
                     // Without Left no part of the placement is used, even with Top, Width and
                     // Height present.
                     EXPECT_FALSE(w.window.isMaximized());
                     EXPECT_EQ(w.window.pos(), kDesignPos);
                     EXPECT_EQ(w.window.size(), kDesignSize);
                 }},
        // Within the offscreen platform's 800 x 600 screen, where the placement stays as read.
        LoadCase{"LeftWithoutTheOthersTakesTheirDefaults", "[WindowState]\nLeft=20\n",
                 [](DesignWindow& w) {
                     // Top 50, width 750 and height 550 are the defaults when only Left is stored;
                     // 20+750=770 and 50+550=600 fit the 800 x 600 screen, so nothing is moved.
                     EXPECT_EQ(w.window.pos(), QPoint(20, 50));
                     EXPECT_EQ(w.window.size(), QSize(750, 550));
                 }},
        LoadCase{"FullPlacement", "[WindowState]\nLeft=10\nTop=20\nWidth=300\nHeight=200\n",
                 [](DesignWindow& w) {
                     // 10+300 and 20+200 fit the screen, so the stored rectangle is applied as it
                     // is.
                     EXPECT_EQ(w.window.pos(), QPoint(10, 20));
                     EXPECT_EQ(w.window.size(), QSize(300, 200));
                 }},
        LoadCase{"ProtectZeroUnticksBackup", "[Settings]\nchkProtect=0\nchkBackup=1\n",
                 [](DesignWindow& w) { EXPECT_FALSE(w.checked("chkBackup")); }},
        LoadCase{"BackupKeyIsNeverRead", "[Settings]\nchkBackup=0\n",
                 [](DesignWindow& w) { EXPECT_TRUE(w.checked("chkBackup")); }},
        LoadCase{"SplitterZeroCollapsesThePanel", "[Settings]\nSplitter=0\n",
                 [](DesignWindow& w) { EXPECT_EQ(w.panelWidthSet, 0); }},
        LoadCase{"SplitterWidth", "[Settings]\nSplitter=240\n",
                 [](DesignWindow& w) { EXPECT_EQ(w.panelWidthSet, 240); }},
        LoadCase{"LastHintModeReadAsTrueWins",
                 "[Settings]\nradHintsOff=1\nradHintsTooltips=0\nradHintsStatBar=1\n",
                 [](DesignWindow& w) {
                     // When several modes read true, the last in the order Off, Tooltips, StatBar
                     // ends up ticked, although Off is also 1.
                     EXPECT_FALSE(w.checked("radHintsOff"));
                     EXPECT_FALSE(w.checked("radHintsTooltips"));
                     EXPECT_TRUE(w.checked("radHintsStatBar"));
                 }},
        LoadCase{"AllHintModesFalseSelectsNone",
                 "[Settings]\nradHintsOff=0\nradHintsTooltips=0\nradHintsStatBar=0\n",
                 [](DesignWindow& w) {
                     // before() ticks radHintsTooltips, so loading must leave all three unticked,
                     // which a plain setChecked(false) on the ticked button of an auto-exclusive
                     // set does not do in Qt.
                     EXPECT_FALSE(w.checked("radHintsOff"));
                     EXPECT_FALSE(w.checked("radHintsTooltips"));
                     EXPECT_FALSE(w.checked("radHintsStatBar"));
                 },
                 [](DesignWindow& w) { w.button("radHintsTooltips")->setChecked(true); }},
        LoadCase{"StoredSoundsSurvivesTheDuplicateBeepHandler",
                 "[Settings]\nchkDuplicateBip=1\nchkSounds=1\n",
                 [](DesignWindow& w) {
                     // before() unticks chkDuplicateBip, so loading ticks it and its handler
                     // unticks chkSounds; the stored chkSounds=1 still holds afterwards.
                     EXPECT_TRUE(w.checked("chkDuplicateBip"));
                     EXPECT_TRUE(w.checked("chkSounds"));
                 },
                 [](DesignWindow& w) { w.button("chkDuplicateBip")->setChecked(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the window system keeps positions to itself, a stored position is neither applied nor
// overwritten with the meaningless one the window reports; the size is restored and saved.
struct UnknownPositionCase {
    const char* name;
    QByteArray ini;
    QSize loadedSize;
    QByteArray savedWindowState;  // the [WindowState] section after the window became 400 x 250
};

std::ostream& operator<<(std::ostream& os, const UnknownPositionCase& c) {
    return os << c.name;
}

class UnknownPosition : public Settings, public testing::WithParamInterface<UnknownPositionCase> {};

TEST_P(UnknownPosition, KeepsTheStoredPositionAndRestoresTheSize) {
    // An empty ini stands for no file at all, a first run.
    if (!GetParam().ini.isEmpty()) writeIni(GetParam().ini);
    SettingsControls controls = w.controls();
    // The only difference from w.controls(): the window system reports no positions.
    controls.windowPositionKnown = false;
    SettingsSession s = session();
    s.LoadSettings(controls);
    // Even a stored Left and Top are not applied, so the position stays at design.
    EXPECT_EQ(w.window.pos(), kDesignPos);
    EXPECT_EQ(w.window.size(), GetParam().loadedSize);

    // The reported position (0, 0) must not reach the file; only the 400 x 250 size should.
    w.window.setGeometry(QRect(QPoint(0, 0), QSize(400, 250)));
    s.SaveSettings(controls);
    const QByteArray saved = ini();
    EXPECT_TRUE(saved.startsWith(GetParam().savedWindowState)) << saved.toStdString();
}

// A stored Left and Top are written back unchanged beside the new size; with none stored, no Left
// or Top is written, and Width and Height then come before Last_used_tab, unlike the order of
// kFirstSave.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnknownPosition,
    testing::Values(UnknownPositionCase{"StoredPositionSurvives",
                                        "[WindowState]\nLeft=10\nTop=20\nWidth=300\nHeight=200\n",
                                        QSize(300, 200),
                                        "[WindowState]\nLeft=10\nTop=20\nWidth=400\nHeight=250\n"},
                    UnknownPositionCase{"SizeAloneIsRestored",
                                        "[WindowState]\nWidth=300\nHeight=200\n", QSize(300, 200),
                                        "[WindowState]\nWidth=400\nHeight=250\nLast_used_tab=1\n"},
                    UnknownPositionCase{"FirstSaveWritesNoPosition", "", kDesignSize,
                                        "[WindowState]\nWidth=400\nHeight=250\nLast_used_tab=1\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Settings, LoadingRunsTheToggledHandlersOfChangedControlsButNotAutoMonitors) {
    writeIni("[Settings]\nchkAutoMonitor=1\nchkTrayIcon=1\nchkNoDuplicate=1\nchkWeakDupe=0\n");
    // The file turns chkAutoMonitor on, yet its recorder sees no toggled signal while loading,
    // while other controls that changed do report theirs.
    session().LoadSettings(w.controls());

    EXPECT_TRUE(w.checked("chkAutoMonitor"));
    EXPECT_FALSE(w.toggled.contains(QStringLiteral("chkAutoMonitor")));
    EXPECT_TRUE(w.toggled.contains(QStringLiteral("chkTrayIcon")));      // off -> on
    // chkBackup is not in the file; its ticked default differs from the design state, so it is
    // reported.
    EXPECT_TRUE(w.toggled.contains(QStringLiteral("chkBackup")));        // off -> on (default)
    EXPECT_FALSE(w.toggled.contains(QStringLiteral("chkNoDuplicate")));  // unchanged
    EXPECT_FALSE(w.toggled.contains(QStringLiteral("chkWeakDupe")));     // unchanged

    // The handler is attached again afterwards.
    w.toggled.clear();
    // Unticking after loading reaches the recorder again, so the connection is back in effect.
    w.autoMonitor->setChecked(false);
    EXPECT_EQ(w.toggled, QStringList{QStringLiteral("chkAutoMonitor")});
}

TEST_F(Settings, UntickedBackupIsSavedAsBackupAndComesBackTicked) {
    SettingsSession first = session();
    first.LoadSettings(w.controls());
    w.button("chkBackup")->setChecked(false);
    first.SaveSettings(w.controls());
    // An unticked backup is written under chkBackup, and no chkProtect key appears.
    EXPECT_TRUE(ini().contains("\nchkBackup=0\n"));
    EXPECT_FALSE(ini().toLower().contains("chkprotect"));

    // A fresh window with design states reads the same file; chkBackup is never read, so it comes
    // back ticked.
    DesignWindow next;
    session().LoadSettings(next.controls());
    EXPECT_TRUE(next.checked("chkBackup"));
}

TEST_F(Settings, NoPageActiveIsSavedAsMinusOneUntilTheUserPicksAPage) {
    writeIni("[WindowState]\nLast_used_tab=7\n");
    SettingsSession s = session();
    s.LoadSettings(w.controls());
    // Showing the window and running the events lets visibility settle, so the check below sees
    // whether the current page is really shown.
    w.window.show();
    QApplication::processEvents();
    // After Last_used_tab=7 the tab widget still has a current widget, but it is hidden: no page
    // is shown.
    EXPECT_FALSE(w.pages->currentWidget()->isVisible());
    s.SaveSettings(w.controls());
    // While no page is shown the saved index is -1, not the tab bar's current index.
    EXPECT_TRUE(ini().startsWith("[WindowState]\nLast_used_tab=-1\n")) << ini().toStdString();

    // A click on the tab that looks current shows its page.
    QTabBar* bar = w.pages->tabBar();
    // Centre of the tab the bar marks current; sendEvent delivers the press to the bar at once,
    // with no event loop.
    const QPoint at = bar->tabRect(bar->currentIndex()).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    EXPECT_TRUE(w.pages->currentWidget()->isVisible());
    s.SaveSettings(w.controls());
    // Once its page shows, the current index, 0 here, is saved again.
    EXPECT_TRUE(ini().contains("\nLast_used_tab=0\n")) << ini().toStdString();

    // So does making a page current from code (a click on the category group).
    ShowNoPage(w.pages);
    EXPECT_EQ(ActivePageIndex(w.pages), -1);
    w.pages->setCurrentIndex(2);
    EXPECT_EQ(ActivePageIndex(w.pages), 2);
}

TEST_F(Settings, SavingMaximizedKeepsTheEarlierPlacementKeys) {
    // Placement keys as left by an earlier normal window.
    const QByteArray windowState =
        "[WindowState]\nLeft=10\nTop=20\nWidth=300\nHeight=200\nLast_used_tab=1\nMaximized=1\n";
    writeIni(windowState);
    SettingsSession s = session();
    s.LoadSettings(w.controls());
    ASSERT_TRUE(w.window.isMaximized());
    // Saving while maximized writes Maximized=1 and leaves the four placement keys as read, so the
    // section matches byte for byte up to [Updates].
    s.SaveSettings(w.controls());
    EXPECT_TRUE(ini().startsWith(QByteArray(windowState + "\n[Updates]\n"))) << ini().toStdString();
}

TEST_F(Settings, LastCheckIsKeptAndWrittenBackUnchanged) {
    writeIni("[Updates]\nLastCheck=3 Mar 2021\n");
    SettingsSession s = session();
    s.LoadSettings(w.controls());
    // lastCheck is a day count from day zero, as QDate::daysTo gives it.
    EXPECT_EQ(s.lastCheck(), QDate(1899, 12, 30).daysTo(QDate(2021, 3, 3)));
    s.SaveSettings(w.controls());
    // The stored text is written back as it was, in the same section.
    EXPECT_TRUE(ini().startsWith("[Updates]\nLastCheck=3 Mar 2021\n")) << ini().toStdString();
}

TEST_F(Settings, SpinEditWithTextThatIsNoNumberSavesItsMinimum) {
    SettingsSession s = session();
    s.LoadSettings(w.controls());
    // Setting the inner line edit's text changes only the text, without finishing the edit; saving
    // treats text that is no number as the minimum, 30.
    w.opacity->findChild<QLineEdit*>()->setText(QString());  // typed over, focus never left
    s.SaveSettings(w.controls());
    EXPECT_TRUE(ini().contains("\nspnOpacity=30\n")) << ini().toStdString();
}

// The separator file: what the box holds after loading, and what the file holds after saving.
struct SeparatorCase {
    const char* name;
    // Prepares the separator path before the session is created and loaded.
    std::function<void(const QString& path)> arrange;
    QString loaded;
    QByteArray savedFile;  // "<folder>" when the path is a folder
};

std::ostream& operator<<(std::ostream& os, const SeparatorCase& c) {
    return os << c.name;
}

class SeparatorFile : public Settings, public testing::WithParamInterface<SeparatorCase> {};

TEST_P(SeparatorFile, LoadsAndSaves) {
    const SeparatorCase& c = GetParam();
    c.arrange(separatorPath());
    SettingsSession s = session();
    {
        // Another open of the file holds its lock while the settings are loaded.
        QFile holder(separatorPath());
        // The case name picks the lock; only that case holds the file.
        const bool lock = QByteArrayView(c.name) == "LockedWhileLoading";
        if (lock) {
            ASSERT_TRUE(holder.open(QIODevice::ReadOnly));
            // An exclusive, non-blocking flock on a separate open of the file; it must succeed at
            // once or the test stops.
            ASSERT_EQ(::flock(holder.handle(), LOCK_EX | LOCK_NB), 0);
        }
        // The holder closes at the end of this block, releasing the lock before the save.
        s.LoadSettings(w.controls());
    }
    EXPECT_EQ(w.separator->Text(), c.loaded);
    s.SaveSettings(w.controls());
    // In the folder case the save must leave the folder in place, not replace it with a file.
    if (c.savedFile == "<folder>") {
        EXPECT_TRUE(QFileInfo(separatorPath()).isDir());
    } else {
        EXPECT_EQ(TempSettingsDir::read(separatorPath()), c.savedFile);
    }
}

// The UTF-8 byte order mark, with which every saved separator file starts.
const QByteArray kBom = "\xEF\xBB\xBF";

// A missing file gives the design text; a file holding only the mark or no bytes loads as empty
// text and saves as the mark alone; \n, \r and \r\n come back unchanged; a folder or a locked file
// leaves the design text, and after the locked load the file keeps its earlier bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, SeparatorFile,
    testing::Values(
        SeparatorCase{"Missing", [](const QString&) {}, kDesignSeparator,
                      kBom + kDesignSeparator.toUtf8()},
        SeparatorCase{"OnlyTheByteOrderMark",
                      [](const QString& p) { TempSettingsDir::write(p, kBom); }, QString(), kBom},
        SeparatorCase{"EmptyFile", [](const QString& p) { TempSettingsDir::write(p, ""); },
                      QString(), kBom},
        SeparatorCase{"TextWithLoneLineBreaks",
                      [](const QString& p) { TempSettingsDir::write(p, kBom + "\n==\r*\r\n"); },
                      QStringLiteral("\n==\r*\r\n"), kBom + "\n==\r*\r\n"},
        SeparatorCase{"AFolderIsKeptAndTheDesignTextUsed",
                      [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); }, kDesignSeparator,
                      "<folder>"},
        SeparatorCase{"LockedWhileLoading",
                      [](const QString& p) { TempSettingsDir::write(p, kBom + "keep me"); },
                      kDesignSeparator, kBom + "keep me"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Settings, FailedWriteRaisesAndStopsTheSave) {
    // A folder at the settings path makes the write fail.
    ASSERT_TRUE(QDir().mkpath(iniPath()));  // the settings path is taken by a folder
    SettingsSession s = session();
    s.LoadSettings(w.controls());
    try {
        s.SaveSettings(w.controls());
        // Reached only when SaveSettings returns normally.
        FAIL() << "no error raised";
    } catch (const SettingsWriteError& e) {
        // The message is the fixed text followed by the full settings path.
        EXPECT_EQ(e.message(), QStringLiteral("Unable to write to ") + iniPath());
    }
    // The folder in the way is neither removed nor replaced.
    EXPECT_TRUE(QFileInfo(iniPath()).isDir());
    EXPECT_FALSE(QFileInfo::exists(separatorPath())) << "the separator comes after the keys";
}

TEST_F(Settings, FreeFunctionsUseTheFolderOfTheSettingsFile) {
    writeIni("[Settings]\nspnOpacity=100\n");
    TempSettingsDir::write(separatorPath(), kBom + "++");
    // The free LoadSettings returns an owning pointer to the session, which SaveSettings takes
    // back through get(); Separator.data is found in the folder of iniPath.
    const auto s = LoadSettings(w.controls(), iniPath(), kCDates);
    EXPECT_EQ(w.opacity->value(), 100);
    EXPECT_EQ(w.separator->Text(), QStringLiteral("++"));
    w.separator->SetText(QStringLiteral("--"));
    SaveSettings(w.controls(), iniPath(), s.get());
    // The box's changed text reaches Separator.data beside the settings file.
    EXPECT_EQ(TempSettingsDir::read(separatorPath()), kBom + "--");
    // The opacity read at load is written back.
    EXPECT_TRUE(ini().contains("\nspnOpacity=100\n"));
}

}  // namespace
