/*
 * Pure text helpers for hints: taking the part after the first bar, flattening line breaks, and
 * mapping a hint mode to its effect.
 */
#include "app/hint_mode.h"

namespace zazirev {

QString LongHint(const QString& hint) {
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

QString OneLineHint(const QString& hint) {
    QString line;
    line.reserve(hint.size());
    bool inBreak = false;
    for (const QChar c : hint) {
        const bool lineBreak = c == u'\r' || c == u'\n';
        // A run such as "\r\n\r\n" yields a single space, since only the break that opens a run
        // adds one.
        if (lineBreak && !inBreak) line += QLatin1Char(' ');
        if (!lineBreak) line += c;
        inBreak = lineBreak;
    }
    return line;
}

HintEffect HintEffectOf(HintMode mode, const QString& hint) {
    HintEffect effect;
    effect.tooltipsOn = mode != HintMode::Off;
    if (mode == HintMode::StatusBar) effect.statusText = LongHint(hint);
    return effect;
}

}  // namespace zazirev
