/*
 * Drives one notification-area icon through a NotificationArea. Setters refill IconData_ and send
 * it with add, modify or remove, keyed by an id made from this object's address. The area's
 * notified signal reaches handleNotification, which forwards balloon notifications at any time and
 * mouse notifications only while Enabled. Three TSimpleTimers turn these into the On... callbacks:
 * ClickTimer separates single from double clicks, ExitTimer polls the cursor to detect leaving,
 * and CycleTimer steps through the image list. An event filter on the owner catches minimising and
 * hides the window into the tray, and areaLost brings it back.
 */
#include "desktop/tray_icon.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include "desktop/desktop_log.h"
#include "desktop/qt_notification_area.h"

namespace zazirev {
namespace {

// Period of the cursor poll behind the exit event; it runs whenever WantEnterExitEvents is on.
constexpr quint32 kExitPollMs = 20;
// Caps in UTF-16 units that leftUnits applies before text goes to the area.
constexpr qsizetype kTipLength = 127;
constexpr qsizetype kBalloonTextLength = 255;
constexpr qsizetype kBalloonTitleLength = 63;

// The first n UTF-16 units of text, one fewer when the cut would split a surrogate pair.
QString leftUnits(const QString& text, qsizetype n) {
    if (text.size() <= n) return text;
    // Example: with n = 3 and a surrogate pair at units 2 and 3, unit 2 is a high surrogate, so 2
    // units are kept and no half character is sent.
    if (n > 0 && text.at(n - 1).isHighSurrogate()) --n;
    return text.left(n);
}

}  // namespace

TTrayIcon::TTrayIcon(QWidget* owner, NotificationArea* area)
    : QObject(owner),
      owner_(owner),
      area_(area ? area : &AcquireSystemNotificationArea()),
      ownsArea_(area == nullptr),
      FIconID(reinterpret_cast<NotificationArea::IconId>(this)),
      CycleTimer(1000, [this](TSimpleTimer*) { CycleTimerTick(); }),
      ClickTimer(1000, [this](TSimpleTimer*) { ClickTimerTick(); }),
      ExitTimer(kExitPollMs, [this](TSimpleTimer*) { ExitTimerTick(); }) {
    connect(area_, &NotificationArea::notified, this, &TTrayIcon::HandleIconMessage);
    connect(area_, &NotificationArea::areaCreated, this, &TTrayIcon::areaCreated);
    connect(area_, &NotificationArea::areaLost, this, &TTrayIcon::areaLost);
    if (owner_) owner_->installEventFilter(this);
}

TTrayIcon::~TTrayIcon() {
    // Removing the icon also stops the cycle timer; the disconnect keeps a shared area from
    // signalling this object while it is torn down.
    setIconVisible(false);
    if (owner_) owner_->removeEventFilter(this);
    disconnect(area_, nullptr, this, nullptr);
    if (ownsArea_) ReleaseSystemNotificationArea();
}

// ---------------------------------------------------------------------------------------------
// Properties

void TTrayIcon::setIconList(TImageList* list) {
    if (FIconList) disconnect(FIconList, &QObject::destroyed, this, nullptr);
    FIconList = list;
    // The QPointer alone would only turn null; this also resets the index to 0 and refreshes the
    // area.
    if (list)
        connect(list, &QObject::destroyed, this, [this] {
            FIconList = nullptr;
            setIconIndex(0);
        });
    setIconIndex(0);
}

void TTrayIcon::setIconIndex(qint32 value) {
    if (FIconList) {
        const qint32 count = FIconList->Count();
        // A negative index would name no image and let the animation walk up through nothing.
        FIconIndex = value >= count ? count - 1 : std::max(value, 0);
        if (count == 0) FIconIndex = -1;
        loadImage(FIconIndex);
    } else {
        FIconIndex = 0;
    }
    UpdateTrayIcon();
}

void TTrayIcon::loadImage(qint32 index) {
    if (!FIconList || index < 0 || index >= FIconList->Count()) return;
    FIcon = FIconList->image(index);
}

void TTrayIcon::setCycleIcons(bool value) {
    FCycleIcons = value;
    if (value) {
        setIconIndex(0);
        // With the default interval of 0 the timer refuses to start, so nothing ticks until a
        // non-zero CycleInterval is set, which reruns this setter.
        CycleTimer.setInterval(FCycleInterval);
    }
    // The animation ticks only while the icon is in the tray: a hidden icon costs no wake-ups.
    CycleTimer.setEnabled(value && FIconVisible);
}

void TTrayIcon::setCycleInterval(quint32 value) {
    if (value == FCycleInterval) return;
    FCycleInterval = value;
    setCycleIcons(FCycleIcons);
}

void TTrayIcon::updateCycleTimer() {
    const bool wanted = FCycleIcons && FIconVisible;
    // Called when the icon is shown or hidden. The comparison avoids calling setEnabled(true) on a
    // running timer, which would restart it and reset its phase.
    if (wanted != CycleTimer.Enabled()) CycleTimer.setEnabled(wanted);
}

void TTrayIcon::setHint(const QString& value) {
    FHint = value;
    UpdateTrayIcon();
}

void TTrayIcon::setShowHint(bool value) {
    FShowHint = value;
    UpdateTrayIcon();
}

void TTrayIcon::setIcon(const QIcon& icon) {
    FIcon = icon;
    UpdateTrayIcon();
}

void TTrayIcon::setIconVisible(bool value) {
    if (value)
        AddTrayIcon();
    else
        DeleteTrayIcon();
}

void TTrayIcon::setPopupMenu(QMenu* menu) {
    FPopupMenu = menu;
}

void TTrayIcon::setWantEnterExitEvents(bool value) {
    FWantEnterExitEvents = value;
    // FDidExit starts true, so the first move after this is switched on reports an enter.
    ExitTimer.setEnabled(value);
}

void TTrayIcon::setBehavior(TBehavior value) {
    FBehavior = value;
    // Version 3 is sent for bhWin2000 and 0 otherwise; the behaviour also decides which
    // notification counts as the right-button release in handleNotification.
    area_->setVersion(FIconID, value == TBehavior::bhWin2000 ? 3 : 0);
}

// ---------------------------------------------------------------------------------------------
// The area

void TTrayIcon::FillIconData() {
    IconData_.icon = FIcon;
    // The tip is sent empty when ShowHint is off or no hint is set.
    IconData_.tip = (!FHint.isEmpty() && FShowHint) ? leftUnits(FHint, kTipLength) : QString();
}

bool TTrayIcon::AddTrayIcon() {
    // The flag is set even when the area rejects the add, so areaCreated adds the icon again once
    // an area appears.
    FIconVisible = true;
    FillIconData();
    const bool added = area_->add(FIconID, IconData_);
    updateCycleTimer();
    return added;
}

bool TTrayIcon::DeleteTrayIcon() {
    FIconVisible = false;
    FillIconData();
    const bool removed = area_->remove(FIconID);
    updateCycleTimer();
    return removed;
}

bool TTrayIcon::UpdateTrayIcon() {
    FillIconData();
    return area_->modify(FIconID, IconData_);
}

bool TTrayIcon::SetFocus() {
    return area_->setFocus(FIconID);
}

bool TTrayIcon::ShowBalloonHint(const QString& title, const QString& text, BalloonIcon icon,
                                int timeoutSeconds) {
    // Any balloon still shown is replaced, because the hide is sent first.
    HideBalloonHint();
    IconData_.showBalloon = true;
    IconData_.balloonText = leftUnits(text, kBalloonTextLength);
    IconData_.balloonTitle = leftUnits(title, kBalloonTitleLength);
    // Seconds become milliseconds: 10 becomes 10000.
    IconData_.balloonTimeoutMs = timeoutSeconds * 1000;
    IconData_.balloonIcon = icon;
    const bool shown = UpdateTrayIcon();
    // Reset after sending, so later updates such as animation steps do not show the balloon again.
    IconData_.showBalloon = false;
    return shown;
}

bool TTrayIcon::HideBalloonHint() {
    // The hide is sent as a balloon request with empty text; the title and the other balloon
    // fields keep their last values.
    IconData_.showBalloon = true;
    IconData_.balloonText.clear();
    const bool hidden = UpdateTrayIcon();
    IconData_.showBalloon = false;
    return hidden;
}

void TTrayIcon::areaCreated() {
    qCInfo(lcDesktop) << "notification area created; icon shown:" << FIconVisible;
    if (FIconVisible) AddTrayIcon();
}

void TTrayIcon::areaLost() {
    qCInfo(lcDesktop) << "notification area lost";
    // A window hidden in a tray that no longer exists could never be reached again: it goes
    // back to the taskbar, as a click on its icon would have brought it.
    if (hiddenInTray_ && owner_ && !owner_->isVisible()) PutIconOnlyInTask();
}

// ---------------------------------------------------------------------------------------------
// Notifications

void TTrayIcon::HandleIconMessage(NotificationArea::IconId id, TrayNotification what) {
    if (id != FIconID) return;
    handleNotification(what);
}

bool TTrayIcon::hasAutoPopupMenu() const {
    return !FPopupMenu.isNull();
}

void TTrayIcon::handleNotification(TrayNotification what) {
    using N = TrayNotification;
    switch (what) {
        case N::BalloonShow:
            if (OnBalloonHintShow) OnBalloonHintShow(this);
            return;
        case N::BalloonHide:
            if (OnBalloonHintHide) OnBalloonHintHide(this);
            return;
        case N::BalloonTimeout:
            if (OnBalloonHintTimeout) OnBalloonHintTimeout(this);
            return;
        case N::BalloonUserClick:
            if (OnBalloonHintClick) OnBalloonHintClick(this);
            return;
        default:
            break;
    }
    if (!FEnabled) return;

    const Qt::KeyboardModifiers shift = area_->keyboardModifiers();
    const QPoint pos = area_->cursorPos();
    switch (what) {
        case N::MouseMove:
            // An enter is reported on the first move after an exit; ExitTimerTick later compares
            // the cursor with LastMoveX/LastMoveY to detect the exit.
            if (FWantEnterExitEvents && FDidExit) {
                TrayMouseEnter();
                FDidExit = false;
            }
            TrayMouseMove(shift, pos);
            LastMoveX = pos.x();
            LastMoveY = pos.y();
            break;
        case N::LButtonDown:
            if (OnDblClick) {
                // With a double-click handler set, a single click is held back for the area's
                // double-click time.
                ClickTimer.setInterval(static_cast<quint32>(area_->doubleClickTime()));
                ClickTimer.setEnabled(true);
            }
            TrayMouseDown(Qt::LeftButton, shift, pos);
            FClickStart = true;
            if (FLeftPopup && hasAutoPopupMenu()) PopupAtCursor();
            break;
        case N::LButtonUp:
            if (FClickStart) FClickReady = true;
            // Without a running click timer, the click fires at once on release. Otherwise
            // FClickReady stands for ClickTimerTick. Example: a press at 0 ms and a release at 80
            // ms, with a double-click time of 400 ms, report the click when the timer ticks at 400
            // ms, unless a double click arrives first.
            if (FClickStart && !ClickTimer.Enabled()) {
                FClickStart = false;
                FClickReady = false;
                TrayClick();
            }
            FClickStart = false;
            TrayMouseUp(Qt::LeftButton, shift, pos);
            break;
        case N::LButtonDblClk:
            // Clearing FClickReady and setting IsDblClick stops the pending ClickTimerTick from
            // also reporting a single click.
            FClickReady = false;
            IsDblClick = true;
            TrayDblClick();
            // When the menu does not open on left clicks, a double click triggers its default
            // action instead.
            if (hasAutoPopupMenu() && !FLeftPopup) {
                if (QAction* item = FPopupMenu->defaultAction()) item->trigger();
            }
            break;
        case N::RButtonDown:
            TrayMouseDown(Qt::RightButton, shift, pos);
            if (hasAutoPopupMenu()) PopupAtCursor();
            break;
        case N::RButtonUp:
            // bhWin95 reports the right-button release on the raw button-up; bhWin2000 reports it
            // on the context-menu and select notifications below.
            if (FBehavior == TBehavior::bhWin95) TrayMouseUp(Qt::RightButton, shift, pos);
            break;
        case N::ContextMenu:
        case N::Select:
        case N::KeySelect:
            if (FBehavior == TBehavior::bhWin2000) TrayMouseUp(Qt::RightButton, shift, pos);
            break;
        case N::MButtonDown:
            TrayMouseDown(Qt::MiddleButton, shift, pos);
            break;
        case N::MButtonUp:
            TrayMouseUp(Qt::MiddleButton, shift, pos);
            break;
        default:
            break;
    }
}

void TTrayIcon::ClickTimerTick() {
    // Disabled first, so the next press starts the timer afresh; IsDblClick is cleared for the
    // same reason.
    ClickTimer.setEnabled(false);
    if (!IsDblClick && FClickReady) {
        FClickReady = false;
        TrayClick();
    }
    IsDblClick = false;
}

void TTrayIcon::ExitTimerTick() {
    // One exit per enter: polling does nothing until a move reports an enter again.
    if (FDidExit) return;
    const QPoint pos = area_->cursorPos();
    if (pos.x() != LastMoveX || pos.y() != LastMoveY) {
        FDidExit = true;
        TrayMouseExit();
    }
}

void TTrayIcon::CycleTimerTick() {
    if (!FIconList) return;
    const qint32 count = FIconList->Count();
    // The image at the current index is shown, then the index advances for the next tick.
    loadImage(FIconIndex);
    UpdateTrayIcon();
    // Example with count 3 and index 2: OnCycle receives 3, while the next index shown wraps to 0.
    TrayCycle(FIconIndex < count ? FIconIndex + 1 : 0);
    setIconIndex(FIconIndex >= count - 1 ? 0 : FIconIndex + 1);
}

// ---------------------------------------------------------------------------------------------
// Event dispatchers

void TTrayIcon::TrayClick() {
    if (OnClick) OnClick(this);
}
void TTrayIcon::TrayDblClick() {
    if (OnDblClick) OnDblClick(this);
}
void TTrayIcon::TrayCycle(qint32 nextIndex) {
    if (OnCycle) OnCycle(this, nextIndex);
}
void TTrayIcon::TrayMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos) {
    if (OnMouseDown) OnMouseDown(this, button, shift, pos);
}
void TTrayIcon::TrayMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos) {
    if (OnMouseUp) OnMouseUp(this, button, shift, pos);
}
void TTrayIcon::TrayMouseMove(Qt::KeyboardModifiers shift, QPoint pos) {
    if (OnMouseMove) OnMouseMove(this, shift, pos);
}
void TTrayIcon::TrayMouseEnter() {
    if (OnMouseEnter) OnMouseEnter(this);
}
void TTrayIcon::TrayMouseExit() {
    if (OnMouseExit) OnMouseExit(this);
}
void TTrayIcon::TrayMinimize() {
    HideMainForm();
    setIconVisible(true);
    // Marks the window as hidden by a minimise, so areaLost knows to show it again.
    hiddenInTray_ = true;
}

// ---------------------------------------------------------------------------------------------
// The owner window

void TTrayIcon::HideTaskbarIcon() {
    if (!taskbarShown_) return;
    taskbarShown_ = false;
    // taskbarShown_ keeps repeated calls from sending the same state again; it changes even when
    // there is no owner.
    if (owner_) area_->setTaskbarEntryShown(owner_, false);
}

void TTrayIcon::ShowTaskbarIcon() {
    if (taskbarShown_) return;
    taskbarShown_ = true;
    if (owner_) area_->setTaskbarEntryShown(owner_, true);
}

void TTrayIcon::ShowMainForm() {
    if (!owner_) return;
    // Only the minimised flag is cleared, so a window that was maximised comes back maximised.
    if (owner_->isMinimized()) owner_->setWindowState(owner_->windowState() & ~Qt::WindowMinimized);
    owner_->show();
    owner_->raise();
    owner_->activateWindow();
}

void TTrayIcon::HideMainForm() {
    if (!owner_) return;
    owner_->hide();
    HideTaskbarIcon();
}

void TTrayIcon::PutIconOnlyInTask() {
    ShowTaskbarIcon();
    setIconVisible(false);
    hiddenInTray_ = false;
    ShowMainForm();
}

void TTrayIcon::PutIconOnlyInTray() {
    HideTaskbarIcon();
    setIconVisible(true);
}

void TTrayIcon::Popup(QPoint pos) {
    if (!FPopupMenu) return;
    QCoreApplication::processEvents();
    if (!FPopupMenu) return;  // destroyed by what just ran
    // exec blocks until the menu closes, so a caller of Popup returns only then.
    FPopupMenu->exec(pos);
}

void TTrayIcon::PopupAtCursor() {
    Popup(area_->cursorPos());
}

bool TTrayIcon::eventFilter(QObject* watched, QEvent* event) {
    if (watched == owner_ && event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        // Only the change into the minimised state counts, so later state changes of a window that
        // is already minimised do not trigger this again.
        const bool minimizedNow =
            owner_->isMinimized() && !(change->oldState() & Qt::WindowMinimized);
        // Without a tray host a hidden window could not be brought back: it minimises normally.
        if (minimizedNow && FMinimizeToTray && area_->isAvailable())
            // Hidden once the window system has finished minimising it.
            QTimer::singleShot(0, this, &TTrayIcon::ownerMinimized);
    }
    return QObject::eventFilter(watched, event);
}

void TTrayIcon::ownerMinimized() {
    // Checked again after the deferred call, because the window may have been restored or
    // destroyed, or the setting switched off, in the meantime.
    if (!owner_ || !owner_->isMinimized() || !FMinimizeToTray) return;
    qCInfo(lcDesktop) << "minimising to the tray";
    // The callback runs before the window is hidden.
    if (OnMinimizeToTray) OnMinimizeToTray(this);
    TrayMinimize();
}

}  // namespace zazirev
