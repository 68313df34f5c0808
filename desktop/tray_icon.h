#pragma once

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "desktop/image_list.h"
#include "desktop/notification_area.h"
#include "desktop/simple_timer.h"

class QWidget;

namespace zazirev {

enum class TBehavior { bhWin95, bhWin2000 };

// One icon in the notification area, owned by a window. It adds, updates and removes the icon,
// animates it through the images of an image list, turns the area's mouse notifications into
// click, double-click, button, move, enter and exit events, shows a pop-up menu, and moves the
// owner window between the taskbar and the tray (minimise to tray, show again).
//
// The area defaults to the desktop's own (QSystemTrayIcon), shared by every tray icon of the
// process; tests hand in another.
class TTrayIcon final : public QObject {
    Q_OBJECT
public:
    using NotifyEvent = std::function<void(TTrayIcon* sender)>;
    using CycleEvent = std::function<void(TTrayIcon* sender, qint32 NextIndex)>;
    using MouseEvent = std::function<void(TTrayIcon* sender, Qt::MouseButton button,
                                          Qt::KeyboardModifiers shift, QPoint pos)>;
    using MouseMoveEvent =
        std::function<void(TTrayIcon* sender, Qt::KeyboardModifiers shift, QPoint pos)>;

    explicit TTrayIcon(QWidget* owner, NotificationArea* area = nullptr);
    ~TTrayIcon() override;

    // Properties.
    TImageList* IconList() const { return FIconList; }
    void setIconList(TImageList* list);
    bool CycleIcons() const { return FCycleIcons; }
    void setCycleIcons(bool value);
    quint32 CycleInterval() const { return FCycleInterval; }
    void setCycleInterval(quint32 value);
    bool Enabled() const { return FEnabled; }
    void setEnabled(bool value) { FEnabled = value; }
    QString Hint() const { return FHint; }
    void setHint(const QString& value);
    bool ShowHint() const { return FShowHint; }
    void setShowHint(bool value);
    QIcon Icon() const { return FIcon; }
    void setIcon(const QIcon& icon);
    bool IconVisible() const { return FIconVisible; }
    void setIconVisible(bool value);
    qint32 IconIndex() const { return FIconIndex; }
    void setIconIndex(qint32 value);
    QMenu* PopupMenu() const { return FPopupMenu; }
    void setPopupMenu(QMenu* menu);
    bool LeftPopup() const { return FLeftPopup; }
    void setLeftPopup(bool value) { FLeftPopup = value; }
    bool WantEnterExitEvents() const { return FWantEnterExitEvents; }
    void setWantEnterExitEvents(bool value);
    bool MinimizeToTray() const { return FMinimizeToTray; }
    void setMinimizeToTray(bool value) { FMinimizeToTray = value; }
    TBehavior Behavior() const { return FBehavior; }
    void setBehavior(TBehavior value);

    // Events.
    NotifyEvent OnClick, OnDblClick, OnMouseEnter, OnMouseExit, OnMinimizeToTray;
    NotifyEvent OnBalloonHintShow, OnBalloonHintHide, OnBalloonHintTimeout, OnBalloonHintClick;
    CycleEvent OnCycle;
    MouseEvent OnMouseDown, OnMouseUp;
    MouseMoveEvent OnMouseMove;

    // What the area was last sent for this icon.
    const TrayIconData& IconData() const { return IconData_; }

    bool Refresh() { return UpdateTrayIcon(); }
    void HideTaskbarIcon();
    void ShowTaskbarIcon();
    void ShowMainForm();
    void HideMainForm();
    void PutIconOnlyInTask();
    void PutIconOnlyInTray();
    void Popup(QPoint pos);
    void PopupAtCursor();
    bool SetFocus();
    bool ShowBalloonHint(const QString& title, const QString& text, BalloonIcon icon,
                         int timeoutSeconds);
    bool HideBalloonHint();

    // The icon's own timers, for those who watch its cost.
    const TSimpleTimer& cycleTimer() const { return CycleTimer; }
    const TSimpleTimer& clickTimer() const { return ClickTimer; }
    const TSimpleTimer& exitTimer() const { return ExitTimer; }

protected:
    bool AddTrayIcon();
    bool DeleteTrayIcon();
    bool UpdateTrayIcon();

    void TrayClick();
    void TrayDblClick();
    void TrayCycle(qint32 nextIndex);
    void TrayMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);
    void TrayMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);
    void TrayMouseMove(Qt::KeyboardModifiers shift, QPoint pos);
    void TrayMouseEnter();
    void TrayMouseExit();
    void TrayMinimize();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void HandleIconMessage(NotificationArea::IconId id, TrayNotification what);
    void handleNotification(TrayNotification what);
    void areaCreated();
    void areaLost();
    void ownerMinimized();
    void FillIconData();
    void loadImage(qint32 index);
    void updateCycleTimer();
    bool hasAutoPopupMenu() const;
    void CycleTimerTick();
    void ClickTimerTick();
    void ExitTimerTick();

    QPointer<QWidget> owner_;
    NotificationArea* area_;
    bool ownsArea_;

    bool FEnabled = true;
    QIcon FIcon;
    const NotificationArea::IconId FIconID;
    bool FIconVisible = false;
    QString FHint;
    bool FShowHint = true;
    QPointer<QMenu> FPopupMenu;
    bool FLeftPopup = false;
    bool FMinimizeToTray = false;
    bool FClickStart = false;
    bool FClickReady = false;
    TSimpleTimer CycleTimer;
    TSimpleTimer ClickTimer;
    TSimpleTimer ExitTimer;
    int LastMoveX = 0;
    int LastMoveY = 0;
    bool FDidExit = true;
    bool FWantEnterExitEvents = false;
    TBehavior FBehavior = TBehavior::bhWin95;
    bool IsDblClick = false;
    qint32 FIconIndex = 0;
    QPointer<TImageList> FIconList;
    bool FCycleIcons = false;
    quint32 FCycleInterval = 0;
    bool taskbarShown_ = true;
    bool hiddenInTray_ = false;  // the owner was hidden by a minimise to the tray
    TrayIconData IconData_;
};

}  // namespace zazirev
