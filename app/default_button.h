#pragma once

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QWidget;

namespace zazirev {

// The window's default button. An Enter (or keypad Enter) without modifiers that no focused
// control takes for itself reaches the window, and then:
// - with a push or tool button focused, that button is clicked;
// - otherwise the default button is clicked, if it is enabled.
// Text editors take Enter as a new line, so it never reaches the window from them; check boxes,
// radio buttons, spin boxes and the tab bar let it through to the default button.
class DefaultButton : public QObject {
    Q_OBJECT
public:
    DefaultButton(QWidget* window, QAbstractButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    QPointer<QAbstractButton> button_;
};

}  // namespace zazirev
