#pragma once

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QString>

class QWidget;

namespace zazirev {

// The mouse and balloon notifications an icon in the notification area reports, with the codes
// the tray icon's rules are written in.
enum class TrayNotification : quint32 {
    ContextMenu = 0x7B,
    MouseMove = 0x200,
    LButtonDown = 0x201,
    LButtonUp = 0x202,
    LButtonDblClk = 0x203,
    RButtonDown = 0x204,
    RButtonUp = 0x205,
    MButtonDown = 0x207,
    MButtonUp = 0x208,
    Select = 0x400,
    KeySelect = 0x401,
    BalloonShow = 0x402,
    BalloonHide = 0x403,
    BalloonTimeout = 0x404,
    BalloonUserClick = 0x405,
};

enum class BalloonIcon { None, Info, Warning, Error, Custom };

// Everything one icon shows, sent whole with every add, modify and remove.
struct TrayIconData {
    QIcon icon;   // null: no picture
    QString tip;  // empty: no tooltip
    // A balloon message is part of the call only when showBalloon is set.
    bool showBalloon = false;
    QString balloonTitle;
    QString balloonText;  // empty with showBalloon: hide the balloon
    int balloonTimeoutMs = 0;
    BalloonIcon balloonIcon = BalloonIcon::None;
};

// The desktop's notification area (system tray) and the input state its icons need. Icons are
// named by an id the caller chooses; each call reports whether the area took it. Notifications
// arrive through the notified signal on the GUI thread, after the input that caused them.
class NotificationArea : public QObject {
    Q_OBJECT
public:
    using IconId = quintptr;

    // Whether a notification area is there to show icons.
    virtual bool isAvailable() const = 0;
    virtual bool add(IconId id, const TrayIconData& data) = 0;
    virtual bool modify(IconId id, const TrayIconData& data) = 0;
    virtual bool remove(IconId id) = 0;
    virtual bool setFocus(IconId id) = 0;
    // 0: the classic notifications; 3: context-menu, select and key-select as well.
    virtual bool setVersion(IconId id, quint32 version) = 0;

    virtual QPoint cursorPos() const = 0;
    virtual Qt::KeyboardModifiers keyboardModifiers() const = 0;
    virtual int doubleClickTime() const = 0;  // ms

    // Shows or hides the window's entry in the taskbar while the window itself stays as it is.
    virtual void setTaskbarEntryShown(QWidget* window, bool shown) = 0;

Q_SIGNALS:
    void notified(zazirev::NotificationArea::IconId id, zazirev::TrayNotification what);
    // The area was created again (its host restarted): icons meant to be shown must be re-added.
    void areaCreated();
    // The area went away: no icon can be seen until it comes back.
    void areaLost();
};

}  // namespace zazirev
