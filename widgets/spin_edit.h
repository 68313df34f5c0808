#pragma once

#include <QAbstractSpinBox>
#include <functional>

namespace zazirev {

// A whole-number edit with up and down buttons whose value is its text, read as typed.
//
// Unlike QSpinBox it applies every keystroke: the value may stand outside the range while the
// user types (a typed "1" in a 30-to-255 field is 1), and it is brought within the range only
// when the focus leaves. Text that is not a whole number reads as the minimum. The buttons and
// the arrow keys step by the increment and stay within the range. Only digits, signs and the
// decimal separator can be typed; any other character is refused with a beep.
class TSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    TSpinEdit(int minValue, int maxValue, int increment, int value, QWidget* parent = nullptr);

    int value() const;
    void setValue(int value);  // brought within the range
    int minValue() const { return minValue_; }
    int maxValue() const { return maxValue_; }
    int increment() const { return increment_; }
    // The value brought within the range, as it will be once the focus leaves.
    int boundedValue() const;

    // What a refused character sounds like; the desktop's bell unless replaced.
    void setRefusalSound(std::function<void()> sound) { refusalSound_ = std::move(sound); }

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

Q_SIGNALS:
    // Every change of the text: each keystroke, each step, each setValue that changes it.
    void changed();

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool acceptable(QChar c) const;
    void setTextValue(int value);

    int minValue_;
    int maxValue_;
    int increment_;
    std::function<void()> refusalSound_;
};

// The text of a spin edit as a whole number: `minValue` when it is not one.
int SpinEditValue(const QString& text, int minValue);

}  // namespace zazirev
