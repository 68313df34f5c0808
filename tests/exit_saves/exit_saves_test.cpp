// The window's ways out (closing, a termination signal, the lost display, a session checkpoint)
// return only once the save writer has written the last pad, even when the disk is slow.
#include <gmock/gmock.h>

#include <functional>
#include <thread>

#include "app/main_form.h"
#include "tests/interface_options/main_form_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/gated_disk.h"

namespace zazirev {
namespace {

using namespace Qt::Literals::StringLiterals;

const QByteArray kSeparator = "\r\n" + QByteArray(36, '-') + "\r\n";

struct WayOut {
    const char* name;
    std::function<void(TMainForm&)> take;
};

using zazirev::test::PrintTo;

class WindowWaysOut : public testing::MainFormFixture,
                      public ::testing::WithParamInterface<WayOut> {
protected:
    void TearDown() override {
        disk.release();
        if (releaser.joinable()) releaser.join();
        form.reset();  // its writer uses the disk below
    }

    QByteArray categoryFile() const {
        QFile file(home.path() + "/Documents/Zazirev/My clipboard.txt");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    test::GatedDisk disk;
    ScopedFileOps diskScope{disk};
    std::thread releaser;
};

TEST_P(WindowWaysOut, ReturnOnlyWhenTheCategoryFileHoldsTheLastPad) {
    // Not a first run (no welcome box); monitoring off, so only the captures below arrive.
    writeSettings("[Settings]\r\nchkAutoMonitor=0\r\n");
    start();
    disk.hold();
    form->ColectClipboardData(u"first capture"_s);
    ASSERT_TRUE(disk.waitUntilHeldBack());
    form->ColectClipboardData(u"second capture"_s);  // its save waits behind the one held back
    const QByteArray lastPad = "[My clipboard.txt]\r\nfirst capture" + kSeparator +
                               "\r\nsecond capture" + kSeparator + "\r\n";

    // The disk frees up only after the way out has started.
    releaser = std::thread([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        disk.release();
    });
    GetParam().take(*form);
    EXPECT_EQ(categoryFile(), "\xEF\xBB\xBF" + lastPad);
}

INSTANTIATE_TEST_SUITE_P(
    SlowDisk, WindowWaysOut,
    ::testing::Values(WayOut{"Close", [](TMainForm& form) { form.close(); }},
                      WayOut{"TerminationSignal", [](TMainForm& form) { form.WMEndSession(); }},
                      WayOut{"DisplayLost",
                             [](TMainForm& form) { form.SaveBeforeExitWithoutDisplay(); }},
                      WayOut{"SessionCheckpoint", [](TMainForm& form) { form.CommitData(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zazirev
