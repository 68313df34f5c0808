#pragma once

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QSystemTrayIcon>

#include "desktop/notification_area.h"

namespace zazirev {

// The desktop's notification area through QSystemTrayIcon: a StatusNotifierItem where the
// desktop offers one, an XEmbed icon otherwise. One QSystemTrayIcon exists per added icon.
//
// QSystemTrayIcon reports activations, not buttons, so each is turned into the notifications a
// click produces: Trigger is a left press and release, DoubleClick a double click and release,
// Context a right press and release (and the context-menu notification for version 3),
// MiddleClick a middle press and release. Pointer moves and the moment of a release are not
// reported, so enter, exit and move notifications never arrive from here.
//
// On X11 it watches the owner of the XEmbed tray selection and reports a tray host that starts
// (areaCreated) or goes away (areaLost); elsewhere (Wayland) it watches the StatusNotifierItem
// watcher on the session bus the same way.
class QtNotificationArea final : public NotificationArea, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    QtNotificationArea();
    ~QtNotificationArea() override;

    bool isAvailable() const override;
    bool add(IconId id, const TrayIconData& data) override;
    bool modify(IconId id, const TrayIconData& data) override;
    bool remove(IconId id) override;
    bool setFocus(IconId id) override;
    bool setVersion(IconId id, quint32 version) override;
    QPoint cursorPos() const override;
    Qt::KeyboardModifiers keyboardModifiers() const override;
    int doubleClickTime() const override;
    void setTaskbarEntryShown(QWidget* window, bool shown) override;

private:
    struct Icon {
        QSystemTrayIcon* tray = nullptr;
        quint32 version = 0;
    };
    void apply(QSystemTrayIcon& tray, const TrayIconData& data);
    void activated(IconId id, QSystemTrayIcon::ActivationReason reason);
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override;
    void watchTrayHost();
    void watchStatusNotifierHost();

    QHash<IconId, Icon> icons_;
    quint32 trayAtom_ = 0;            // _NET_SYSTEM_TRAY_S<screen>, 0 when not on X11
    quint8 selectionNotifyType_ = 0;  // the XFixes selection-notify event code
};

// The process's notification area, created for its first user and destroyed with its last.
NotificationArea& AcquireSystemNotificationArea();
void ReleaseSystemNotificationArea();

}  // namespace zazirev
