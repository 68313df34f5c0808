/*
 * Implements the notification area on QSystemTrayIcon, keeping one tray icon per caller id in a
 * hash and turning Qt's activation reasons into button notifications. To report tray hosts
 * starting and stopping, it either listens on Qt's X11 connection for XFixes owner changes of the
 * XEmbed tray selection, through a native event filter, or, when that cannot be set up, watches
 * the StatusNotifierItem watcher service on the session bus. Both ways emit areaCreated and
 * areaLost through queued calls. The acquire and release functions reference-count a single shared
 * instance.
 */
#include "desktop/qt_notification_area.h"

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <QCursor>
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QStyleHints>
#include <QWidget>
#include <cstdlib>

#include "desktop/desktop_log.h"

namespace zazirev {
namespace {

// Null when there is no QGuiApplication or it is not running on X11, which turns the X11-only
// features off.
xcb_connection_t* x11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* connection) {
    // The root window of the connection's first screen.
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

xcb_atom_t internAtom(xcb_connection_t* connection, const QByteArray& name) {
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData());
    // A failed request gives a null reply, reported as XCB_ATOM_NONE (0); freeing a null reply
    // does nothing.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// The screen of DISPLAY (":0.1" is screen 1), whose tray selection the host owns.
int displayScreen() {
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype dot = display.lastIndexOf('.');
    // Only a dot after the last colon counts: ":0.1" gives 1, ":0" gives 0, "a.b:0" gives 0 since
    // its dot lies before the colon, and an empty DISPLAY gives 0.
    return dot > display.lastIndexOf(':') ? display.mid(dot + 1).toInt() : 0;
}

QSystemTrayIcon::MessageIcon messageIcon(BalloonIcon icon) {
    switch (icon) {
        case BalloonIcon::Info:
            return QSystemTrayIcon::Information;
        case BalloonIcon::Warning:
            return QSystemTrayIcon::Warning;
        case BalloonIcon::Error:
            return QSystemTrayIcon::Critical;
        // None, Custom and any other value show no icon.
        default:
            return QSystemTrayIcon::NoIcon;
    }
}

// The shared instance and its user count, touched only by AcquireSystemNotificationArea and
// ReleaseSystemNotificationArea.
QtNotificationArea* sharedArea = nullptr;
unsigned sharedAreaUsers = 0;

}  // namespace

QtNotificationArea::QtNotificationArea() {
    watchTrayHost();
    // trayAtom_ stays 0 without an X11 connection, without XFixes or when the atom cannot be
    // interned; only then is the session bus watched.
    if (!trayAtom_) watchStatusNotifierHost();
}

QtNotificationArea::~QtNotificationArea() {
    // The filter was installed only when trayAtom_ was set, so it is removed under the same test;
    // the tray icons are deleted directly.
    if (trayAtom_) QCoreApplication::instance()->removeNativeEventFilter(this);
    for (const Icon& icon : std::as_const(icons_)) delete icon.tray;
}

void QtNotificationArea::watchTrayHost() {
    xcb_connection_t* connection = x11Connection();
    if (!connection) return;
    // The extension data tells whether XFixes is present and gives the base code its events are
    // numbered from.
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present) return;
    trayAtom_ = internAtom(connection, "_NET_SYSTEM_TRAY_S" + QByteArray::number(displayScreen()));
    if (!trayAtom_) return;
    // XFixes events arrive as first_event plus their own number; the filter compares against this
    // code.
    selectionNotifyType_ = static_cast<quint8>(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
    // Asks for new owners, destroyed owner windows and closed owner clients of the tray selection,
    // which together cover a host starting and stopping.
    xcb_xfixes_select_selection_input(connection, rootWindow(connection), trayAtom_,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(connection);
    // Installed last, so the filter never runs before trayAtom_ and selectionNotifyType_ are set.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

void QtNotificationArea::watchStatusNotifierHost() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    // The watcher is a child of this object and lives as long as it.
    auto* watcher = new QDBusServiceWatcher(
        QStringLiteral("org.kde.StatusNotifierWatcher"), bus,
        QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration,
        this);
    // Queued, as for the XEmbed host: after Qt's own tray icons have heard of it.
    connect(
        watcher, &QDBusServiceWatcher::serviceRegistered, this,
        [this] {
            qCInfo(lcDesktop) << "StatusNotifierItem host appeared";
            Q_EMIT areaCreated();
        },
        Qt::QueuedConnection);
    connect(
        watcher, &QDBusServiceWatcher::serviceUnregistered, this,
        [this] {
            qCInfo(lcDesktop) << "StatusNotifierItem host went away";
            Q_EMIT areaLost();
        },
        Qt::QueuedConnection);
}

bool QtNotificationArea::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client; masking it lets such an event match as
    // well.
    if ((event->response_type & 0x7F) != selectionNotifyType_) return false;
    const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    if (notify->selection != trayAtom_) return false;
    // Owner None means the selection was released, its window destroyed or its client closed.
    const bool present = notify->owner != XCB_NONE;
    qCInfo(lcDesktop) << "tray host" << (present ? "appeared" : "went away");
    // After Qt's own handling of the same event.
    QMetaObject::invokeMethod(
        this,
        [this, present] {
            // Only the bool is captured; the event itself is valid only during this call.
            if (present)
                Q_EMIT areaCreated();
            else
                Q_EMIT areaLost();
        },
        Qt::QueuedConnection);
    return false;  // Qt's tray icons follow the host too
}

bool QtNotificationArea::isAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtNotificationArea::apply(QSystemTrayIcon& tray, const TrayIconData& data) {
    // Each change repaints the icon in the host; an animation frame sent twice costs one.
    if (tray.icon().cacheKey() != data.icon.cacheKey()) tray.setIcon(data.icon);
    if (tray.toolTip() != data.tip) tray.setToolTip(data.tip);
    if (!data.showBalloon) return;
    // An empty text with showBalloon replaces the current balloon with an empty one lasting 1 ms,
    // which hides it.
    if (data.balloonText.isEmpty())
        tray.showMessage(QString(), QString(), QSystemTrayIcon::NoIcon, 1);
    else
        tray.showMessage(data.balloonTitle, data.balloonText, messageIcon(data.balloonIcon),
                         data.balloonTimeoutMs);
}

bool QtNotificationArea::add(IconId id, const TrayIconData& data) {
    // operator[] inserts a default Icon for a new id, so calling add for a known id updates that
    // icon instead of creating a second one.
    Icon& icon = icons_[id];
    if (!icon.tray) {
        icon.tray = new QSystemTrayIcon;
        // Queued, so activated runs after the tray icon's signal returns and looks the id up
        // again; a remove in between is then caught.
        connect(
            icon.tray, &QSystemTrayIcon::activated, this,
            [this, id](QSystemTrayIcon::ActivationReason reason) { activated(id, reason); },
            Qt::QueuedConnection);
        connect(icon.tray, &QSystemTrayIcon::messageClicked, this,
                [this, id] { Q_EMIT notified(id, TrayNotification::BalloonUserClick); });
    }
    apply(*icon.tray, data);
    icon.tray->show();
    // The icon stays in the hash even when no area is available; the result only tells whether it
    // can be seen now.
    return isAvailable();
}

bool QtNotificationArea::modify(IconId id, const TrayIconData& data) {
    const auto it = icons_.find(id);
    // modify never creates an icon; an unknown id gives false.
    if (it == icons_.end()) return false;
    apply(*it->tray, data);
    return isAvailable();
}

bool QtNotificationArea::remove(IconId id) {
    const auto it = icons_.find(id);
    if (it == icons_.end()) return false;
    // Hidden now, deleted later: the call may come from inside one of the icon's own signals.
    it->tray->hide();
    it->tray->deleteLater();
    // Erased at once, so an activation still queued for this id finds nothing and is dropped.
    icons_.erase(it);
    return true;
}

bool QtNotificationArea::setFocus(IconId id) {
    // No focus is passed on; the result only says whether the id is known.
    return icons_.contains(id);
}

bool QtNotificationArea::setVersion(IconId id, quint32 version) {
    const auto it = icons_.find(id);
    if (it == icons_.end()) return false;
    // Affects only context activations: a version of 3 or more adds ContextMenu after the right
    // press and release.
    it->version = version;
    return true;
}

void QtNotificationArea::activated(IconId id, QSystemTrayIcon::ActivationReason reason) {
    const auto it = icons_.constFind(id);
    if (it == icons_.constEnd()) return;  // removed while the activation was queued
    using N = TrayNotification;
    const auto send = [this, id](std::initializer_list<N> notifications) {
        for (N what : notifications) Q_EMIT notified(id, what);
    };
    switch (reason) {
        case QSystemTrayIcon::Trigger:
            send({N::LButtonDown, N::LButtonUp});
            break;
        case QSystemTrayIcon::DoubleClick:
            send({N::LButtonDblClk, N::LButtonUp});
            break;
        case QSystemTrayIcon::Context:
            if (it->version >= 3)
                send({N::RButtonDown, N::RButtonUp, N::ContextMenu});
            else
                send({N::RButtonDown, N::RButtonUp});
            break;
        case QSystemTrayIcon::MiddleClick:
            send({N::MButtonDown, N::MButtonUp});
            break;
        // Any other reason sends nothing.
        default:
            break;
    }
}

QPoint QtNotificationArea::cursorPos() const {
    return QCursor::pos();
}

Qt::KeyboardModifiers QtNotificationArea::keyboardModifiers() const {
    return QGuiApplication::queryKeyboardModifiers();
}

int QtNotificationArea::doubleClickTime() const {
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

void QtNotificationArea::setTaskbarEntryShown(QWidget* window, bool shown) {
    // A window that is not mapped has no taskbar entry; one that is asks the window manager.
    xcb_connection_t* connection = x11Connection();
    // Returns without sending off X11, for a null window, or for a window that is not visible.
    if (!connection || !window || !window->isVisible()) return;
    constexpr uint32_t kRemove = 0, kAdd = 1;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window->winId());
    event.type = internAtom(connection, "_NET_WM_STATE");
    // The action is inverted: showing the entry removes skip-taskbar (0), hiding it adds
    // skip-taskbar (1).
    event.data.data32[0] = shown ? kRemove : kAdd;
    event.data.data32[1] = internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    event.data.data32[3] = 1;  // a normal application
    // Sent to the root window with the substructure masks, where the window manager receives state
    // requests.
    xcb_send_event(connection, 0, rootWindow(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

NotificationArea& AcquireSystemNotificationArea() {
    // Created on first use; later users get the same object.
    if (!sharedArea) sharedArea = new QtNotificationArea;
    ++sharedAreaUsers;
    return *sharedArea;
}

void ReleaseSystemNotificationArea() {
    // A release with no users does nothing; the area is deleted only when the count drops to 0.
    if (sharedAreaUsers == 0 || --sharedAreaUsers > 0) return;
    delete sharedArea;
    sharedArea = nullptr;
}

}  // namespace zazirev
