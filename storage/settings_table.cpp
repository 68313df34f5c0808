/*
 * Looks up the settings table by key and wraps the ini file's typed reads and writes for one table
 * entry. indexOf scans kTable at compile time and returns kTable.size() for a key it does not
 * hold, so the static_asserts below turn a renamed or reordered entry into a build error.
 * BooleanOptions is the slice of the table from chkTrayIcon to chkProtect, and SavedOption looks
 * up keys from kSaveOrder. Reads assert that the key is readable; integer reads are clamped to the
 * entry's bounds.
 */
#include "storage/settings_table.h"

#include <QtGlobal>

#include <algorithm>
#include <string_view>

namespace zazirev {

namespace settings {

namespace {

constexpr bool sameKey(const char* a, const char* b) {
    return std::string_view(a) == std::string_view(b);
}

constexpr std::size_t indexOf(const char* key) {
    for (std::size_t i = 0; i < kTable.size(); ++i) {
        if (sameKey(kTable[i].key, key)) return i;
    }
    return kTable.size();
}

// The options run from the tray-icon box to the backup option read as "chkProtect".
constexpr std::size_t kFirstOption = indexOf("chkTrayIcon");
constexpr std::size_t kLastOption = indexOf("chkProtect");
// Both indices below kTable.size() means both keys were found; the first before the last keeps the
// slice non-empty.
static_assert(kFirstOption < kLastOption && kLastOption < kTable.size());
// chkDuplicateBip must be restored before chkSounds, because its handler unticks chkSounds.
static_assert(indexOf("chkDuplicateBip") < indexOf("chkSounds"));

// Each saved key must name a writable Boolean entry, so SavedOption cannot miss for any key in
// kSaveOrder.
constexpr bool everySavedOptionIsInTheTable() {
    for (const char* key : kSaveOrder) {
        const std::size_t i = indexOf(key);
        if (i == kTable.size() || kTable[i].type != SettingType::Boolean ||
            kTable[i].access == SettingAccess::ReadOnly) {
            return false;
        }
    }
    return true;
}
static_assert(everySavedOptionIsInTheTable());

}  // namespace

std::span<const SettingDef> BooleanOptions() {
    // The last option is included: indices 9 to 24 give 16 entries, and chkBackup (index 25,
    // WriteOnly) stays out.
    return std::span<const SettingDef>(kTable).subspan(kFirstOption,
                                                       kLastOption - kFirstOption + 1);
}

const SettingDef& SavedOption(const char* key) {
    const std::size_t i = indexOf(key);
    Q_ASSERT_X(i < kTable.size(), "SavedOption", key);
    return kTable[i];
}

}  // namespace settings

int ReadSetting(const TZazevIniFile& ini, const SettingDef& def) {
    Q_ASSERT(def.readable());
    // A Boolean is read as a bool, so the integer result is only ever 0 or 1.
    if (def.type == SettingType::Boolean) return ReadBoolSetting(ini, def) ? 1 : 0;
    const int value = ini.ReadInteger(def.sectionName(), def.keyName(), def.defaultValue);
    // For example, a stored opacity of 10 reads as 30 and 300 reads as 255; a default outside the
    // bounds would be clamped the same way.
    return std::clamp(value, def.minimum, def.maximum);
}

bool ReadBoolSetting(const TZazevIniFile& ini, const SettingDef& def) {
    Q_ASSERT(def.readable() && def.type == SettingType::Boolean);
    return ini.ReadBool(def.sectionName(), def.keyName(), def.defaultValue != 0);
}

ZazevTPU::TDateTime ReadDateSetting(const TZazevIniFile& ini, const SettingDef& def) {
    Q_ASSERT(def.readable() && def.type == SettingType::Date);
    return ini.ReadDate(def.sectionName(), def.keyName(), def.defaultValue);
}

bool SettingExists(const TZazevIniFile& ini, const SettingDef& def) {
    return ini.ValueExists(def.sectionName(), def.keyName());
}

// Values are written as given, without clamping to the bounds.
void WriteSetting(TZazevIniFile& ini, const SettingDef& def, int value) {
    Q_ASSERT(def.access != SettingAccess::ReadOnly && def.type == SettingType::Integer);
    ini.WriteInteger(def.sectionName(), def.keyName(), value);
}

void WriteBoolSetting(TZazevIniFile& ini, const SettingDef& def, bool value) {
    Q_ASSERT(def.access != SettingAccess::ReadOnly && def.type == SettingType::Boolean);
    ini.WriteBool(def.sectionName(), def.keyName(), value);
}

void WriteDateSetting(TZazevIniFile& ini, const SettingDef& def, ZazevTPU::TDateTime value) {
    Q_ASSERT(def.access != SettingAccess::ReadOnly && def.type == SettingType::Date);
    ini.WriteDate(def.sectionName(), def.keyName(), value);
}

}  // namespace zazirev
