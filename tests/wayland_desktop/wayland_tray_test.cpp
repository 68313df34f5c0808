// The window as a native Wayland client with a tray: Qt's tray icon is a StatusNotifierItem, and
// the host that shows it is found on the session bus. A small host of the test's own stands in
// for a panel (none runs here), on a real bus.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QThread>
#include <atomic>
#include <functional>

#include "tests/interface_options/main_form_fixture.h"
#include "tests/wayland_desktop/private_session_bus.h"
#include "tests/wayland_desktop/sway_tree.h"

namespace zazirev {
namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kMainTitle = QStringLiteral("Zazirev - a clipboard monitor utility");

using test::eventually;

bool mainWindowShown() {
    return test::swayWindowTitled(kMainTitle).has_value();
}

// What a panel's tray offers on the bus: the watcher that items register with, with a host
// registered. It counts the items it was given. It answers on a thread of its own, as a panel is
// another program: Qt asks it with blocking calls from the window's thread.
class StatusNotifierHost : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
public:
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList registeredItems() const { return {}; }

    std::atomic<int> items{0};
    QString lastItem;  // the host's thread only

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& service) {
        lastItem = service;
        ++items;
    }
    void RegisterStatusNotifierHost(const QString&) {}

Q_SIGNALS:
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierItemUnregistered(const QString& service);
    void StatusNotifierHostRegistered();
};

class Panel {
public:
    Panel() {
        host_->moveToThread(&thread_);
        thread_.start();
    }
    ~Panel() {
        if (running_) stop();
        host_->deleteLater();  // on its thread, which deletes it as it finishes
        thread_.quit();
        thread_.wait();
        QDBusConnection::disconnectFromBus(kPanelBus);
    }

    bool start() {
        QMetaObject::invokeMethod(
            host_,
            [this] {
                QDBusConnection bus =
                    QDBusConnection::connectToBus(test::PrivateSessionBus::current(), kPanelBus);
                running_ = bus.isConnected() &&
                           bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), host_,
                                              QDBusConnection::ExportAllContents) &&
                           bus.registerService(kWatcher);
            },
            Qt::BlockingQueuedConnection);
        return running_;
    }
    // The panel ends: its names go with it.
    void stop() {
        QMetaObject::invokeMethod(
            host_,
            [this] {
                QDBusConnection bus(kPanelBus);
                bus.unregisterService(kWatcher);
                bus.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
                running_ = false;
            },
            Qt::BlockingQueuedConnection);
    }
    // A left click on the last item, as the panel tells the item of it.
    void clickItem() {
        QMetaObject::invokeMethod(
            host_,
            [this] {
                QDBusMessage click = QDBusMessage::createMethodCall(
                    host_->lastItem, QStringLiteral("/StatusNotifierItem"),
                    QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Activate"));
                click << 0 << 0;
                QDBusConnection(kPanelBus).asyncCall(click);
            },
            Qt::BlockingQueuedConnection);
    }
    int items() const { return host_->items; }

private:
    static inline const QString kPanelBus = QStringLiteral("panel");
    QThread thread_;
    StatusNotifierHost* host_ = new StatusNotifierHost;
    bool running_ = false;
};

// What brings a window put away in the tray back: the panel's click on its icon, or the panel
// going away, which would otherwise leave nothing to click.
struct WayBack {
    const char* name;
    std::function<void(Panel&)> act;
};

std::ostream& operator<<(std::ostream& os, const WayBack& c) {
    return os << c.name;
}

class WaylandTray : public testing::MainFormFixture,
                    public ::testing::WithParamInterface<WayBack> {};

TEST_P(WaylandTray, WindowInTheTrayComesBack) {
    Panel panel;
    ASSERT_TRUE(panel.start());
    writeSettings("[Settings]\nchkAutoMonitor=0\nchkTrayIcon=1\n");
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(eventually(mainWindowShown));

    // As the minimise button of a title bar Qt draws asks for it.
    form->setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(eventually([] { return !mainWindowShown(); })) << "not hidden in the tray";
    EXPECT_TRUE(form->ui.TrayIcon->IconVisible());
    ASSERT_TRUE(eventually([&] { return panel.items() == 1; })) << "no item registered";

    GetParam().act(panel);
    EXPECT_TRUE(eventually(mainWindowShown)) << "the window stayed hidden";
    EXPECT_FALSE(form->ui.TrayIcon->IconVisible());
}

INSTANTIATE_TEST_SUITE_P(Cases, WaylandTray,
                         ::testing::Values(WayBack{"ClickOnTheIcon", &Panel::clickItem},
                                           WayBack{"PanelGoesAway", &Panel::stop}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zazirev

#include "wayland_tray_test.moc"
