/*
 * Makes a QLabel behave as a link. Entering and leaving switch between the hover colour with an
 * underline and a resting colour that depends on Visited. A left release inside the label, or
 * Enter or Space, goes through Click, which emits clicked() and then calls Visit. Visit consults
 * CanActivateLink and the optional handler, opens the link with ShellOpen and stores the result as
 * Visited. Colours live in the palette's WindowText role, so CaptionColor reads back what
 * setCaptionColor wrote.
 */
#include "widgets/hyperlink_label.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include "desktop/messages.h"

namespace zazirev {

THyperlinkLabel::THyperlinkLabel(QWidget* owner) : QLabel(owner) {
    setCursor(Qt::PointingHandCursor);
    // Reachable with Tab like any link on a Linux desktop; a mouse click does not take focus.
    setFocusPolicy(Qt::TabFocus);
    // Bold, italic, underline and strike-out are cleared so that the underline alone marks
    // hovering.
    QFont plain = font();
    plain.setBold(false);
    plain.setItalic(false);
    plain.setUnderline(false);
    plain.setStrikeOut(false);
    setFont(plain);
    setCaptionColor(FNVisitedCl);
}

void THyperlinkLabel::setAbout(bool value) {
    // Only shows the note; FAbout is never set, so About stays false.
    if (value) ZazevTPU::ShowPlainMessage(QStringLiteral("Hyperlink Label 2.0"));
}

void THyperlinkLabel::setLink(const QString& value) {
    FLink = value;
    // The tooltip is set only if LinkHint is on at this moment; turning LinkHint on later does not
    // add it.
    if (FAutoHint) setToolTip(value);
}

void THyperlinkLabel::setVisited(bool value) {
    FVisited = value;
    setCaptionColor(restingColor());
}

void THyperlinkLabel::setVisitedColor(const QColor& value) {
    FVisitedCl = value;
    // The new colour shows at once only when it is the one currently in use.
    if (FVisited && !FMouseOver) setCaptionColor(value);
}

void THyperlinkLabel::setNotVisitedColor(const QColor& value) {
    FNVisitedCl = value;
    if (!FVisited && !FMouseOver) setCaptionColor(value);
}

void THyperlinkLabel::setOverColor(const QColor& value) {
    FOverCl = value;
    if (FMouseOver) setCaptionColor(value);
}

QColor THyperlinkLabel::CaptionColor() const {
    return palette().color(QPalette::WindowText);
}

void THyperlinkLabel::Click() {
    Q_EMIT clicked();
    Visit();
}

bool THyperlinkLabel::CanActivateLink() {
    bool canActivate = !FLink.isEmpty();
    if (FOnLinkActivating) FOnLinkActivating(this, canActivate);
    return canActivate;
}

void THyperlinkLabel::Visit() {
    if (!CanActivateLink()) return;
    // ShellOpen's result becomes Visited, so a failed opening leaves the label in the not-visited
    // colour.
    setVisited(ZazevTPU::ShellOpen(FLink));
}

void THyperlinkLabel::enterEvent(QEnterEvent* event) {
    FMouseOver = true;
    setCaptionColor(FOverCl);
    setUnderline(true);
    Q_EMIT mouseEntered();
    QLabel::enterEvent(event);
}

void THyperlinkLabel::leaveEvent(QEvent* event) {
    FMouseOver = false;
    setUnderline(false);  // also an underline the label had before the pointer came
    setCaptionColor(restingColor());
    Q_EMIT mouseLeft();
    QLabel::leaveEvent(event);
}

void THyperlinkLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QLabel::mousePressEvent(event);
    pressed_ = true;
    event->accept();
}

void THyperlinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QLabel::mouseReleaseEvent(event);
    // A press dragged off the label and released outside it is not a click.
    const bool click = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click) Click();
}

void THyperlinkLabel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // Any modifier other than the keypad one passes the key to QLabel: keypad Enter still
            // clicks, but Ctrl+Enter does not.
            if (event->modifiers() & ~Qt::KeypadModifier) break;
            event->accept();
            Click();
            return;
        default:
            break;
    }
    QLabel::keyPressEvent(event);
}

void THyperlinkLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    // A plain label draws no focus; a keyboard user must see where Enter will go.
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    // initFrom gives the option the label's whole rectangle, so the focus frame surrounds the
    // caption.
    option.initFrom(this);
    option.backgroundColor = palette().color(QPalette::Window);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

void THyperlinkLabel::setCaptionColor(const QColor& colour) {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, colour);
    setPalette(colours);
}

void THyperlinkLabel::setUnderline(bool on) {
    QFont styled = font();
    styled.setUnderline(on);
    setFont(styled);
}

}  // namespace zazirev
