#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

#include "desktop/notification_area.h"

namespace zazirev::test {

// A notification area in memory: it keeps what each icon shows, lets the test play the role of
// the user's mouse and of a tray host that restarts, and answers every call the way the desktop
// would (a call for an icon that is not there fails).
class FakeNotificationArea final : public NotificationArea {
public:
    bool available = true;
    QPoint cursor{100, 200};
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    int doubleClickMs = 60;

    QHash<IconId, TrayIconData> shown;  // icons in the area now
    QHash<IconId, quint32> versions;
    QList<TrayIconData> modified;  // every successful modify, in order
    QList<bool> taskbarChanges;    // the shown flag of every taskbar-entry change

    bool isAvailable() const override { return available; }
    bool add(IconId id, const TrayIconData& data) override {
        if (!available || shown.contains(id)) return false;
        shown.insert(id, data);
        return true;
    }
    bool modify(IconId id, const TrayIconData& data) override {
        if (!shown.contains(id)) return false;
        shown[id] = data;
        modified.append(data);
        return true;
    }
    bool remove(IconId id) override { return shown.remove(id) > 0; }
    bool setFocus(IconId id) override { return shown.contains(id); }
    bool setVersion(IconId id, quint32 version) override {
        versions[id] = version;
        return shown.contains(id);
    }
    QPoint cursorPos() const override { return cursor; }
    Qt::KeyboardModifiers keyboardModifiers() const override { return modifiers; }
    int doubleClickTime() const override { return doubleClickMs; }
    void setTaskbarEntryShown(QWidget*, bool entryShown) override {
        taskbarChanges.append(entryShown);
    }

    // The mouse on an icon.
    void send(IconId id, TrayNotification what) { Q_EMIT notified(id, what); }
    // The tray host exits (every icon goes with it) and starts again.
    void restartHost() {
        shown.clear();
        Q_EMIT areaLost();
        Q_EMIT areaCreated();
    }
};

}  // namespace zazirev::test
