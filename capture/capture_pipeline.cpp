/*
 * Takes one piece of clipboard text through the capture. ColectClipboardData optionally trims it
 * and picks a duplicate test from the weak-duplicate box. It then either drops a duplicate with a
 * status message or passes the text to AddCollectedItem, and finally calls the autosave callback.
 * AddCollectedItem appends text and separator to the pad, may empty the clipboard, beeps, and
 * updates the count in the status bar.
 */
#include "capture/capture_pipeline.h"

#include <QCheckBox>
#include <QStatusBar>
#include <utility>

#include "capture/tone.h"
#include "pad/exact_text_edit.h"
#include "pad/pad_bytes.h"
#include "pad/zazev_memo.h"
#include "storage/text_file.h"

namespace zazirev {

// Text held as exact UTF-8 is compared as bytes with no conversion; any other text is compared as
// a QString against the byte pad. The final return is reached only for a value outside both named
// tests.
bool isDuplicate(QByteArrayView pad, const ClipboardText& content, DuplicateTest test) {
    if (content.holdsUtf8()) {
        const QByteArray bytes = content.toExactUtf8();
        switch (test) {
            case DuplicateTest::WholeLine:
                return hasLineFromSecond(pad, QByteArrayView(bytes));
            case DuplicateTest::Everywhere:
                return containsIgnoringAsciiCase(pad, QByteArrayView(bytes));
        }
        return false;
    }
    const QString text = content.toString();
    switch (test) {
        case DuplicateTest::WholeLine:
            return hasLineFromSecond(pad, QStringView(text));
        case DuplicateTest::Everywhere:
            return containsIgnoringAsciiCase(pad, QStringView(text));
    }
    return false;
}

CapturePipeline::CapturePipeline(const CaptureControls& controls,
                                 std::function<void()> emptyClipboard,
                                 std::function<void()> autoSave)
    : controls_(controls),
      emptyClipboard_(std::move(emptyClipboard)),
      autoSave_(std::move(autoSave)) {}

void CapturePipeline::ColectClipboardData(ClipboardText content) {
    if (controls_.chkTrim->isChecked()) content.trimBlanks();

    const DuplicateTest test =
        controls_.chkWeakDupe->isChecked() ? DuplicateTest::Everywhere : DuplicateTest::WholeLine;
    // A duplicate still beeps when asked, and is added anyway unless chkNoDuplicate is checked.
    if (isDuplicate(controls_.mmoClipboard->Bytes(), content, test)) {
        if (controls_.chkDuplicateBip->isChecked()) ZazevTPU::BeepDuplicate();
        if (controls_.chkNoDuplicate->isChecked())
            controls_.StatBar->showMessage(QStringLiteral("Duplicate item (not copied)"));
        else
            AddCollectedItem(content);
    } else {
        AddCollectedItem(content);
    }

    // Runs after every capture, a dropped duplicate included, but not when emptying the clipboard
    // has thrown.
    if (autoSave_) autoSave_();
}

void CapturePipeline::AddCollectedItem(const ClipboardText& content) {
    // Content and separator go in one after the other: joined first, a large capture would be
    // copied once more.
    controls_.mmoClipboard->AddBytes(
        {content.toExactUtf8(), encodeTextExact(controls_.mmoSeparator->Text())});

    // A failure here ends the capture: the entry stays, nothing is counted or saved.
    if (controls_.chkClearClpbrd->isChecked() && emptyClipboard_) emptyClipboard_();

    if (controls_.chkSounds->isChecked()) ZazevTPU::BeepNewText();

    // Wraps like a 32-bit machine integer rather than overflowing.
    collectedCount_ = static_cast<qint32>(static_cast<quint32>(collectedCount_) + 1u);
    controls_.StatBar->showMessage(QStringLiteral("Collected items: %1").arg(collectedCount_));
}

}  // namespace zazirev
