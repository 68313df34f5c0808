/*
 * Implements a spin edit whose value is parsed from the line edit's text on every read. setValue
 * and stepping write a clamped number back only when the text would differ, and leaving the focus
 * rewrites the text within the range. Keys are filtered in keyPressEvent with the refusal sound,
 * while validate applies the same character rule to any other text change, such as pasting. The
 * changed signal is connected straight to the line edit's textChanged, so it fires for every
 * change of the text.
 */
#include "widgets/spin_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

namespace zazirev {

int SpinEditValue(const QString& text, int minValue) {
    bool ok = false;
    // Empty text, "1.5" or a number beyond the int range fails to parse and reads as minValue. A
    // leading sign, as in "+5", parses.
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : minValue;
}

TSpinEdit::TSpinEdit(int minValue, int maxValue, int increment, int value, QWidget* parent)
    : QAbstractSpinBox(parent),
      minValue_(minValue),
      maxValue_(std::max(minValue, maxValue)),
      increment_(increment),
      refusalSound_([] { QApplication::beep(); }) {
    // The base class has no value of its own; the text is the value, read by value().
    setKeyboardTracking(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    connect(lineEdit(), &QLineEdit::textChanged, this, &TSpinEdit::changed);
    setValue(value);
}

int TSpinEdit::value() const {
    return SpinEditValue(text(), minValue_);
}

int TSpinEdit::boundedValue() const {
    return std::clamp(value(), minValue_, maxValue_);
}

void TSpinEdit::setValue(int value) {
    setTextValue(std::clamp(value, minValue_, maxValue_));
}

void TSpinEdit::setTextValue(int value) {
    const QString text = QString::number(value);
    // Skipping identical text avoids a textChanged signal, and so a changed signal, when nothing
    // changes.
    if (lineEdit()->text() != text) lineEdit()->setText(text);
}

void TSpinEdit::stepBy(int steps) {
    // 64-bit arithmetic avoids overflow near the int limits. From a typed 1 in a 30-to-255 field,
    // one step up gives 2, which is clamped to 30.
    const qint64 stepped = qint64(value()) + qint64(steps) * increment_;
    setTextValue(int(std::clamp<qint64>(stepped, minValue_, maxValue_)));
    selectAll();
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const {
    StepEnabled enabled = StepNone;
    if (isReadOnly()) return enabled;
    // The raw value is used, so below the minimum only stepping up is offered.
    if (value() < maxValue_) enabled |= StepUpEnabled;
    if (value() > minValue_) enabled |= StepDownEnabled;
    return enabled;
}

bool TSpinEdit::acceptable(QChar c) const {
    return c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-') ||
           c == locale().decimalPoint().front();
}

QValidator::State TSpinEdit::validate(QString& input, int&) const {
    // Pasted text obeys the same rule as typed text.
    return std::all_of(input.cbegin(), input.cend(), [this](QChar c) { return acceptable(c); })
               ? QValidator::Acceptable
               : QValidator::Invalid;
}

void TSpinEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    const bool printable =
        !typed.isEmpty() && std::none_of(typed.cbegin(), typed.cend(), [](QChar c) {
            return c.category() == QChar::Other_Control;
        });
    // Ctrl and Alt combinations pass through so that shortcuts keep working.
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (printable && !shortcut &&
        !std::all_of(typed.cbegin(), typed.cend(), [this](QChar c) { return acceptable(c); })) {
        event->accept();
        if (refusalSound_) refusalSound_();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void TSpinEdit::focusOutEvent(QFocusEvent* event) {
    QAbstractSpinBox::focusOutEvent(event);
    // Runs after the base handling; text that is not a number becomes the minimum.
    setTextValue(boundedValue());
}

}  // namespace zazirev
