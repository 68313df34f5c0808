#pragma once

#include <QString>
#include <optional>

namespace zazirev {

// The three ways the program shows hints: not at all, as tooltips, or as tooltips with the
// status bar showing each hint as well.
enum class HintMode { Off, Tooltips, StatusBar };

// The long part of a hint: the text after the first "|", or the whole hint without one.
QString LongHint(const QString& hint);

// A hint as the one-line status bar shows it: each run of line breaks becomes one space.
QString OneLineHint(const QString& hint);

// What one hint event changes.
struct HintEffect {
    bool tooltipsOn = true;
    std::optional<QString> statusText;  // the status bar's new text; nullopt leaves it alone
};

// The hint mode applied to the application's current hint: tooltips are on in every mode but
// Off; in the status-bar mode the status bar shows the long part, and an empty hint empties it.
HintEffect HintEffectOf(HintMode mode, const QString& hint);

}  // namespace zazirev
