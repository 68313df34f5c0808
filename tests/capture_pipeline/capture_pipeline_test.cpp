// The capture pipeline on real check boxes, a real pad and separator box; tones, the clipboard
// and the auto-save are recorded in one event log so that their order shows.
#include "capture/capture_pipeline.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QStatusBar>
#include <QWidget>
#include <algorithm>
#include <iomanip>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "capture/clipboard.h"
#include "capture/tone.h"
#include "pad/exact_text_edit.h"
#include "pad/zazev_memo.h"
#include "storage/text_file.h"
#include "tests/support/case_name.h"

// Readable failure messages for QString comparisons.
// Control characters and non-ASCII code units are escaped; long texts are cut.
inline void PrintTo(const QString& text, std::ostream* os) {
    // Only the first 200 code units are printed, so a 5000-unit line fails with a short message;
    // the total length is then appended after "...".
    constexpr qsizetype shown = 200;
    *os << '"';
    // The view is cut to at most text.size() code units, because QStringView::first must not be
    // asked for more units than the string holds.
    for (QChar c : QStringView(text).first(std::min(text.size(), shown))) {
        const char16_t u = c.unicode();
        if (u == '\r')
            *os << "\\r";
        else if (u == '\n')
            *os << "\\n";
        else if (u >= 0x20 && u < 0x7f)
            *os << char(u);
        else
            *os << "\\u" << std::hex << std::setw(4) << std::setfill('0') << int(u) << std::dec;
    }
    *os << '"';
    // The length is given in code units, the same unit as the cut above.
    if (text.size() > shown) *os << "... (" << text.size() << " code units)";
}

namespace {

using zazirev::CaptureControls;
using zazirev::CapturePipeline;
using zazirev::ClipboardError;
using zazirev::ClipboardText;
using Events = std::vector<std::string>;

// Each separator line break is CRLF, the break the pad's Add rule tests for in afterAdd.
const QString CRLF = QStringLiteral("\r\n");
const QString Hyphens = QString(36, u'-');
// One entry made with this separator spans three pad lines: the content, the 36 hyphens and an
// empty line. For example, "alpha" becomes "alpha\r\n" + hyphens + "\r\n\r\n", and Count() is 3.
const QString DesignedSeparator = CRLF + Hyphens + CRLF;

// These two strings are the log entries written by the fixture's auto-save and clipboard-emptying
// callbacks.
const std::string Saved = "save";
const std::string Emptied = "empty clipboard";
// These are the exact calls RecordingTones logs for the two sound patterns. They are compared
// verbatim, with no meaning given to the numbers.
const Events DuplicateBeep = {"tone 1200 30", "pause 3", "tone 200 70", "finish"};
const Events NewTextBip = {"tone 800 5", "finish"};

// The left side is taken by value, so an expectation such as DuplicateBeep + Events{Saved} builds
// a new vector and leaves the constants unchanged.
Events operator+(Events a, const Events& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each tone call is turned into a text entry in the same log the callbacks write to. This lets one
// vector show whether a beep came before or after the save or the clipboard emptying.
struct RecordingTones : zazirev::ToneOutput {
    explicit RecordingTones(Events& log) : log(log) {}
    void tone(int freq, int ms) override {
        log.push_back("tone " + std::to_string(freq) + " " + std::to_string(ms));
    }
    void pause(int ms) override { log.push_back("pause " + std::to_string(ms)); }
    void finish() override { log.push_back("finish"); }
    // This refers to the fixture's events vector, which is declared before tones and is therefore
    // built first.
    Events& log;
};

// How a reader hands a text over: decoded, or as the UTF-8 it received.
enum class Form { Text, Utf8 };
// gtest uses this printer when it shows a failing parameter tuple.
void PrintTo(Form form, std::ostream* os) {
    *os << (form == Form::Utf8 ? "as UTF-8" : "as text");
}

// In the Utf8 form the text goes through encodeTextExact and fromExactUtf8, so every case also
// checks that the UTF-8 route gives the same pad text as a decoded QString.
ClipboardText inForm(const QString& text, Form form) {
    return form == Form::Utf8 ? ClipboardText::fromExactUtf8(zazirev::encodeTextExact(text))
                              : ClipboardText(text);
}

// This gives parameter names such as "TrimRemovesSpacesTabCrLf_Utf8", so the two forms of one case
// get distinct test names.
template <typename Case>
std::string nameInForm(const ::testing::TestParamInfo<std::tuple<Case, Form>>& info) {
    return std::string(std::get<0>(info.param).name) +
           (std::get<1>(info.param) == Form::Utf8 ? "_Utf8" : "_Text");
}

// The pad's text after Add(s), by the pad's rule.
QString afterAdd(const QString& text, const QString& s) {
    // If the pad is empty or ends with CRLF, s is appended and then CRLF; otherwise CRLF goes
    // before s and nothing after it. For example, afterAdd("head", "x; ") is "head\r\nx; ", and
    // afterAdd("head\r\n", "x") is "head\r\nx\r\n".
    return text.isEmpty() || text.endsWith(CRLF) ? text + s + CRLF : text + CRLF + s;
}

class CapturePipelineTest : public ::testing::Test {
protected:
    // The body runs after the pipeline member has been built. The options still apply because the
    // pipeline reads the boxes at each capture, as OptionsAndSeparatorAreReadAtEachCapture shows.
    CapturePipelineTest() {
        // The options as a first run sets them.
        chkNoDuplicate->setChecked(true);
        chkDuplicateBip->setChecked(true);
        mmoSeparator->SetText(DesignedSeparator);
    }

    // Brace initialization binds by position, so this order must match the member order of
    // CaptureControls.
    CaptureControls controls() {
        return {chkTrim,         chkWeakDupe, chkNoDuplicate,
                chkDuplicateBip, chkSounds,   chkClearClpbrd,
                mmoSeparator,    StatBar,     pad};
    }

    // Captures content and returns what it caused, in order.
    Events capture(const QString& content, Form form = Form::Text) {
        // The log is cleared first, so the returned events hold only what this one capture caused.
        events.clear();
        pipeline.ColectClipboardData(inForm(content, form));
        return events;
    }

    // This is the message the pipeline last put on the status bar.
    QString status() const { return StatBar->currentMessage(); }

    // The widgets below are children of window and are deleted by it. Members are destroyed in
    // reverse order, so pipeline goes first, before any of its controls.
    QWidget window;
    QCheckBox* chkTrim = new QCheckBox(&window);
    QCheckBox* chkWeakDupe = new QCheckBox(&window);
    QCheckBox* chkNoDuplicate = new QCheckBox(&window);
    QCheckBox* chkDuplicateBip = new QCheckBox(&window);
    QCheckBox* chkSounds = new QCheckBox(&window);
    QCheckBox* chkClearClpbrd = new QCheckBox(&window);
    zazirev::ExactTextEdit* mmoSeparator = new zazirev::ExactTextEdit(&window);
    QStatusBar* StatBar = new QStatusBar(&window);
    zazirev::TZazevMemo* pad = new zazirev::TZazevMemo(&window);

    // This is declared before tones and pipeline, because both of them hold or capture a reference
    // to it.
    Events events;
    RecordingTones tones{events};
    // The pipeline is never handed tones directly. Its tone calls reach the log through this scope
    // object, which lives exactly as long as the fixture.
    zazirev::ScopedToneOutput scopedTones{tones};
    // A test sets this to make the emptying callback throw after it has logged.
    bool emptyingFails = false;
    // controls() can be called here because every widget member is declared above and is already
    // constructed. The second argument empties the clipboard and the third is the auto-save.
    CapturePipeline pipeline{controls(),
                             [this] {
                                 events.push_back(Emptied);
                                 // The entry is logged before the throw, so a failing emptying
                                 // still shows that it was attempted.
                                 if (emptyingFails) throw ClipboardError(QStringLiteral("busy"));
                             },
                             [this] { events.push_back(Saved); }};
};

TEST_F(CapturePipelineTest, WorkedExampleSkipsLineZeroAndFindsLaterCaptures) {
    const QString alphaEntry = QStringLiteral("alpha") + DesignedSeparator + CRLF;
    const QString betaEntry = QStringLiteral("beta") + DesignedSeparator + CRLF;

    // In an empty pad, Add appends "alpha" + separator + CRLF, giving the three-line entry.
    EXPECT_EQ(capture(QStringLiteral("alpha")), Events{Saved});
    EXPECT_EQ(pad->Text(), alphaEntry);
    EXPECT_EQ(pad->Count(), 3);
    EXPECT_EQ(pad->Line(1), Hyphens);
    EXPECT_EQ(pad->Line(2), QString());
    EXPECT_EQ(status(), QStringLiteral("Collected items: 1"));

    EXPECT_EQ(capture(QStringLiteral("beta")), Events{Saved});
    EXPECT_EQ(pad->Text(), alphaEntry + betaEntry);
    EXPECT_EQ(pad->Count(), 6);
    EXPECT_EQ(pad->Line(3), QStringLiteral("beta"));
    EXPECT_EQ(status(), QStringLiteral("Collected items: 2"));

    EXPECT_EQ(capture(QStringLiteral("beta")), DuplicateBeep + Events{Saved});
    EXPECT_EQ(pad->Text(), alphaEntry + betaEntry);
    EXPECT_EQ(status(), QStringLiteral("Duplicate item (not copied)"));
    EXPECT_EQ(pipeline.CollectedCount(), 2);

    EXPECT_EQ(capture(QStringLiteral("alpha")), Events{Saved});
    EXPECT_EQ(pad->Text(), alphaEntry + betaEntry + alphaEntry);
    EXPECT_EQ(pad->Count(), 9);
    EXPECT_EQ(status(), QStringLiteral("Collected items: 3"));
    EXPECT_EQ(pipeline.CollectedCount(), 3);
}

// In one case, trim and separator are set on the controls, padBefore is loaded into the pad, and
// content is captured. The pad must then equal afterAdd(padBefore, stored + separator).
struct EntryCase {
    const char* name;
    bool trim;
    QString separator;
    QString padBefore;
    QString content;
    QString stored;  // what of content reaches the pad
};
using zazirev::test::PrintTo;

// Each EntryCase runs once per Form: as decoded text and as UTF-8 bytes.
class CapturePipelineEntryTest : public CapturePipelineTest,
                                 public ::testing::WithParamInterface<std::tuple<EntryCase, Form>> {
};

TEST_P(CapturePipelineEntryTest, AddsContentFollowedBySeparatorAsOneEntry) {
    const auto& [c, form] = GetParam();
    chkTrim->setChecked(c.trim);
    // The separator is set per case, so cases without CRLF can show that it is appended exactly as
    // typed.
    mmoSeparator->SetText(c.separator);
    pad->SetText(c.padBefore);

    EXPECT_EQ(capture(c.content, form), Events{Saved});
    EXPECT_EQ(pad->Text(), afterAdd(c.padBefore, c.stored + c.separator));
    // Every case starts from a fresh fixture, so one capture makes the count 1 even when padBefore
    // already holds text.
    EXPECT_EQ(pipeline.CollectedCount(), 1);
    EXPECT_EQ(status(), QStringLiteral("Collected items: 1"));
}

// The trim cases show that trimming removes code units up to U+0020 from both ends, including NUL
// and other control characters, but keeps DEL (0x7f) and U+00A0. A capture of only blanks stores
// nothing, so the entry is the separator alone. With trim off, lone CR, lone LF and U+2028/U+2029
// are stored unchanged. "head" without a final CRLF gets a CRLF before the entry; "head\r\n" gets
// none.
INSTANTIATE_TEST_SUITE_P(
    Entries, CapturePipelineEntryTest,
    ::testing::Combine(
        ::testing::Values(EntryCase{"TrimRemovesSpacesTabCrLf",
                                    true,
                                    DesignedSeparator,
                                    {},
                                    QStringLiteral("  word\t\r\n"),
                                    QStringLiteral("word")},
                          EntryCase{"TrimRemovesEveryControlCharacter",
                                    true,
                                    DesignedSeparator,
                                    {},
                                    QStringLiteral(u"\001\037 a b \177") + QChar(0),
                                    QStringLiteral(u"a b \177")},
                          EntryCase{"TrimOfOnlyBlanksLeavesTheSeparator",
                                    true,
                                    DesignedSeparator,
                                    {},
                                    QStringLiteral(" \t\r\n "),
                                    QString()},
                          EntryCase{"TrimKeepsNoBreakSpace",
                                    true,
                                    DesignedSeparator,
                                    {},
                                    QStringLiteral(u"\u00a0word\u00a0 "),
                                    QStringLiteral(u"\u00a0word\u00a0")},
                          EntryCase{"WithoutTrimBlanksStay",
                                    false,
                                    DesignedSeparator,
                                    {},
                                    QStringLiteral("  word\t\r\n"),
                                    QStringLiteral("  word\t\r\n")},
                          EntryCase{"CodeUnitsStayExact",
                                    false,
                                    DesignedSeparator,
                                    {},
                                    QStringLiteral(u"a\nb\rc\u2028d\u2029e\u00a0f"),
                                    QStringLiteral(u"a\nb\rc\u2028d\u2029e\u00a0f")},
                          EntryCase{"EmptyCaptureIntoEmptyPadIsTheSeparatorAlone",
                                    false,
                                    DesignedSeparator,
                                    {},
                                    QString(),
                                    QString()},
                          EntryCase{"SeparatorWithoutLineBreakFollowsDirectly", false,
                                    QStringLiteral("; "), QStringLiteral("head"),
                                    QStringLiteral("x"), QStringLiteral("x")},
                          EntryCase{"EmptySeparator", false, QString(), QStringLiteral("head\r\n"),
                                    QStringLiteral("x"), QStringLiteral("x")}),
        ::testing::Values(Form::Text, Form::Utf8)),
    nameInForm<EntryCase>);

// everywhere sets the weak-duplicate box; duplicate tells whether the capture must be refused.
struct DuplicateCase {
    const char* name;
    bool everywhere;
    QString padBefore;
    QString content;
    bool duplicate;
};

class CapturePipelineDuplicateTest
    : public CapturePipelineTest,
      public ::testing::WithParamInterface<std::tuple<DuplicateCase, Form>> {};

TEST_P(CapturePipelineDuplicateTest, ReportsADuplicateOrAddsTheCapture) {
    const auto& [c, form] = GetParam();
    // Trim stays off in this fixture, so content reaches the comparison unchanged.
    chkWeakDupe->setChecked(c.everywhere);
    pad->SetText(c.padBefore);

    // The log is taken once, so both branches check the same capture's events.
    const Events caused = capture(c.content, form);
    if (c.duplicate) {
        EXPECT_EQ(caused, DuplicateBeep + Events{Saved});
        EXPECT_EQ(pad->Text(), c.padBefore);
        EXPECT_EQ(status(), QStringLiteral("Duplicate item (not copied)"));
        // A refused capture does not count as collected.
        EXPECT_EQ(pipeline.CollectedCount(), 0);
    } else {
        EXPECT_EQ(caused, Events{Saved});
        // The no-duplicate box is ticked by the fixture, so an added capture means the rule found
        // no match.
        EXPECT_EQ(pad->Text(), afterAdd(c.padBefore, c.content + DesignedSeparator));
        EXPECT_EQ(pipeline.CollectedCount(), 1);
    }
}

const QString AfterAlpha = QStringLiteral("alpha") + DesignedSeparator + CRLF;
// 5000 is more than the 4096 code units that a line comparison reads.
const QString LongLine = QString(5000, u'x');
// Three bytes each in UTF-8: the most bytes a line read of 4096 code units can take.
const QString WideLongLine = QString(5000, u'\u20AC');

INSTANTIATE_TEST_SUITE_P(
    Duplicates, CapturePipelineDuplicateTest,
    ::testing::Combine(
        ::testing::Values(
            DuplicateCase{"LineZeroIsNeverCompared", false, QStringLiteral("alpha\r\nbeta\r\n"),
                          QStringLiteral("alpha"), false},
            DuplicateCase{"LaterLineIsFound", false, QStringLiteral("alpha\r\nbeta\r\n"),
                          QStringLiteral("beta"), true},
            DuplicateCase{"LastLineWithoutBreakIsFound", false, QStringLiteral("alpha\r\nbeta"),
                          QStringLiteral("beta"), true},
            DuplicateCase{"PartOfALineIsNotALine", false, QStringLiteral("h\r\nalphabet\r\n"),
                          QStringLiteral("alpha"), false},
            DuplicateCase{"LongLineMatchesByItsFirst4096", false,
                          QStringLiteral("h\r\n") + LongLine, QString(4096, u'x'), true},
            DuplicateCase{"LongLineWholeDoesNotMatch", false, QStringLiteral("h\r\n") + LongLine,
                          LongLine, false},
            DuplicateCase{"WideLongLineMatchesByItsFirst4096", false,
                          QStringLiteral("h\r\n") + WideLongLine, QString(4096, u'\u20AC'), true},
            DuplicateCase{"WideCaptureLongerThanAnyLineRead", false,
                          QStringLiteral("h\r\n") + WideLongLine, QString(4097, u'\u20AC'), false},
            DuplicateCase{"WholeLineIsCaseSensitive", false, QStringLiteral("h\r\nAlpha\r\n"),
                          QStringLiteral("alpha"), false},
            DuplicateCase{"EverywhereFoldsAsciiCase", true, QStringLiteral("h\r\nAlpha\r\n"),
                          QStringLiteral("aLPHA"), true},
            DuplicateCase{"EverywhereKeepsAccentedCase", true,
                          QStringLiteral(u"h\r\n\u00c9cole\r\n"), QStringLiteral(u"\u00e9cole"),
                          false},
            DuplicateCase{"EverywhereFindsTextInsideLineZero", true, QStringLiteral("alphabet\r\n"),
                          QStringLiteral("ALPHA"), true},
            DuplicateCase{"CaptureWithCrLfIsNeverALine", false, QStringLiteral("h\r\na\r\nb\r\n"),
                          QStringLiteral("a\r\nb"), false},
            DuplicateCase{"CaptureWithCrLfFoundAcrossLinesEverywhere", true,
                          QStringLiteral("h\r\na\r\nb\r\n"), QStringLiteral("a\r\nb"), true},
            DuplicateCase{"LoneLfIsPartOfTheLine", false, QStringLiteral("h\r\na\nb\r\n"),
                          QStringLiteral("a\nb"), true},
            DuplicateCase{"HyphenInsideSeparatorEverywhere", true, AfterAlpha, QStringLiteral("-"),
                          true},
            DuplicateCase{"HyphenIsNoLineOfItsOwn", false, AfterAlpha, QStringLiteral("-"), false},
            DuplicateCase{"EmptyCaptureIntoEmptyPad", false, QString(), QString(), false},
            DuplicateCase{"EmptyCaptureMatchesEmptyLineAfterLineZero", false, AfterAlpha, QString(),
                          true},
            DuplicateCase{"EmptyLineZeroIsNotCompared", false, QStringLiteral("\r\nx\r\n"),
                          QString(), false},
            DuplicateCase{"EmptyCaptureIsNeverFoundEverywhere", true, AfterAlpha, QString(), false},
            DuplicateCase{"NothingIsFoundInAnEmptyPadEverywhere", true, QString(),
                          QStringLiteral("a"), false}),
        ::testing::Values(Form::Text, Form::Utf8)),
    nameInForm<DuplicateCase>);

TEST_F(CapturePipelineTest, TrimHappensBeforeTheDuplicateTest) {
    chkTrim->setChecked(true);
    pad->SetText(QStringLiteral("h\r\nbeta\r\n"));
    EXPECT_EQ(capture(QStringLiteral(" beta\r\n")), DuplicateBeep + Events{Saved});
}

// With no-duplicate off, a duplicate still beeps, is then added and bips as new text. The save
// comes last.
TEST_F(CapturePipelineTest, DuplicateAddedAnywayBeepsThenAddsThenBips) {
    chkNoDuplicate->setChecked(false);
    chkSounds->setChecked(true);
    pad->SetText(QStringLiteral("h\r\nbeta\r\n"));

    EXPECT_EQ(capture(QStringLiteral("beta")), DuplicateBeep + NewTextBip + Events{Saved});
    EXPECT_EQ(pad->Text(),
              afterAdd(QStringLiteral("h\r\nbeta\r\n"), QString("beta" + DesignedSeparator)));
    EXPECT_EQ(pipeline.CollectedCount(), 1);
    EXPECT_EQ(status(), QStringLiteral("Collected items: 1"));
}

// With the beep option off, a duplicate makes no sound but still sets the status and is still
// saved.
TEST_F(CapturePipelineTest, SilentDuplicateWithoutBeepOption) {
    chkDuplicateBip->setChecked(false);
    pad->SetText(QStringLiteral("h\r\nbeta\r\n"));
    EXPECT_EQ(capture(QStringLiteral("beta")), Events{Saved});
    EXPECT_EQ(status(), QStringLiteral("Duplicate item (not copied)"));
}

// A second pipeline is built so that its emptying callback can capture the pad's text at that
// moment. The fixture's pipeline stays unused here.
TEST_F(CapturePipelineTest, EmptiesTheClipboardAfterAddingThenBips) {
    chkClearClpbrd->setChecked(true);
    chkSounds->setChecked(true);
    QString padWhenEmptied;
    CapturePipeline withPadCheck(
        controls(),
        [&] {
            padWhenEmptied = pad->Text();
            events.push_back(Emptied);
        },
        [&] { events.push_back(Saved); });

    events.clear();
    withPadCheck.ColectClipboardData(QStringLiteral("x"));
    // The emptying comes before the bip and the save.
    EXPECT_EQ(events, Events{Emptied} + NewTextBip + Events{Saved});
    // When the clipboard is emptied, the entry is already in the pad.
    EXPECT_EQ(padWhenEmptied, QString("x" + DesignedSeparator + CRLF));
}

// When emptying throws, the capture stops at that step. The entry is already in the pad, but the
// count, the status, the bip and the save were not reached.
TEST_F(CapturePipelineTest, FailedEmptyingEndsTheCaptureWithTheEntryInThePad) {
    chkClearClpbrd->setChecked(true);
    chkSounds->setChecked(true);
    // ASSERT is used because the checks below compare against the status this successful capture
    // set.
    ASSERT_EQ(capture(QStringLiteral("first")), Events{Emptied} + NewTextBip + Events{Saved});
    const QString statusBefore = status();

    emptyingFails = true;
    events.clear();
    try {
        pipeline.ColectClipboardData(QStringLiteral("second"));
        ADD_FAILURE() << "the clipboard error did not reach the caller";
    } catch (const ClipboardError& error) {
        // The test expects the message to be the given reason after a "Cannot open clipboard: "
        // prefix.
        EXPECT_STREQ(error.what(), "Cannot open clipboard: busy");
    }
    EXPECT_EQ(events, Events{Emptied});  // no bip, no save
    EXPECT_TRUE(pad->Text().endsWith(QString("second" + DesignedSeparator + CRLF)));
    // The count is still the first capture's 1, so counting happens after the emptying step.
    EXPECT_EQ(pipeline.CollectedCount(), 1);
    EXPECT_EQ(status(), statusBefore);
}

// Neither clearing the pad nor replacing its text lowers the count. The four captures give 4.
TEST_F(CapturePipelineTest, CountIsNeverReset) {
    capture(QStringLiteral("a"));
    capture(QStringLiteral("b"));
    pad->Clear();
    capture(QStringLiteral("c"));
    pad->SetText(QStringLiteral("[other category]\r\n"));
    capture(QStringLiteral("d"));
    EXPECT_EQ(pipeline.CollectedCount(), 4);
    EXPECT_EQ(status(), QStringLiteral("Collected items: 4"));
}

TEST_F(CapturePipelineTest, OptionsAndSeparatorAreReadAtEachCapture) {
    capture(QStringLiteral("one"));
    mmoSeparator->SetText(QStringLiteral("|"));
    chkTrim->setChecked(true);
    capture(QStringLiteral(" two "));
    // The second capture uses the new "|" separator and the trim. " two " becomes "two", and since
    // the pad ended with CRLF, "two|" + CRLF is appended.
    EXPECT_EQ(pad->Text(), QString("one" + DesignedSeparator + CRLF + "two|" + CRLF));
}

}  // namespace
