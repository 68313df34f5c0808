/*
 * Exposes the pad widget to Qt accessibility as an editable multi-line text whose text interface
 * covers only the line holding the caret. Each query calls caretLine() again, so its answers
 * follow the caret. Offsets count within that line's text. Requests to move the caret or the
 * selection are accepted and ignored.
 */
#include "pad/pad_accessible.h"

#include <QAccessibleWidget>
#include <algorithm>

#include "pad/zazev_memo.h"

namespace zazirev {

namespace {

class PadAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit PadAccessible(TZazevMemo* pad) : QAccessibleWidget(pad, QAccessible::EditableText) {}

    // Qt asks through this cast for the text interface; every other kind goes to the widget base.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return pad()->caretLine().text;
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // Whether the pad is editable follows its read-only flag on each call.
        s.editable = !pad()->isReadOnly();
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    // The text interface, over the caret's line.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        const TZazevMemo::CaretLine line = pad()->caretLine();
        *startOffset = *endOffset = 0;
        // There is at most one selection, at index 0; an empty one (caret equals anchor) gives 0,
        // 0. For example, caret 7 and anchor 3 give 3 and 7.
        if (selectionIndex != 0 || line.caret == line.anchor) return;
        *startOffset = std::min(line.caret, line.anchor);
        *endOffset = std::max(line.caret, line.anchor);
    }
    int selectionCount() const override {
        const TZazevMemo::CaretLine line = pad()->caretLine();
        return line.caret == line.anchor ? 0 : 1;
    }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return pad()->caretLine().caret; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override {
        // The length is held at 0 or more, so reversed offsets such as 5, 2 give an empty string.
        return pad()->caretLine().text.mid(startOffset, std::max(0, endOffset - startOffset));
    }
    int characterCount() const override { return int(pad()->caretLine().text.size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    TZazevMemo* pad() const { return static_cast<TZazevMemo*>(widget()); }
};

}  // namespace

QAccessibleInterface* padAccessibleFactory(const QString&, QObject* object) {
    // Other objects get nullptr, which leaves them to the other factories.
    if (auto* pad = qobject_cast<TZazevMemo*>(object)) return new PadAccessible(pad);
    return nullptr;
}

}  // namespace zazirev
