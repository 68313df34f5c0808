#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "storage/zazev_ini_file.h"

class QAbstractButton;
class QCheckBox;
class QTabWidget;
class QWidget;

namespace zazirev {

class ExactTextEdit;
class TSpinEdit;

// The window's controls whose state the settings file keeps. The window owns them all.
struct SettingsControls {
    QWidget* window = nullptr;
    QTabWidget* PageControl = nullptr;
    ExactTextEdit* mmoSeparator = nullptr;
    TSpinEdit* spnHideHint = nullptr;
    TSpinEdit* spnOpacity = nullptr;
    QWidget* pnlLeft = nullptr;
    QCheckBox* chkAutoMonitor = nullptr;
    // The check box or radio button with this object name (chkTrayIcon, radHintsOff, chkBackup...).
    std::function<QAbstractButton*(const QString& controlName)> button;
    // Gives pnlLeft this width; the splitter that sizes it belongs to the window.
    std::function<void(int width)> setPanelWidth;
    // pnlLeft's width as the splitter keeps it; when empty, pnlLeft->width().
    std::function<int()> panelWidth;
    // False where the window system keeps window positions to itself (Wayland): the stored
    // position is then neither applied nor overwritten, and only the size is restored and saved.
    bool windowPositionKnown = true;
};

// Where the settings live: the settings file and the folder of the separator file (with or
// without a trailing separator).
struct SettingsLocation {
    QString settingsFile;
    QString settingsFolder;

    // The settings file and, beside it, the separator file.
    static SettingsLocation ForSettingsFile(const QString& settingsFile);
    QString separatorFile() const;
};

// One run's settings: LoadSettings puts the stored values into the controls at start-up, and
// SaveSettings writes the controls back at exit. Between the two it keeps what is not held by a
// control: the date of the last update check and whether the separator file was read.
class SettingsSession {
public:
    explicit SettingsSession(SettingsLocation location, ZazevTPU::ShortDateFormat dateFormat =
                                                            ZazevTPU::UserShortDateFormat());

    // Never fails and never creates the settings file. Check boxes and radio buttons are set with
    // setChecked, so their toggled handlers run when the state changes, except chkAutoMonitor's
    // (its signals are blocked while it is set). The spin edits' changed runs only when the
    // text changes: the window applies the hide pause and opacity after loading in any case.
    void LoadSettings(const SettingsControls& controls);

    // Writes every key and then the separator file. Throws SettingsWriteError when a key cannot
    // be written; the keys after it and the separator file are then not written.
    void SaveSettings(const SettingsControls& controls) const;

    ZazevTPU::TDateTime lastCheck() const { return lastCheck_; }
    // False when a separator file existed at load but could not be read: the separator box kept
    // its design text, and the file is not written at exit so that its text is not lost.
    bool separatorWritable() const { return separatorWritable_; }
    const SettingsLocation& location() const { return location_; }

private:
    SettingsLocation location_;
    ZazevTPU::ShortDateFormat dateFormat_;
    ZazevTPU::TDateTime lastCheck_ = 0;
    bool separatorWritable_ = true;
};

// The start-up and shutdown calls of the window: LoadSettings returns the session that
// SaveSettings needs (a null session saves as if nothing had been loaded).
std::unique_ptr<SettingsSession> LoadSettings(
    const SettingsControls& controls, const QString& settingsFilePath,
    ZazevTPU::ShortDateFormat dateFormat = ZazevTPU::UserShortDateFormat());
void SaveSettings(const SettingsControls& controls, const QString& settingsFilePath,
                  const SettingsSession* session);

// The page control may show no page (an index outside its pages was stored). Qt's tab widget
// always has a current page, so "no page" hides the page area until the user picks a tab or a
// page is made current.
void ShowNoPage(QTabWidget* pages);
// The index of the page shown, or -1 when no page is.
int ActivePageIndex(const QTabWidget* pages);

}  // namespace zazirev
