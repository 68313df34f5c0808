#include "capture/capture_pipeline.h"

#include <QCheckBox>
#include <QStatusBar>
#include <utility>

#include "capture/tone.h"
#include "pad/exact_text_edit.h"
#include "pad/pad_bytes.h"
#include "pad/zazev_memo.h"

namespace zazirev {

namespace {

bool isBlank(QChar c) {
    return c.unicode() <= 0x20;
}

}  // namespace

QString trimBlanks(QString content) {
    qsizetype begin = 0;
    qsizetype end = content.size();
    while (begin < end && isBlank(content[begin])) ++begin;
    while (end > begin && isBlank(content[end - 1])) --end;
    if (begin == 0 && end == content.size()) return content;
    return content.sliced(begin, end - begin);
}

bool isDuplicate(QByteArrayView pad, QStringView content, DuplicateTest test) {
    switch (test) {
        case DuplicateTest::WholeLine:
            return hasLineFromSecond(pad, content);
        case DuplicateTest::Everywhere:
            return containsIgnoringAsciiCase(pad, content);
    }
    return false;
}

CapturePipeline::CapturePipeline(const CaptureControls& controls,
                                 std::function<void()> emptyClipboard,
                                 std::function<void()> autoSave)
    : controls_(controls),
      emptyClipboard_(std::move(emptyClipboard)),
      autoSave_(std::move(autoSave)) {}

void CapturePipeline::ColectClipboardData(QString content) {
    if (controls_.chkTrim->isChecked()) content = trimBlanks(std::move(content));

    const DuplicateTest test =
        controls_.chkWeakDupe->isChecked() ? DuplicateTest::Everywhere : DuplicateTest::WholeLine;
    if (isDuplicate(controls_.mmoClipboard->Bytes(), content, test)) {
        if (controls_.chkDuplicateBip->isChecked()) ZazevTPU::BeepDuplicate();
        if (controls_.chkNoDuplicate->isChecked())
            controls_.StatBar->showMessage(QStringLiteral("Duplicate item (not copied)"));
        else
            AddCollectedItem(content);
    } else {
        AddCollectedItem(content);
    }

    if (autoSave_) autoSave_();
}

void CapturePipeline::AddCollectedItem(const QString& content) {
    const QString entry = content + controls_.mmoSeparator->Text();
    controls_.mmoClipboard->Add(entry);

    // A failure here ends the capture: the entry stays, nothing is counted or saved.
    if (controls_.chkClearClpbrd->isChecked() && emptyClipboard_) emptyClipboard_();

    if (controls_.chkSounds->isChecked()) ZazevTPU::BeepNewText();

    // Wraps like a 32-bit machine integer rather than overflowing.
    collectedCount_ = static_cast<qint32>(static_cast<quint32>(collectedCount_) + 1u);
    controls_.StatBar->showMessage(QStringLiteral("Collected items: %1").arg(collectedCount_));
}

}  // namespace zazirev
