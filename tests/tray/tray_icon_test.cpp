// TTrayIcon's rules against an in-memory notification area: the order of its mouse events, the
// image index and the animation, the tooltip, re-adding after the tray host restarts, the
// pop-up menu, and minimising its window to the tray.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPixmap>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <variant>
#include <vector>

#include "desktop/tray_icon.h"
#include "tests/support/case_name.h"
#include "tests/tray/fake_notification_area.h"

using namespace zazirev;
using zazirev::test::FakeNotificationArea;
using N = TrayNotification;

namespace {

using zazirev::test::PrintTo;

// n images of distinct colours; an image is known again by its cache key.
std::unique_ptr<TImageList> makeImages(int n) {
    // Hues step by 40 degrees, so the eight-image lists used here get eight different colours and
    // cache keys.
    auto list = std::make_unique<TImageList>();
    for (int i = 0; i < n; ++i) {
        QPixmap pixmap(16, 16);
        pixmap.fill(QColor::fromHsv(i * 40, 255, 255));
        list->add(QIcon(pixmap));
    }
    return list;
}

// Compares cache keys, so an icon counts as image i only if it shares that image's data; -1 when
// no image matches, including for any list of 0 images.
int imageIndexOf(const TImageList& list, const QIcon& icon) {
    for (int i = 0; i < list.Count(); ++i)
        if (list.image(i).cacheKey() == icon.cacheKey()) return i;
    return -1;
}

class TrayIconTest : public ::testing::Test {
protected:
    // The tray's address doubles as its id in the area, so id() + 1 names an icon that is not
    // there.
    NotificationArea::IconId id() const {
        return reinterpret_cast<NotificationArea::IconId>(&tray);
    }
    bool iconShown() const { return area.shown.contains(id()); }

    // Every event the icon raises, in order.
    void recordEvents(bool withDoubleClick) {
        // Any button other than left or right is logged as M.
        const auto button = [](Qt::MouseButton b) {
            return b == Qt::LeftButton ? "L" : b == Qt::RightButton ? "R" : "M";
        };
        tray.OnClick = [this](TTrayIcon*) { events << "click"; };
        // The double-click handler is installed only on request because its presence changes when
        // click is raised, as the event-order cases show.
        if (withDoubleClick) tray.OnDblClick = [this](TTrayIcon*) { events << "dblclick"; };
        tray.OnMouseDown = [this, button](TTrayIcon*, Qt::MouseButton b, Qt::KeyboardModifiers,
                                          QPoint) {
            events << QStringLiteral("down ") + button(b);
        };
        tray.OnMouseUp = [this, button](TTrayIcon*, Qt::MouseButton b, Qt::KeyboardModifiers,
                                        QPoint) { events << QStringLiteral("up ") + button(b); };
        tray.OnMouseMove = [this](TTrayIcon*, Qt::KeyboardModifiers, QPoint) { events << "move"; };
        tray.OnMouseEnter = [this](TTrayIcon*) { events << "enter"; };
        tray.OnMouseExit = [this](TTrayIcon*) { events << "exit"; };
        tray.OnBalloonHintClick = [this](TTrayIcon*) { events << "balloon click"; };
    }

    // Shows `images` cycling every 15 ms, and waits until the fourth one is up.
    void cycleFastPastTheThirdImage(TImageList& images) {
        tray.setIconList(&images);
        tray.setCycleInterval(15);
        tray.setIconVisible(true);
        tray.setCycleIcons(true);
        // An ASSERT here only returns from this helper; callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE so a timeout ends the test too.
        ASSERT_TRUE(QTest::qWaitFor([&] { return tray.IconIndex() >= 3; }, 5000));
    }

    // The area and window are declared before the tray, so they are built before it and destroyed
    // after it, and the tray can still reach both while it is destroyed, as when it removes its
    // icon.
    FakeNotificationArea area;
    QWidget window;
    TTrayIcon tray{&window, &area};
    // Filled by the handlers recordEvents installs, one tag per event.
    QStringList events;
};

// ---------------------------------------------------------------------------------------------
// Mouse events

struct Wait {
    // Runs the event loop for this many milliseconds, so timers inside the tray can fire.
    int ms;
};
struct MoveCursor {
    // Only changes where the fake reports the cursor; no notification is sent.
    QPoint to;
};
using Step = std::variant<N, Wait, MoveCursor>;

// One scripted run: notifications, waits and cursor moves applied in order, and the events
// expected; behaviour, enabled and enter/exit default to Win95, true and false.
struct EventOrderCase {
    const char* name;
    bool withDoubleClick;
    std::vector<Step> steps;
    QStringList expected;
    TBehavior behavior = TBehavior::bhWin95;
    bool enabled = true;
    bool enterExit = false;
};

class TrayIconEventOrder : public TrayIconTest,
                           public ::testing::WithParamInterface<EventOrderCase> {};

// Longer than the fake's double-click time of 60 ms, with room for a busy machine.
constexpr Wait kPastDoubleClick{250};

TEST_P(TrayIconEventOrder, RaisesEventsInOrder) {
    const EventOrderCase& c = GetParam();
    recordEvents(c.withDoubleClick);
    tray.setBehavior(c.behavior);
    tray.setEnabled(c.enabled);
    tray.setWantEnterExitEvents(c.enterExit);
    tray.setIconVisible(true);
    // Each step holds exactly one alternative, so exactly one of the three branches runs.
    for (const Step& step : c.steps) {
        if (const N* what = std::get_if<N>(&step)) area.send(id(), *what);
        if (const Wait* wait = std::get_if<Wait>(&step)) QTest::qWait(wait->ms);
        if (const MoveCursor* move = std::get_if<MoveCursor>(&step)) area.cursor = move->to;
    }
    // The joined list is printed on failure so the actual order can be read directly.
    EXPECT_EQ(events, c.expected) << events.join(", ").toStdString();
}

// With no double-click handler, click comes at the release between down and up; with one, click
// waits for the 60 ms double-click time and lands after up, and a double-click drops it.
// ContextMenu raises nothing under either behaviour, a disabled icon still reports a balloon
// click, and exit needs no notification: it comes during the 200 ms wait after the cursor moves
// away.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrayIconEventOrder,
    ::testing::Values(
        EventOrderCase{"ClickWithoutDoubleClickHandlerAtTheRelease",
                       false,
                       {N::LButtonDown, N::LButtonUp},
                       {"down L", "click", "up L"}},
        EventOrderCase{"SingleClickWithDoubleClickHandlerAfterTheDoubleClickTime",
                       true,
                       {N::LButtonDown, N::LButtonUp, kPastDoubleClick},
                       {"down L", "up L", "click"}},
        EventOrderCase{
            "DoubleClickRaisesNoClick",
            true,
            {N::LButtonDown, N::LButtonUp, N::LButtonDblClk, N::LButtonUp, kPastDoubleClick},
            {"down L", "up L", "dblclick", "up L"}},
        EventOrderCase{"LongPressClicksAtTheRelease",
                       true,
                       {N::LButtonDown, kPastDoubleClick, N::LButtonUp},
                       {"down L", "click", "up L"}},
        EventOrderCase{"ReleaseWithoutPressIsNoClick", false, {N::LButtonUp}, {"up L"}},
        EventOrderCase{"RightButtonWin95",
                       false,
                       {N::RButtonDown, N::RButtonUp, N::ContextMenu},
                       {"down R", "up R"}},
        EventOrderCase{"RightButtonWin2000",
                       false,
                       {N::RButtonDown, N::RButtonUp, N::ContextMenu},
                       {"down R", "up R"},
                       TBehavior::bhWin2000},
        EventOrderCase{"MiddleButton", false, {N::MButtonDown, N::MButtonUp}, {"down M", "up M"}},
        EventOrderCase{"DisabledIgnoresTheMouseButNotTheBalloon",
                       false,
                       {N::LButtonDown, N::LButtonUp, N::MouseMove, N::BalloonUserClick},
                       {"balloon click"},
                       TBehavior::bhWin95,
                       false},
        EventOrderCase{
            "EnterOnFirstMoveExitWhenThePointerLeaves",
            false,
            {N::MouseMove, N::MouseMove, MoveCursor{{300, 300}}, Wait{200}, N::MouseMove},
            {"enter", "move", "move", "exit", "enter", "move"},
            TBehavior::bhWin95,
            true,
            true},
        EventOrderCase{"NoEnterOrExitUnlessWanted",
                       false,
                       {N::MouseMove, MoveCursor{{300, 300}}, Wait{200}},
                       {"move"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Notifications carrying another id raise no event, even with handlers installed.
TEST_F(TrayIconTest, NotificationsOfAnotherIconAreIgnored) {
    recordEvents(false);
    area.send(id() + 1, N::LButtonDown);
    area.send(id() + 1, N::LButtonUp);
    EXPECT_TRUE(events.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Image index and animation

struct IndexCase {
    const char* name;
    int images;  // -1: no image list
    qint32 set;
    qint32 expected;
};

class TrayIconIndex : public TrayIconTest, public ::testing::WithParamInterface<IndexCase> {};

// Indexes are clamped: 20 in a list of 8 becomes 7, -4 becomes 0, no list gives 0 and an empty
// list gives -1; the shown picture is checked only when an image exists.
TEST_P(TrayIconIndex, ClampsToTheList) {
    const IndexCase& c = GetParam();
    auto list = c.images >= 0 ? makeImages(c.images) : nullptr;
    tray.setIconList(list.get());
    tray.setIconVisible(true);
    tray.setIconIndex(c.set);
    EXPECT_EQ(tray.IconIndex(), c.expected);
    if (list && c.expected >= 0) {
        EXPECT_EQ(imageIndexOf(*list, area.shown.value(id()).icon), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TrayIconIndex,
                         ::testing::Values(IndexCase{"PastTheEndGivesTheLast", 8, 20, 7},
                                           IndexCase{"InRangeIsKept", 8, 3, 3},
                                           IndexCase{"NegativeGivesTheFirst", 8, -4, 0},
                                           IndexCase{"NoListGivesZero", -1, 5, 0},
                                           IndexCase{"EmptyListGivesMinusOne", 0, 2, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The tray notices the list being destroyed with no call from the test: the list pointer becomes
// null and the index 0.
TEST_F(TrayIconTest, DestroyingTheImageListClearsIt) {
    auto list = makeImages(8);
    tray.setIconList(list.get());
    tray.setIconIndex(5);
    list.reset();
    EXPECT_EQ(tray.IconList(), nullptr);
    EXPECT_EQ(tray.IconIndex(), 0);
}

// The images shown, one entry per change of picture.
std::vector<int> framesShown(const TImageList& list, const QList<TrayIconData>& modified) {
    // A modify can repeat the same picture, so runs are collapsed: pictures 0, 0, 1, 2, 2 give {0,
    // 1, 2}.
    std::vector<int> frames;
    for (const TrayIconData& data : modified) {
        const int frame = imageIndexOf(list, data.icon);
        if (frames.empty() || frames.back() != frame) frames.push_back(frame);
    }
    return frames;
}

TEST_F(TrayIconTest, CyclesThroughEveryImageAndWraps) {
    auto list = makeImages(8);
    tray.setIconList(list.get());
    tray.setCycleInterval(15);
    tray.setIconVisible(true);
    std::vector<qint32> nextIndexes;
    // OnCycle receives a next index before wrapping: after image 7 it gets 8, while the picture
    // shown next is image 0, hence 1 to 8 then 1 below.
    tray.OnCycle = [&](TTrayIcon*, qint32 next) { nextIndexes.push_back(next); };
    // Drops the changes made while setting up, so only the animation's pictures are counted.
    area.modified.clear();

    tray.setCycleIcons(true);
    EXPECT_EQ(imageIndexOf(*list, area.shown.value(id()).icon), 0);  // at once
    // Ten cycle events at 15 ms take about 150 ms; the 5 s limit leaves room for a busy machine.
    ASSERT_TRUE(QTest::qWaitFor([&] { return nextIndexes.size() >= 10; }, 5000));
    tray.setCycleIcons(false);

    const std::vector<int> frames = framesShown(*list, area.modified);
    const std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 7, 0, 1};
    ASSERT_GE(frames.size(), expected.size());
    // Only the first ten pictures are compared because more ticks may land before cycling is
    // switched off.
    EXPECT_EQ(std::vector<int>(frames.begin(), frames.begin() + 10), expected);
    EXPECT_EQ(std::vector<qint32>(nextIndexes.begin(), nextIndexes.begin() + 9),
              (std::vector<qint32>{1, 2, 3, 4, 5, 6, 7, 8, 1}));
}

TEST_F(TrayIconTest, ChangingTheIntervalWhileCyclingRestartsAtTheFirstImage) {
    const auto list = makeImages(8);
    ASSERT_NO_FATAL_FAILURE(cycleFastPastTheThirdImage(*list));

    // Changing the interval while cycling goes back to image 0 and keeps the timer running at the
    // new interval.
    tray.setCycleInterval(5000);
    EXPECT_EQ(tray.IconIndex(), 0);
    EXPECT_EQ(imageIndexOf(*list, area.shown.value(id()).icon), 0);
    EXPECT_TRUE(tray.cycleTimer().isTicking());
    EXPECT_EQ(tray.cycleTimer().Interval(), 5000u);
}

TEST_F(TrayIconTest, ChangingTheIntervalWhileStillOnlyStoresIt) {
    auto list = makeImages(8);
    tray.setIconList(list.get());
    tray.setIconIndex(4);
    // Not cycling, so the interval is only stored: the index stays at 4 and the timer stays
    // disabled.
    tray.setCycleInterval(110);
    EXPECT_EQ(tray.CycleInterval(), 110u);
    EXPECT_EQ(tray.IconIndex(), 4);
    EXPECT_FALSE(tray.cycleTimer().Enabled());
}

TEST_F(TrayIconTest, StoppingOnTheFirstImageLeavesItShowing) {
    const auto list = makeImages(8);
    ASSERT_NO_FATAL_FAILURE(cycleFastPastTheThirdImage(*list));

    tray.setCycleIcons(false);
    // Stopping then choosing image 0 must leave nothing that changes the picture later: 100 ms,
    // over six 15 ms periods, bring no further modify.
    tray.setIconIndex(0);
    const int changes = area.modified.size();
    QTest::qWait(100);
    EXPECT_EQ(area.modified.size(), changes);
    EXPECT_EQ(imageIndexOf(*list, area.shown.value(id()).icon), 0);
}

TEST_F(TrayIconTest, AnimatesOnlyWhileTheIconIsInTheTray) {
    auto list = makeImages(8);
    tray.setIconList(list.get());
    tray.setCycleInterval(110);
    // Cycling is asked for while the icon is hidden: the wish is kept, but the timer runs only
    // while the icon is in the area.
    tray.setCycleIcons(true);
    EXPECT_FALSE(tray.cycleTimer().isTicking());
    tray.setIconVisible(true);
    EXPECT_TRUE(tray.cycleTimer().isTicking());
    tray.setIconVisible(false);
    EXPECT_FALSE(tray.cycleTimer().isTicking());
    EXPECT_TRUE(tray.CycleIcons());
}

// ---------------------------------------------------------------------------------------------
// Tooltip

struct TipCase {
    const char* name;
    QString hint;
    bool showHint;
    QString expected;
};

class TrayIconTip : public TrayIconTest, public ::testing::WithParamInterface<TipCase> {};

TEST_P(TrayIconTip, SendsAtMost127Characters) {
    const TipCase& c = GetParam();
    tray.setIconVisible(true);
    tray.setShowHint(c.showHint);
    tray.setHint(c.hint);
    // The fake keeps the tip the tray last sent, so this reads what the desktop would show.
    EXPECT_EQ(area.shown.value(id()).tip, c.expected);
}

const QString kLongHint = [] {
    QString text;
    // 200 letters cycling through a to z, well past the 127-unit limit.
    for (int i = 0; i < 200; ++i) text += QChar(u'a' + i % 26);
    return text;
}();
// 126 letters and then a character outside the BMP, which takes two UTF-16 units.
const QString kSplitPair = QString(126, u'x') + QString::fromUtf8("\xF0\x9F\x93\x8B") + "tail";

// In the split-pair case, 126 letters plus a two-unit character would need 128 units, one too
// many, so the whole character is dropped and the cut lands at 126.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrayIconTip,
    ::testing::Values(TipCase{"LongHintIsCut", kLongHint, true, kLongHint.left(127)},
                      TipCase{"ShortHintWhole", "Zazirev", true, "Zazirev"},
                      TipCase{"ShowHintOffGivesNone", "Zazirev", false, QString()},
                      TipCase{"EmptyHintGivesNone", QString(), true, QString()},
                      TipCase{"CutNeverSplitsACharacter", kSplitPair, true, QString(126, u'x')}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The tray host restarting

struct RestartCase {
    const char* name;
    bool iconVisible;
};

class TrayIconHostRestart : public TrayIconTest,
                            public ::testing::WithParamInterface<RestartCase> {};

TEST_P(TrayIconHostRestart, IconComesBackOnlyWhenMeantToBeShown) {
    // The fake's restart clears every icon and then emits areaLost and areaCreated; only an icon
    // meant to be shown is added again, and IconVisible keeps its value either way.
    tray.setIconVisible(GetParam().iconVisible);
    area.restartHost();
    EXPECT_EQ(iconShown(), GetParam().iconVisible);
    EXPECT_EQ(tray.IconVisible(), GetParam().iconVisible);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrayIconHostRestart,
                         ::testing::Values(RestartCase{"Shown", true},
                                           RestartCase{"Hidden", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Pop-up menu

struct PopupCase {
    const char* name;
    bool leftPopup;
    std::vector<N> notifications;
    bool opens;
    bool defaultItemClicked;
};

class TrayIconPopup : public TrayIconTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(TrayIconPopup, OpensOnThePress) {
    const PopupCase& c = GetParam();
    // The default action matters only to the double-click cases, which expect it triggered when
    // left popup is off.
    QMenu menu;
    QAction* item = menu.addAction("Monitor");
    menu.setDefaultAction(item);
    bool clicked = false;
    QObject::connect(item, &QAction::triggered, [&] { clicked = true; });
    tray.setPopupMenu(&menu);
    tray.setLeftPopup(c.leftPopup);
    tray.setIconVisible(true);
    area.cursor = {40, 50};

    // The menu runs its own loop until it closes; close it from inside that loop.
    QWidget* opened = nullptr;
    QPoint openedAt;
    // Opening the menu runs a nested loop inside area.send, so this timer, firing within that loop
    // every 20 ms, records and closes the popup.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            opened = popup;
            openedAt = popup->pos();
            popup->close();
        }
    });
    closer.start(20);
    for (N what : c.notifications) area.send(id(), what);
    QTest::qWait(50);

    // Comparing with &menu checks it is this menu that opened, not just any popup.
    EXPECT_EQ(opened == &menu, c.opens);
    if (c.opens) {
        // The menu opens at the fake's cursor, set to (40, 50) above.
        EXPECT_EQ(openedAt, area.cursor);
    }
    EXPECT_EQ(clicked, c.defaultItemClicked);
}

// Only a press opens the menu: the right press always, the left press only with left popup on; a
// double-click triggers the default item only when left popup is off.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrayIconPopup,
    ::testing::Values(
        PopupCase{"RightPress", false, {N::RButtonDown}, true, false},
        PopupCase{"RightReleaseAlone", false, {N::RButtonUp}, false, false},
        PopupCase{"LeftPressWithoutLeftPopup", false, {N::LButtonDown}, false, false},
        PopupCase{"LeftPressWithLeftPopup", true, {N::LButtonDown}, true, false},
        PopupCase{"DoubleClickClicksTheDefaultItem", false, {N::LButtonDblClk}, false, true},
        PopupCase{"DoubleClickWithLeftPopupDoesNot", true, {N::LButtonDblClk}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Minimise to tray and back

struct MinimizeCase {
    const char* name;
    bool minimizeToTray;
    bool areaAvailable;
    bool hidden;  // the window is hidden and its icon in the tray
};

class TrayIconMinimize : public TrayIconTest, public ::testing::WithParamInterface<MinimizeCase> {};

TEST_P(TrayIconMinimize, MovesTheWindowToTheTrayOnlyWhenThatIsSafe) {
    const MinimizeCase& c = GetParam();
    int minimizeEvents = 0;
    tray.OnMinimizeToTray = [&](TTrayIcon*) { ++minimizeEvents; };
    tray.setMinimizeToTray(c.minimizeToTray);
    // An unavailable area stands for no tray host; the NoTrayHost case expects the window to stay
    // visible then.
    area.available = c.areaAvailable;
    window.show();
    window.showMinimized();
    // The checks wait 20 ms so that the tray's reaction to the minimise can run.
    QTest::qWait(20);

    EXPECT_EQ(window.isVisible(), !c.hidden);
    EXPECT_EQ(iconShown(), c.hidden);
    EXPECT_EQ(minimizeEvents, c.hidden ? 1 : 0);
    // Hiding the window removes its taskbar entry once, recorded as a single false.
    EXPECT_EQ(area.taskbarChanges, c.hidden ? QList<bool>{false} : QList<bool>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, TrayIconMinimize,
                         ::testing::Values(MinimizeCase{"OptionOn", true, true, true},
                                           MinimizeCase{"OptionOff", false, true, false},
                                           MinimizeCase{"NoTrayHost", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrayIconTest, PutIconOnlyInTaskBringsTheWindowBack) {
    tray.setMinimizeToTray(true);
    window.show();
    window.showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 1000));

    // Bringing the window back takes the icon out of the area, clears IconVisible and shows the
    // taskbar entry again, the true after the earlier false.
    tray.PutIconOnlyInTask();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
    EXPECT_FALSE(iconShown());
    EXPECT_FALSE(tray.IconVisible());
    EXPECT_EQ(area.taskbarChanges, (QList<bool>{false, true}));
}

TEST_F(TrayIconTest, PutIconOnlyInTaskWithoutAnIconStillRestoresTheWindow) {
    window.show();
    window.showMinimized();
    // No icon was ever added, yet the window is restored and nothing is added to the area.
    tray.PutIconOnlyInTask();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
    EXPECT_FALSE(iconShown());
}

TEST_F(TrayIconTest, TheWindowComesBackWhenTheTrayHostGoesAway) {
    tray.setMinimizeToTray(true);
    window.show();
    window.showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 1000));

    // Clearing the icons before areaLost mimics a host that exits and stays gone.
    area.shown.clear();
    Q_EMIT area.areaLost();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
    // Losing the area while the window is in the tray restores it and clears IconVisible, showing
    // the taskbar entry again.
    EXPECT_FALSE(tray.IconVisible());
    EXPECT_EQ(area.taskbarChanges, (QList<bool>{false, true}));
    // A host that starts again later does not take the window away.
    Q_EMIT area.areaCreated();
    // IconVisible was cleared, so the new host gets no icon.
    EXPECT_FALSE(iconShown());
    EXPECT_TRUE(window.isVisible());
}

TEST_F(TrayIconTest, PutIconOnlyInTrayKeepsTheWindow) {
    window.show();
    // Putting the icon in the tray on request leaves a visible window visible, but still hides its
    // taskbar entry.
    tray.PutIconOnlyInTray();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(iconShown());
    EXPECT_EQ(area.taskbarChanges, QList<bool>{false});
}

TEST_F(TrayIconTest, DestroyingTheIconRemovesItFromTheTray) {
    auto other = std::make_unique<TTrayIcon>(&window, &area);
    other->setIconVisible(true);
    const auto otherId = reinterpret_cast<NotificationArea::IconId>(other.get());
    ASSERT_TRUE(area.shown.contains(otherId));
    // Destroying a tray icon removes its icon from the area with no explicit call.
    other.reset();
    EXPECT_FALSE(area.shown.contains(otherId));
}

}  // namespace
