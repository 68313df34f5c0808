/*
 * Implements three widgets: a group box that emits clicked() when a left press and its release
 * both land on the box itself, a push button whose caption is drawn word-wrapped over its normal
 * frame, and a category editor that turns every line break in pasted text into CR LF before
 * inserting it.
 */
#include "app/ui_widgets.h"

#include <QMimeData>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace zazirev {

ClickableGroupBox::ClickableGroupBox(const QString& title, QWidget* parent)
    : QGroupBox(title, parent) {}

void ClickableGroupBox::mousePressEvent(QMouseEvent* event) {
    // Taken here, not passed on to the parent, so the release comes back to this box.
    pressed_ = event->button() == Qt::LeftButton && !isCheckable();
    if (pressed_)
        event->accept();
    else
        QGroupBox::mousePressEvent(event);
}

void ClickableGroupBox::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs the press this box took and a release inside its rect, so dragging out before
    // letting go cancels it.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    // Cleared on every release, so a later release without a fresh press is never a click.
    pressed_ = false;
    QGroupBox::mouseReleaseEvent(event);
    if (click) Q_EMIT clicked();
}

WordWrapButton::WordWrapButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void WordWrapButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // The style draws the button without its one-line caption; the caption is then drawn wrapped
    // in the contents rect.
    option.text.clear();
    p.drawControl(QStyle::CE_PushButton, option);

    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    p.drawItemText(area, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, palette(),
                   isEnabled(), caption, QPalette::ButtonText);
}

void CategoryListEdit::insertFromMimeData(const QMimeData* source) {
    if (isReadOnly() || !source || !source->hasText()) return;
    QString text = source->text();
    // The order matters: CR LF becomes LF first, so the last step cannot turn it into CR CR LF.
    // For example, "a\r\nb\rc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    insertExactly(text);
}

}  // namespace zazirev
