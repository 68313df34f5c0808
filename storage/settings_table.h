#pragma once

#include <QString>

#include <array>
#include <limits>
#include <span>

#include "storage/zazev_ini_file.h"

namespace zazirev {

enum class SettingType { Integer, Boolean, Date };

// ReadOnly: read at start-up and never written ("chkProtect"); WriteOnly: written at exit and
// never read ("chkBackup").
enum class SettingAccess { ReadWrite, ReadOnly, WriteOnly };

// One key of the settings file. Integers are held within [minimum, maximum]; Booleans use 0/1;
// a date's default is a day number.
struct SettingDef {
    const char* section;
    const char* key;
    SettingType type;
    int defaultValue;
    int minimum = std::numeric_limits<int>::min();
    int maximum = std::numeric_limits<int>::max();
    // The window control whose state the key holds (a check box, radio button or spin edit), or
    // nullptr for the keys of the window itself.
    const char* control = nullptr;
    SettingAccess access = SettingAccess::ReadWrite;

    QString sectionName() const { return QLatin1String(section); }
    QString keyName() const { return QLatin1String(key); }
    QString controlName() const { return QLatin1String(control); }
    bool readable() const { return access != SettingAccess::WriteOnly; }
};

namespace settings {

inline constexpr const char* kWindowState = "WindowState";
inline constexpr const char* kUpdates = "Updates";
inline constexpr const char* kSettings = "Settings";

inline constexpr int kMaxInt = std::numeric_limits<int>::max();

inline constexpr SettingDef LastUsedTab{kWindowState, "Last_used_tab", SettingType::Integer, 1};
inline constexpr SettingDef Maximized{kWindowState, "Maximized", SettingType::Boolean, 0};
inline constexpr SettingDef Left{kWindowState, "Left", SettingType::Integer, 50};
inline constexpr SettingDef Top{kWindowState, "Top", SettingType::Integer, 50};
inline constexpr SettingDef Width{kWindowState, "Width", SettingType::Integer, 750};
inline constexpr SettingDef Height{kWindowState, "Height", SettingType::Integer, 550};
inline constexpr SettingDef LastCheck{kUpdates, "LastCheck", SettingType::Date, 0};
inline constexpr SettingDef HideHint{kSettings, "spnHideHint", SettingType::Integer, 4100,
                                     800,       20000,         "spnHideHint"};
inline constexpr SettingDef Opacity{kSettings, "spnOpacity", SettingType::Integer, 255,
                                    30,        255,          "spnOpacity"};

// A Boolean option of the "Settings" page, stored under its control's name.
constexpr SettingDef Option(const char* name, bool defaultValue) {
    return {kSettings, name, SettingType::Boolean, defaultValue ? 1 : 0, 0, 1, name};
}

// The backup option is read from "chkProtect" and written as "chkBackup".
inline constexpr SettingDef Protect{kSettings, "chkProtect", SettingType::Boolean,   1, 0,
                                    1,         "chkBackup",  SettingAccess::ReadOnly};
inline constexpr SettingDef Backup{kSettings, "chkBackup", SettingType::Boolean,    1, 0,
                                   1,         "chkBackup", SettingAccess::WriteOnly};
// Its default is never used: the panel width is read only when the key exists.
inline constexpr SettingDef Splitter{kSettings, "Splitter", SettingType::Integer, 135, 0, kMaxInt};

// Every key, in the order the settings are loaded. The Boolean options of "Settings" are
// restored in this order: chkDuplicateBip before chkSounds (its handler unticks chkSounds), and
// the hint radio buttons so that the last one read as true wins.
inline constexpr std::array kTable{
    LastUsedTab,
    Maximized,
    Left,
    Top,
    Width,
    Height,
    LastCheck,
    HideHint,
    Opacity,
    Option("chkTrayIcon", true),
    Option("chkDuplicateBip", true),
    Option("chkNoDuplicate", true),
    Option("chkSounds", false),
    Option("chkClearOnStart", true),
    Option("chkClearClpbrd", false),
    Option("radHintsOff", false),
    Option("radHintsTooltips", true),
    Option("radHintsStatBar", false),
    Option("chkAutoMonitor", true),
    Option("chkAutoStartUp", false),
    Option("chkMonitorWarn", true),
    Option("chkWarn", true),
    Option("chkTrim", false),
    Option("chkWeakDupe", false),
    Protect,
    Backup,
    Splitter,
};

// The Boolean options in the order they are saved.
inline constexpr std::array<const char*, 16> kSaveOrder{
    "chkTrayIcon",     "chkNoDuplicate",  "chkDuplicateBip", "chkSounds",
    "chkClearClpbrd",  "chkClearOnStart", "radHintsOff",     "radHintsTooltips",
    "radHintsStatBar", "chkAutoMonitor",  "chkAutoStartUp",  "chkMonitorWarn",
    "chkWarn",         "chkTrim",         "chkWeakDupe",     "chkBackup",
};

// The Boolean options of the "Settings" page that are restored into controls, in load order.
std::span<const SettingDef> BooleanOptions();

// The option saved under this key (one of kSaveOrder).
const SettingDef& SavedOption(const char* key);

}  // namespace settings

// Reads one key. A missing key or a value that is not of the key's type gives its default; an
// integer outside its bounds is raised to the minimum or lowered to the maximum.
int ReadSetting(const TZazevIniFile& ini, const SettingDef& def);
bool ReadBoolSetting(const TZazevIniFile& ini, const SettingDef& def);
ZazevTPU::TDateTime ReadDateSetting(const TZazevIniFile& ini, const SettingDef& def);
bool SettingExists(const TZazevIniFile& ini, const SettingDef& def);

// Writes one key in its type's encoding; throws SettingsWriteError.
void WriteSetting(TZazevIniFile& ini, const SettingDef& def, int value);
void WriteBoolSetting(TZazevIniFile& ini, const SettingDef& def, bool value);
void WriteDateSetting(TZazevIniFile& ini, const SettingDef& def, ZazevTPU::TDateTime value);

}  // namespace zazirev
