#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "capture/clipboard.h"

namespace zazirev::test {

// A clipboard whose copies, failures and emptying the test scripts. Used where the real one
// cannot provoke the case quickly (a read that fails at once, an emptying that fails).
class FakeClipboard final : public SystemClipboard {
public:
    // Another program copies: a new copy, with text or (nullopt) without.
    void copy(std::optional<QString> text) {
        ++copies_;
        hasOwner_ = true;
        hasText_ = text.has_value();
        text_ = text.value_or(QString());
    }

    bool hasText() override { return snapshot().hasText; }
    QString text() override { return snapshot().text; }

    ClipboardSnapshot snapshot() override {
        ++reads;
        return current(true);
    }
    ClipboardSnapshot peek() override {
        ++peeks;
        return current(false);
    }

    // Emptying is a change of its own: onEmptied stands for the notification the system sends
    // while we are still emptying.
    void empty() override {
        ++changing_;
        if (failEmpty) {
            --changing_;
            throw ClipboardError(QStringLiteral("held open by another program"));
        }
        hasOwner_ = false;
        if (onEmptied) onEmptied();
        --changing_;
    }

    quint64 copyCount() override { return copies_; }
    bool changingItself() const override { return changing_ > 0; }

    int reads = 0;  // of the content
    int peeks = 0;  // of the list of formats
    bool failReads = false;
    bool failEmpty = false;
    std::function<void()> onEmptied;

private:
    ClipboardSnapshot current(bool withText) const {
        if (failReads) throw ClipboardError(QStringLiteral("held open by another program"));
        ClipboardSnapshot result;
        result.hasOwner = hasOwner_;
        result.hasText = hasOwner_ && hasText_;
        if (result.hasText && withText) result.text = text_;
        result.copyCount = copies_;
        return result;
    }

    quint64 copies_ = 0;
    bool hasOwner_ = false;
    bool hasText_ = false;
    QString text_;
    int changing_ = 0;
};

}  // namespace zazirev::test
