#pragma once

#include <QGroupBox>
#include <QPushButton>

#include "pad/exact_text_edit.h"

namespace zazirev {

// A group box that reports a left click on its own free area. Clicks on child controls stay
// with those controls.
class ClickableGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit ClickableGroupBox(const QString& title, QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

// A push button whose caption wraps onto more lines when it does not fit its width.
class WordWrapButton : public QPushButton {
    Q_OBJECT
public:
    explicit WordWrapButton(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The category list: one category per line, lines split at CR LF. Pasted text gets CR LF for
// each of its line breaks, so a lone LF or CR shows as the break it becomes on Apply.
class CategoryListEdit : public ExactTextEdit {
    Q_OBJECT
public:
    using ExactTextEdit::ExactTextEdit;

protected:
    void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace zazirev
