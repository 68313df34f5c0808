#pragma once

#include "pad/exact_text_edit.h"

namespace zazirev {

// The pad: an ExactTextEdit with an overwrite typing mode switched by the Insert key, Ctrl+A
// for select-all whatever other modifiers are held, and a few whole-text operations.
class TZazevMemo : public ExactTextEdit {
    Q_OBJECT
public:
    explicit TZazevMemo(QWidget* parent = nullptr);

    // true: typed characters are inserted; false: each replaces the character after the caret.
    bool InsertOn = true;

    // Selects line i without its line break (at most PadText::MaxLineRead code units).
    // Does nothing when the text has no line i.
    void SelectLine(qsizetype line);
    // Selects the line that holds the selection start.
    void SelectCurrentLine();
    // Scrolls the view to the end of the text; the caret and the selection stay.
    void ScrollAtEnd();
    // Sorts the lines, whole and of any length, by the user's locale ignoring case; the result
    // is every line followed by CR LF.
    void SortLines();
    // Copies the whole exact text to the clipboard; the caret ends at 0 with nothing selected.
    void CopyToClipboardAll();
    // Sets the area inside the control in which text is laid out (pixels).
    void SetMargins(int leftMargin, int rightMargin, int topBottomMargin);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace zazirev
