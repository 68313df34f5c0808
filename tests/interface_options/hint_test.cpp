// The current hint, the hint event and the three hint modes.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <vector>

#include "app/hint_look.h"
#include "app/hint_mode.h"
#include "app/hint_tracker.h"
#include "tests/interface_options/main_form_fixture.h"

namespace zazirev {
namespace {

struct EffectCase {
    const char* name;
    HintMode mode;
    QString hint;
    bool tooltipsOn;
    std::optional<QString> statusText;
};

// Each row runs HintEffectOf once. A std::nullopt statusText leaves the status bar alone, while an
// empty string empties it. In status bar mode only the part after the first '|' is shown, later
// bars included: "Short|Long|more" gives "Long|more".
TEST(HintEffect, EachModeSwitchesTooltipsAndTheStatusBar) {
    const std::vector<EffectCase> cases = {
        {"off", HintMode::Off, "Trim spaces", false, std::nullopt},
        {"tooltips leave the status bar alone", HintMode::Tooltips, "Trim spaces", true,
         std::nullopt},
        {"tooltips, empty hint", HintMode::Tooltips, "", true, std::nullopt},
        {"status bar shows the hint", HintMode::StatusBar, "Trim spaces", true, "Trim spaces"},
        {"status bar shows the long part", HintMode::StatusBar, "Short|Long|more", true,
         "Long|more"},
        {"status bar emptied by an empty hint", HintMode::StatusBar, "", true, ""},
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.name);
        const HintEffect effect = HintEffectOf(c.mode, c.hint);
        EXPECT_EQ(effect.tooltipsOn, c.tooltipsOn);
        EXPECT_EQ(effect.statusText, c.statusText);
    }
}

// Each run of CR and LF characters becomes one space: "\r\n" becomes a single space, and "\r\r",
// "\n\r\n\r" each become one space, so "a\r\rb\n\r\n\rc" gives "a b c".
TEST(HintEffect, StatusBarShowsLineBreaksAsSpaces) {
    EXPECT_EQ(OneLineHint("PAD\r\n(captured text)"), "PAD (captured text)");
    EXPECT_EQ(OneLineHint("a\r\rb\n\r\n\rc"), "a b c");
}

// Widgets with and without hints: a group with a hint holding a box with its own hint and a
// label without one, and a bare panel beside it.
class HintTrackerTest : public ::testing::Test {
protected:
    // Only group and box get a "hint" property, so pointing at plainLabel can show whether a
    // widget without one takes its group's hint. The minimum sizes give every widget an area the
    // pointer can land on.
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        auto* groupLayout = new QVBoxLayout(group);
        groupLayout->addWidget(box);
        groupLayout->addWidget(plainLabel);
        layout->addWidget(group);
        layout->addWidget(bare);
        group->setProperty("hint", "group hint");
        box->setProperty("hint", "box hint");
        for (QWidget* w : std::initializer_list<QWidget*>{group, box, plainLabel, bare})
            w->setMinimumSize(80, 30);
        window.resize(200, 200);
        window.show();
        // The window must be active and exposed before synthetic mouse moves reach its widgets;
        // otherwise the tracker sees no pointer changes.
        QApplication::setActiveWindow(&window);
        QVERIFY_WINDOW_EXPOSED();
    }
    // A failing ASSERT_TRUE here returns only from this helper, not from SetUp.
    void QVERIFY_WINDOW_EXPOSED() { ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)); }

    // The pointer goes to the widget's centre, and processEvents delivers the move before the
    // caller reads the tracker.
    void pointAt(QWidget* w) {
        QTest::mouseMove(w, w->rect().center());
        QApplication::processEvents();
    }

    // Members are built in declaration order, so window exists before the children that take it as
    // parent. Those children are deleted with it.
    QWidget window;
    QWidget* group = new QWidget(&window);
    QLabel* box = new QLabel("box", group);
    QLabel* plainLabel = new QLabel("label", group);
    QWidget* bare = new QWidget(&window);
    // The tracker reads the property of this name.
    HintTracker tracker{"hint"};
};

TEST_F(HintTrackerTest, CurrentHintFollowsThePointerAndChangesAreReportedOnce) {
    struct Step {
        const char* name;
        QWidget* target;
        QString hint;
        QStringList reported;  // the hint events this move raised
    };
    // The spy is cleared before each step, so it holds only the events that one move raised.
    QSignalSpy spy(&tracker, &HintTracker::hintChanged);
    // The steps run in order, each starting where the last left the pointer. From plainLabel to
    // group the hint stays "group hint", so no event is raised. Moving onto bare reports an empty
    // hint.
    const std::vector<Step> steps = {
        {"onto a widget with a hint", box, "box hint", {"box hint"}},
        {"onto one without, inside a hinted group", plainLabel, "group hint", {"group hint"}},
        {"within the same hint", group, "group hint", {}},
        {"onto an area without a hint", bare, "", {""}},
        {"straight back to the box", box, "box hint", {"box hint"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        spy.clear();
        pointAt(s.target);
        EXPECT_EQ(tracker.currentHint(), s.hint);
        QStringList reported;
        // The first argument of each emission is the new hint.
        for (const QList<QVariant>& args : spy) reported << args.at(0).toString();
        EXPECT_EQ(reported, s.reported);
    }
}

// The hint comes from the menu's active action. No active action, or an action without the
// property, gives an empty hint.
TEST_F(HintTrackerTest, HighlightedMenuEntryGivesTheHint) {
    QMenu menu;
    QAction* hinted = menu.addAction("Monitor");
    hinted->setProperty("hint", "Monitor the clipboard");
    QAction* plain = menu.addAction("Stop");
    EXPECT_EQ(tracker.hintOf(&menu), "");
    menu.setActiveAction(hinted);
    EXPECT_EQ(tracker.hintOf(&menu), "Monitor the clipboard");
    menu.setActiveAction(plain);
    EXPECT_EQ(tracker.hintOf(&menu), "");
}

// The window's CanShowHint on each hint event, in each mode.
class CanShowHintTest : public testing::MainFormFixture {};

struct ModeCase {
    const char* name;
    const char* radio;
    // Pointers to members let each row name a widget of the form's ui, read as ui.*from.
    QWidget* MainFormUi::*from;
    QWidget* MainFormUi::*to;
    QString statusAfter;  // "<kept>" when the status bar keeps its text
    bool tooltipsOn;
};

// Each case first points at `from` and only then picks the mode and sets the status text. The move
// from `from` to `to` crosses between chkTrim, which has a hint, and Panel1, which has none. So
// the results show only what that one hint event does under the chosen mode.
TEST_F(CanShowHintTest, EachModeOnTheNextHintEvent) {
    writeSettings("[Settings]\nchkAutoMonitor=0\n");
    ASSERT_NO_FATAL_FAILURE(start());
    MainFormUi& ui = form->ui;
    ui.PageControl->setCurrentWidget(ui.tabSettings);
    const QString kept = "Captured: 3";
    const QString trimHint = "Trim empty spaces at the ends of the collected text.";
    using W = QWidget* MainFormUi::*;
    const std::vector<ModeCase> cases = {
        {"status bar: a check box's hint", "radHintsStatBar", W(&MainFormUi::Panel1),
         W(&MainFormUi::chkTrim), trimHint, true},
        {"status bar: no hint empties a capture count", "radHintsStatBar", W(&MainFormUi::chkTrim),
         W(&MainFormUi::Panel1), "", true},
        {"tooltips: the status bar keeps its text", "radHintsTooltips", W(&MainFormUi::Panel1),
         W(&MainFormUi::chkTrim), kept, true},
        {"tooltips: also when the hint empties", "radHintsTooltips", W(&MainFormUi::chkTrim),
         W(&MainFormUi::Panel1), kept, true},
        {"off: no tooltips, status bar kept", "radHintsOff", W(&MainFormUi::Panel1),
         W(&MainFormUi::chkTrim), kept, false},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::mouseMove(ui.*c.from, (ui.*c.from)->rect().center());
        QApplication::processEvents();
        form->findChild<QAbstractButton*>(c.radio)->setChecked(true);
        ui.StatBar->showMessage(kept);
        QTest::mouseMove(ui.*c.to, (ui.*c.to)->rect().center());
        QApplication::processEvents();
        EXPECT_EQ(ui.StatBar->currentMessage(), c.statusAfter);
        EXPECT_EQ(TooltipsEnabled(), c.tooltipsOn);
    }
}

// The pointer rests on the radio button before the click, so the click itself is not a move onto a
// new hint. Tooltips stay on until the move onto chkTrim raises the next hint event.
TEST_F(CanShowHintTest, TheModeTakesEffectAtTheNextHintEventNotAtTheClick) {
    writeSettings("[Settings]\nchkAutoMonitor=0\n");
    ASSERT_NO_FATAL_FAILURE(start());
    MainFormUi& ui = form->ui;
    ui.PageControl->setCurrentWidget(ui.tabSettings);
    QTest::mouseMove(ui.radHintsOff, ui.radHintsOff->rect().center());
    QApplication::processEvents();
    ASSERT_TRUE(TooltipsEnabled());
    clickBox(ui.radHintsOff);
    QApplication::processEvents();
    ASSERT_TRUE(ui.radHintsOff->isChecked());
    EXPECT_TRUE(TooltipsEnabled());
    QTest::mouseMove(ui.chkTrim, ui.chkTrim->rect().center());
    QApplication::processEvents();
    EXPECT_FALSE(TooltipsEnabled());
}

}  // namespace
}  // namespace zazirev
