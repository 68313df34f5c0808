/*
 * Checks THyperlinkLabel's look and behaviour under synthetic pointer and key events. The
 * parameterized test runs each LabelCase's steps and checks caption colour and underline after
 * every step, then the visited flag, the count of clicked signals and the URLs opened. Cases with
 * a succeeding opening install a UrlSink for the zazirev-test scheme and count its openings.
 * Failing cases install a NoOpener instead and check only the look, the visited flag and the
 * clicks. The single tests cover defaults, the colour setters, the link hint tooltip, the
 * activating handler and its order, mouse edge cases, pointer signals and About.
 */
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>
#include <optional>
#include <vector>

#include "tests/desktop/message_recorder.h"
#include "tests/hyperlink/url_sink.h"
#include "tests/support/case_name.h"
#include "widgets/hyperlink_label.h"

using namespace Qt::StringLiterals;
using zazirev::THyperlinkLabel;
using zazirev::testing::NoOpener;
using zazirev::testing::UrlSink;

namespace {

// The label's default colours: not visited, visited and under the pointer, as
// StartsAsAPlainBlueLinkWithAHandCursor asserts.
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kPurple(128, 0, 128);
const QString kLink = u"zazirev-test://forum/viewforum.php?f=8"_s;

void enter(THyperlinkLabel& label) {
    // Local, scene and global positions are all (2,2). sendEvent delivers at once, without moving
    // any real pointer.
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(&label, &event);
}
void leave(THyperlinkLabel& label) {
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(&label, &event);
}

enum class Action { Enter, Leave, Click, Return, Space };
enum class Opening { Succeeds, Fails };

struct Look {
    QColor colour;
    bool underline;
};

struct LabelCase {
    const char* name;
    QString link;
    Opening opening;
    bool visitedBefore;
    // Set on the font before any event, to see whether the label keeps or drops it.
    bool underlinedFont;  // the form gave the label an underlined font
    Look initially;
    // Each look is compared right after its action, so a wrong step shows its index in the
    // failure.
    std::vector<std::pair<Action, Look>> steps;  // each action and the look right after it
    bool visitedAfter;
    // Compared with the sink's count only when a sink exists.
    int openedAfter;
};

using zazirev::test::PrintTo;

// The About window's link as the tests click it: "Support", sized to its text, to `link`.
void makeSupportLink(THyperlinkLabel& label, const QString& link) {
    label.setText(u"Support"_s);
    // Sized to its text, so a click at the widget's centre and a release past its width fall
    // inside and outside the text.
    label.adjustSize();
    label.setLink(link);
}

class HyperlinkLabelLook : public ::testing::TestWithParam<LabelCase> {};

TEST_P(HyperlinkLabelLook, FollowsPointerAndOpenings) {
    const LabelCase& c = GetParam();
    std::optional<UrlSink> sink;
    std::optional<NoOpener> noOpener;
    if (c.opening == Opening::Succeeds)
        sink.emplace(u"zazirev-test"_s);
    else
        noOpener.emplace();

    THyperlinkLabel label;
    makeSupportLink(label, c.link);
    if (c.underlinedFont) {
        QFont font = label.font();
        font.setUnderline(true);
        label.setFont(font);
    }
    // Set before the spy exists, so it raises no counted click.
    label.setVisited(c.visitedBefore);
    QSignalSpy clicks(&label, &THyperlinkLabel::clicked);

    EXPECT_EQ(label.CaptionColor(), c.initially.colour);
    EXPECT_EQ(label.font().underline(), c.initially.underline);
    int clicksExpected = 0;
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const auto& [action, look] = c.steps[i];
        switch (action) {
            case Action::Enter:
                enter(label);
                break;
            case Action::Leave:
                leave(label);
                break;
            case Action::Click:
                QTest::mouseClick(&label, Qt::LeftButton);
                break;
            case Action::Return:
                QTest::keyClick(&label, Qt::Key_Return);
                break;
            case Action::Space:
                QTest::keyClick(&label, Qt::Key_Space);
                break;
        }
        // Click, Return and Space each raise clicked, whether or not the opening succeeds. Two key
        // steps expect two clicks.
        if (action != Action::Enter && action != Action::Leave) ++clicksExpected;
        EXPECT_EQ(label.CaptionColor(), look.colour) << "after step " << i;
        EXPECT_EQ(label.font().underline(), look.underline) << "after step " << i;
    }
    EXPECT_EQ(label.Visited(), c.visitedAfter);
    EXPECT_EQ(clicks.count(), clicksExpected);
    if (sink) {
        // An opening is counted only when it reached the sink. A failed or empty-link opening adds
        // nothing.
        ASSERT_EQ(sink->opened.size(), c.openedAfter);
        for (const QUrl& url : sink->opened) EXPECT_EQ(url.toString(), c.link);
    }
}

// Colours are checked after each step. A successful click while hovering turns purple at once
// instead of staying red. Entering again shows red, and leaving shows purple. A failed opening
// clears a visited flag set earlier and turns blue. An empty link raises clicked but opens nothing
// and keeps the hover look.
INSTANTIATE_TEST_SUITE_P(
    Hyperlink, HyperlinkLabelLook,
    ::testing::Values(LabelCase{"HoverThenLeave",
                                kLink,
                                Opening::Succeeds,
                                false,
                                false,
                                {kBlue, false},
                                {{Action::Enter, {kRed, true}}, {Action::Leave, {kBlue, false}}},
                                false,
                                0},
                      LabelCase{"UnderlinedFontLosesItsUnderlineOnFirstLeave",
                                kLink,
                                Opening::Succeeds,
                                false,
                                true,
                                {kBlue, true},
                                {{Action::Enter, {kRed, true}}, {Action::Leave, {kBlue, false}}},
                                false,
                                0},
                      LabelCase{"OpeningTurnsPurpleAtOnceWhilePointerIsOver",
                                kLink,
                                Opening::Succeeds,
                                false,
                                false,
                                {kBlue, false},
                                {{Action::Enter, {kRed, true}},
                                 {Action::Click, {kPurple, true}},
                                 {Action::Leave, {kPurple, false}},
                                 {Action::Enter, {kRed, true}},
                                 {Action::Leave, {kPurple, false}}},
                                true,
                                1},
                      LabelCase{"FailedOpeningTurnsBlueAlsoWhenVisitedBefore",
                                kLink,
                                Opening::Fails,
                                true,
                                false,
                                {kPurple, false},
                                {{Action::Enter, {kRed, true}},
                                 {Action::Click, {kBlue, true}},
                                 {Action::Leave, {kBlue, false}}},
                                false,
                                0},
                      LabelCase{
                          "EnterAndSpaceOpenFromTheKeyboard",
                          kLink,
                          Opening::Succeeds,
                          false,
                          false,
                          {kBlue, false},
                          {{Action::Return, {kPurple, false}}, {Action::Space, {kPurple, false}}},
                          true,
                          2},
                      LabelCase{"KeyboardOpeningThatFailsStaysBlue",
                                kLink,
                                Opening::Fails,
                                false,
                                false,
                                {kBlue, false},
                                {{Action::Return, {kBlue, false}}},
                                false,
                                0},
                      LabelCase{"EmptyLinkOnlyRaisesTheClick",
                                QString(),
                                Opening::Succeeds,
                                false,
                                false,
                                {kBlue, false},
                                {{Action::Enter, {kRed, true}}, {Action::Click, {kRed, true}}},
                                false,
                                0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HyperlinkLabel, StartsAsAPlainBlueLinkWithAHandCursor) {
    THyperlinkLabel label;
    EXPECT_FALSE(label.About());
    EXPECT_FALSE(label.LinkHint());
    EXPECT_FALSE(label.Visited());
    EXPECT_FALSE(label.MouseOver());
    EXPECT_TRUE(label.Link().isEmpty());
    EXPECT_EQ(label.VisitedColor(), kPurple);
    EXPECT_EQ(label.NotVisitedColor(), kBlue);
    EXPECT_EQ(label.OverColor(), kRed);
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
    // Tab focus is needed for the Return and Space cases to reach the label from the keyboard.
    EXPECT_TRUE(label.focusPolicy() & Qt::TabFocus);
    const QFont font = label.font();
    EXPECT_FALSE(font.bold() || font.italic() || font.underline() || font.strikeOut());
}

TEST(HyperlinkLabel, ColourSettersRecolourOnlyTheColourShown) {
    THyperlinkLabel label;
    label.setNotVisitedColor(Qt::darkGreen);
    EXPECT_EQ(label.CaptionColor(), QColor(Qt::darkGreen));
    // The visited colour is stored but not shown while the label is not visited.
    label.setVisitedColor(Qt::gray);  // not visited: no change
    EXPECT_EQ(label.CaptionColor(), QColor(Qt::darkGreen));

    enter(label);
    // While the pointer is over the label, only the hover colour is shown, so the two setters
    // after it leave magenta in place.
    label.setOverColor(Qt::magenta);
    EXPECT_EQ(label.CaptionColor(), QColor(Qt::magenta));
    label.setNotVisitedColor(Qt::cyan);
    label.setVisitedColor(Qt::yellow);
    EXPECT_EQ(label.CaptionColor(), QColor(Qt::magenta));
    // This differs from a click while hovering, which also turns purple but comes from the
    // opening's own result.
    label.setVisited(true);  // from outside: the visited colour even while over it
    EXPECT_EQ(label.CaptionColor(), QColor(Qt::yellow));

    leave(label);
    // Leaving shows the visited colour, and later visited-colour changes show at once.
    EXPECT_EQ(label.CaptionColor(), QColor(Qt::yellow));
    label.setVisitedColor(Qt::darkRed);
    EXPECT_EQ(label.CaptionColor(), QColor(Qt::darkRed));
}

TEST(HyperlinkLabel, LinkHintTakesEffectAtTheNextLink) {
    THyperlinkLabel label;
    label.setLink(kLink);
    EXPECT_TRUE(label.toolTip().isEmpty());
    // The hint is read only when a link is set, so turning it on alone leaves the tooltip empty.
    label.setLinkHint(true);
    EXPECT_TRUE(label.toolTip().isEmpty());
    label.setLink(kLink);
    EXPECT_EQ(label.toolTip(), kLink);
    // Turning the hint off does not clear the old tooltip, and a new link with the hint off keeps
    // it.
    label.setLinkHint(false);
    label.setLink(u"zazirev-test://other"_s);
    EXPECT_EQ(label.toolTip(), kLink);
}

TEST(HyperlinkLabel, ActivatingHandlerDecidesAfterTheClickWasRaised) {
    UrlSink sink(u"zazirev-test"_s);
    THyperlinkLabel label;
    makeSupportLink(label, kLink);
    std::vector<QString> order;
    QObject::connect(&label, &THyperlinkLabel::clicked, [&] { order.push_back(u"click"_s); });
    bool allow = false;
    // The handler receives the label and a flag that starts true because a link is set. What it
    // leaves in the flag decides whether the opening goes ahead.
    label.setOnLinkActivating([&](THyperlinkLabel* sender, bool& canActivate) {
        EXPECT_EQ(sender, &label);
        EXPECT_TRUE(canActivate);  // a link is set
        order.push_back(u"asked"_s);
        canActivate = allow;
    });

    QTest::mouseClick(&label, Qt::LeftButton);
    // clicked is raised before the handler is asked, and a refusal opens nothing and leaves the
    // label not visited.
    EXPECT_EQ(order, (std::vector<QString>{u"click"_s, u"asked"_s}));
    EXPECT_TRUE(sink.opened.isEmpty());
    EXPECT_FALSE(label.Visited());

    allow = true;
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(sink.opened.size(), 1);
    EXPECT_TRUE(label.Visited());
}

TEST(HyperlinkLabel, AllowedEmptyLinkFailsAndIsNotVisited) {
    THyperlinkLabel label;
    label.setVisited(true);
    label.setOnLinkActivating([](THyperlinkLabel*, bool& canActivate) {
        // With no link the flag starts false. Forcing it true still ends in a failed opening,
        // which clears the visited flag and shows blue.
        EXPECT_FALSE(canActivate);
        canActivate = true;
    });
    label.Visit();
    EXPECT_FALSE(label.Visited());
    EXPECT_EQ(label.CaptionColor(), kBlue);
}

TEST(HyperlinkLabel, PressOutsideOrReleaseOutsideIsNoClick) {
    UrlSink sink(u"zazirev-test"_s);
    THyperlinkLabel label;
    makeSupportLink(label, kLink);
    QSignalSpy clicks(&label, &THyperlinkLabel::clicked);
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(2, 2));
    // Pressed at (2,2) and released 5 px past the right edge, so there is no click. A right-button
    // click below is no click either.
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(label.width() + 5, 2));
    QTest::mouseClick(&label, Qt::RightButton);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(sink.opened.isEmpty());
}

TEST(HyperlinkLabel, PointerSignalsFollowEnterAndLeave) {
    THyperlinkLabel label;
    QSignalSpy entered(&label, &THyperlinkLabel::mouseEntered);
    QSignalSpy left(&label, &THyperlinkLabel::mouseLeft);
    enter(label);
    EXPECT_TRUE(label.MouseOver());
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(left.count(), 0);
    leave(label);
    // Each enter and leave raises its signal exactly once and toggles MouseOver.
    EXPECT_FALSE(label.MouseOver());
    EXPECT_EQ(left.count(), 1);
}

TEST(HyperlinkLabel, AboutShowsTheComponentNoteAndStaysFalse) {
    zazirev::testing::MessageRecorder recorder;
    THyperlinkLabel label;
    // Setting About to true only shows one plain message naming the component, and the property
    // stays false. Setting it to false shows nothing.
    label.setAbout(true);
    EXPECT_FALSE(label.About());
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].kind, zazirev::MessageKind::Plain);
    EXPECT_EQ(recorder.messages[0].text, u"Hyperlink Label 2.0"_s);
    label.setAbout(false);
    EXPECT_EQ(recorder.messages.size(), 1u);
}

}  // namespace
