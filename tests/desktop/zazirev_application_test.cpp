// Runs the real ZazirevApplication and its event loop: a timer handler that throws is reported
// and the loop runs on to a later timer. Has its own main because the application object is the
// subject of the test.
#include <gtest/gtest.h>

#include <QTimer>
#include <stdexcept>

#include "desktop/unexpected_error.h"
#include "tests/desktop/message_recorder.h"

using namespace Qt::StringLiterals;

namespace {

TEST(ZazirevApplicationTest, EventLoopSurvivesAThrowingHandler) {
    zazirev::testing::MessageRecorder recorder;
    bool laterTimerRan = false;
    QTimer::singleShot(0, [] { throw std::runtime_error("Handler failed"); });
    QTimer::singleShot(20, [&] {
        laterTimerRan = true;
        QCoreApplication::exit(7);
    });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });  // a hang fails, not blocks

    EXPECT_EQ(QCoreApplication::exec(), 7);
    EXPECT_TRUE(laterTimerRan);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, u"Handler failed"_s);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    zazirev::ZazirevApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
