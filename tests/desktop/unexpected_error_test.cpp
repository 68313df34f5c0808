/*
 * Checks that an exception thrown while delivering an event is caught, shown as an Error message,
 * and turned into a false result, so later deliveries still run. Each test first creates a
 * MessageRecorder, whose messages the assertions read to see what was shown. ThrowingReceiver
 * supplies the handler that throws, and deliverThroughApplication routes events through the
 * running application's notify inside DeliverReportingErrors.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <stdexcept>

#include "desktop/unexpected_error.h"
#include "tests/desktop/message_recorder.h"

using namespace Qt::StringLiterals;
using zazirev::MessageKind;
using zazirev::testing::MessageRecorder;

namespace {

// An object whose handler for user events throws while `failing` is set.
class ThrowingReceiver : public QObject {
public:
    bool failing = true;
    int handled = 0;

    bool event(QEvent* event) override {
        // Non-user events go to the base handler, so only the test's own events can throw.
        if (event->type() != QEvent::User) return QObject::event(event);
        if (failing) throw std::runtime_error("Disk on fire CRLF call someone");
        ++handled;
        return true;
    }
};

// Delivers the event the way ZazirevApplication::notify does.
bool deliverThroughApplication(QObject* receiver, QEvent* event) {
    return zazirev::DeliverReportingErrors(
        [&] { return QCoreApplication::instance()->notify(receiver, event); });
}

TEST(UnexpectedErrorTest, ThrowingHandlerIsReportedAndTheNextEventIsHandled) {
    MessageRecorder recorder;
    ThrowingReceiver receiver;
    QEvent first(QEvent::User);
    EXPECT_FALSE(deliverThroughApplication(&receiver, &first));

    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(recorder.messages[0].caption, u"Error"_s);
    // The message text holds CR LF where the thrown text had the word CRLF and its space.
    EXPECT_EQ(recorder.messages[0].text, u"Disk on fire \r\ncall someone"_s);

    receiver.failing = false;
    QEvent second(QEvent::User);
    EXPECT_TRUE(deliverThroughApplication(&receiver, &second));
    EXPECT_EQ(receiver.handled, 1);
    // The successful delivery adds no message.
    EXPECT_EQ(recorder.messages.size(), 1u);
}

TEST(UnexpectedErrorTest, ErrorsWithoutTextAreStillShown) {
    MessageRecorder recorder;
    // One throw is not a std::exception and the other has an empty what(); each must still give a
    // non-empty message.
    EXPECT_FALSE(zazirev::DeliverReportingErrors([]() -> bool { throw 42; }));
    EXPECT_FALSE(zazirev::DeliverReportingErrors([]() -> bool { throw std::runtime_error(""); }));
    ASSERT_EQ(recorder.messages.size(), 2u);
    for (const auto& message : recorder.messages) {
        EXPECT_EQ(message.kind, MessageKind::Error);
        EXPECT_FALSE(message.text.isEmpty());
    }
}

TEST(UnexpectedErrorTest, ReportShowsTheErrorText) {
    MessageRecorder recorder;
    zazirev::ReportUnexpectedError(std::invalid_argument("Bad value"));
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].caption, u"Error"_s);
    EXPECT_EQ(recorder.messages[0].text, u"Bad value"_s);
}

}  // namespace
