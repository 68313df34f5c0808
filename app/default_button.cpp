/*
 * Gives a window a default button by filtering the window's own key presses. A plain Enter or
 * keypad Enter clicks the focused push or tool button if there is one, else the stored default
 * button. The key is consumed only when an enabled button was clicked; every other event is passed
 * on.
 */
#include "app/default_button.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace zazirev {

namespace {

bool isPlainEnter(const QKeyEvent* key) {
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // The keypad modifier is masked out so keypad Enter counts as plain, while Enter with Shift,
    // Ctrl or Alt is left alone.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    return enter && mods == Qt::NoModifier;
}

// Buttons that Enter clicks when they have the focus; check boxes and radio buttons are not
// among them.
QAbstractButton* focusedCommandButton(QWidget* focus) {
    if (qobject_cast<QPushButton*>(focus) || qobject_cast<QToolButton*>(focus))
        return static_cast<QAbstractButton*>(focus);
    return nullptr;
}

}  // namespace

DefaultButton::DefaultButton(QWidget* window, QAbstractButton* button)
    : QObject(window), window_(window), button_(button) {
    window_->installEventFilter(this);
}

bool DefaultButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_ || event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!isPlainEnter(key)) return false;

    QAbstractButton* target = focusedCommandButton(QApplication::focusWidget());
    if (!target) target = button_;
    if (!target || !target->isEnabled()) return false;
    target->click();
    event->accept();
    return true;
}

}  // namespace zazirev
