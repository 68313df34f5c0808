// The spin edit on the offscreen platform, driven with key and mouse events as a user drives it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <vector>

#include "widgets/spin_edit.h"

namespace zazirev {
namespace {

// A window holding an opacity-like spin edit (30 to 255, step 3) and a second control to which
// the focus can go.
class SpinEditTest : public ::testing::Test {
protected:
    // Each test starts with the window shown and active and the spin edit focused, so key clicks
    // reach it and leave() has a real focus change to make. processEvents lets the show and focus
    // events settle first. The refusal sound is swapped for a counter, and each changed signal
    // records value() at that moment, so `seen` lists what a listener would read.
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(spin);
        layout->addWidget(other);
        spin->setRefusalSound([this] { ++beeps; });
        QObject::connect(spin, &TSpinEdit::changed, [this] { seen.push_back(spin->value()); });
        window.show();
        QApplication::setActiveWindow(&window);
        spin->setFocus();
        QApplication::processEvents();
    }

    // Selecting everything first makes the first key replace the whole text (for example "199")
    // instead of being inserted into it; with refused keys the selection and text stay untouched.
    void typeOverAll(const QString& keys) {
        spin->selectAll();
        QTest::keyClicks(spin, keys);
    }
    // Moving the focus to the other control is what makes the spin edit bring its text into range.
    // processEvents delivers the focus-out before the caller checks the text.
    void leave() {
        other->setFocus();
        QApplication::processEvents();
    }

    QWidget window;
    // Going by the tests: minimum 30, maximum 255, step 3 and starting value 199. For example, the
    // first up-button click gives 202, and setValue(10) gives 30.
    TSpinEdit* spin = new TSpinEdit(30, 255, 3, 199, &window);
    QLineEdit* other = new QLineEdit(&window);
    int beeps = 0;
    std::vector<int> seen;  // value() at each change event
};

struct TypingCase {
    const char* name;
    QString keys;             // typed over the selected text
    QString text;             // the text afterwards
    std::vector<int> values;  // the value at each change event
    int beeps;
    QString textAfterLeaving;
};

// While typing, the text is applied as it stands but is not clamped. Text that is not a whole
// number reads as the minimum. "+40" gives 30 for "+", then 4 and 40. "1.5" gives 1, then 30 for
// both "1." and "1.5". In "4x2" the x is refused with one beep, so the text goes 4 then 42. In
// "ab" both keys are refused, so "199" stays and no change event fires.
TEST_F(SpinEditTest, TypingAppliesEachKeystrokeAndLeavingBringsTheValueIntoRange) {
    const std::vector<TypingCase> cases = {
        {"one digit below the range", "1", "1", {1}, 0, "30"},
        {"each keystroke", "150", "150", {1, 15, 150}, 0, "150"},
        {"above the range", "999", "999", {9, 99, 999}, 0, "255"},
        {"a plus sign", "+40", "+40", {30, 4, 40}, 0, "40"},
        {"a negative number", "-5", "-5", {30, -5}, 0, "30"},
        {"a decimal number reads as the minimum", "1.5", "1.5", {1, 30, 30}, 0, "30"},
        {"letters are refused with a beep", "4x2", "42", {4, 42}, 1, "42"},
        {"only refused characters", "ab", "199", {}, 2, "199"},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.name);
        spin->setFocus();
        // Resets the text to a known in-range value for each case; `seen` and `beeps` are cleared
        // afterwards, so changes caused by the reset itself are not counted.
        spin->setValue(199);
        seen.clear();
        beeps = 0;
        typeOverAll(c.keys);
        EXPECT_EQ(spin->text(), c.text);
        EXPECT_EQ(seen, c.values);
        EXPECT_EQ(beeps, c.beeps);
        leave();
        EXPECT_EQ(spin->text(), c.textAfterLeaving);
        // After leaving, the value agrees with the clamped text, so "999" ends as 255 and "-5" as
        // 30.
        EXPECT_EQ(spin->value(), c.textAfterLeaving.toInt());
    }
}

// An empty text reads as the minimum 30 while the focus stays, without a beep. Only the focus-out
// writes "30" back into the text.
TEST_F(SpinEditTest, EmptiedTextReadsAsTheMinimumUntilTheFocusLeaves) {
    spin->selectAll();
    QTest::keyClick(spin, Qt::Key_Backspace);
    EXPECT_EQ(spin->text(), "");
    EXPECT_EQ(spin->value(), 30);
    EXPECT_EQ(beeps, 0);
    leave();
    EXPECT_EQ(spin->text(), "30");
}

struct StepCase {
    const char* name;
    QString start;  // typed
    Qt::Key key;
    int value;
};

TEST_F(SpinEditTest, ArrowKeysStepWithinTheRange) {
    const std::vector<StepCase> cases = {
        {"up by the step", "100", Qt::Key_Up, 103},
        {"down by the step", "100", Qt::Key_Down, 97},
        {"up stops at the maximum", "254", Qt::Key_Up, 255},
        {"up at the maximum stays", "255", Qt::Key_Up, 255},
        {"down stops at the minimum", "31", Qt::Key_Down, 30},
        {"from a typed value below the range", "1", Qt::Key_Up, 30},
        {"from a typed value above the range", "300", Qt::Key_Down, 255},
        {"from text that is no number", "-", Qt::Key_Up, 33},
    };
    // The step is applied to the value as read and then clamped. "1" reads as 1, and 1 + 3 = 4 is
    // clamped to 30. "300" gives 297, which is clamped to 255. "-" reads as the minimum 30, so up
    // gives 33. "254" gives 257, which is clamped to 255.
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        spin->setFocus();
        typeOverAll(c.start);
        QTest::keyClick(spin, c.key);
        EXPECT_EQ(spin->text(), QString::number(c.value));
        EXPECT_EQ(spin->value(), c.value);
    }
}

TEST_F(SpinEditTest, TheButtonsStepByTheIncrement) {
    // Builds a spin box style option like the widget's own, so the style reports where it draws
    // the up and down buttons; clicks at their centres then hit those buttons.
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.buttonSymbols = QAbstractSpinBox::UpDownArrows;
    option.frame = true;
    const QRect up =
        spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, spin);
    const QRect down =
        spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown, spin);
    ASSERT_TRUE(up.isValid() && down.isValid());

    QTest::mouseClick(spin, Qt::LeftButton, {}, up.center());
    EXPECT_EQ(spin->value(), 202);
    QTest::mouseClick(spin, Qt::LeftButton, {}, down.center());
    QTest::mouseClick(spin, Qt::LeftButton, {}, down.center());
    EXPECT_EQ(spin->value(), 196);
    // Each click fires one change event: 199 + 3 = 202, then 202 - 3 = 199 and 199 - 3 = 196.
    EXPECT_EQ(seen, (std::vector<int>{202, 199, 196}));
}

// setValue clamps just as leaving does (10 becomes 30, 1000 becomes 255). Setting the value the
// text already shows fires no change event.
TEST_F(SpinEditTest, SetValueKeepsTheRange) {
    spin->setValue(10);
    EXPECT_EQ(spin->text(), "30");
    spin->setValue(1000);
    EXPECT_EQ(spin->text(), "255");
    seen.clear();
    spin->setValue(255);
    EXPECT_TRUE(seen.empty()) << "the text did not change, so no change event";
}

}  // namespace
}  // namespace zazirev
