#pragma once

#include <QString>
#include <vector>

#include "desktop/messages.h"

namespace zazirev::testing {

// Records the message boxes instead of showing them; installed for its own lifetime.
class MessageRecorder final : public MessagePresenter {
public:
    struct Message {
        MessageKind kind;
        QString caption;
        QString text;
    };

    MessageRecorder() : scope_(*this) {}

    void present(MessageKind kind, const QString& caption, const QString& text) override {
        messages.push_back({kind, caption, text});
    }

    std::vector<Message> messages;

private:
    ScopedMessagePresenter scope_;
};

}  // namespace zazirev::testing
