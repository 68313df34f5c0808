#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <functional>

#include "capture/clipboard_text.h"

class QCheckBox;
class QStatusBar;

namespace zazirev {

class ExactTextEdit;
class TZazevMemo;

// The window's controls that the capture pipeline reads and writes. Every option is read from
// its check box at the moment it is used.
struct CaptureControls {
    QCheckBox* chkTrim = nullptr;
    QCheckBox* chkWeakDupe = nullptr;
    QCheckBox* chkNoDuplicate = nullptr;
    QCheckBox* chkDuplicateBip = nullptr;
    QCheckBox* chkSounds = nullptr;
    QCheckBox* chkClearClpbrd = nullptr;
    ExactTextEdit* mmoSeparator = nullptr;
    QStatusBar* StatBar = nullptr;
    TZazevMemo* mmoClipboard = nullptr;
};

enum class DuplicateTest {
    WholeLine,   // content equals one of the pad's lines from the second on (read capped)
    Everywhere,  // content occurs anywhere in the pad's text, ASCII letters folded
};

// Whether the pad, given by its UTF-8 bytes, already holds content under the given test.
bool isDuplicate(QByteArrayView pad, const ClipboardText& content, DuplicateTest test);

// What becomes of one piece of clipboard text: trimmed if asked, tested for a duplicate, added to
// the pad with the separator, counted, and the pad saved.
class CapturePipeline {
public:
    // emptyClipboard may throw ClipboardError; autoSave writes the pad into the category file.
    CapturePipeline(const CaptureControls& controls, std::function<void()> emptyClipboard,
                    std::function<void()> autoSave);

    // The whole pipeline for one capture. A ClipboardError from emptying the clipboard ends it
    // there (the entry stays in the pad, nothing is counted or saved) and reaches the caller.
    // Taken by value and best moved in: trimming a text held by nobody else costs no copy.
    void ColectClipboardData(ClipboardText content);
    // Adds content followed by the separator to the pad as one entry and counts it.
    void AddCollectedItem(const ClipboardText& content);
    // Entries added since the process started; never reset.
    qint32 CollectedCount() const { return collectedCount_; }

private:
    CaptureControls controls_;
    std::function<void()> emptyClipboard_;
    std::function<void()> autoSave_;
    qint32 collectedCount_ = 0;
};

}  // namespace zazirev
