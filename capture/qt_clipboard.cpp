#include "capture/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "capture/x11_clipboard.h"

namespace zazirev {

QtClipboard::QtClipboard(QObject* parent) : QObject(parent) {
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { ++changes_; });
}

ClipboardSnapshot QtClipboard::snapshot() {
    ClipboardSnapshot result;
    result.copyCount = changes_;
    // Without a way to tell an emptied clipboard from a copy without content, every change
    // counts as a copy that is there: none is ever taken for missed.
    result.hasOwner = true;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || data->data(QStringLiteral("x-kde-passwordManagerHint")).trimmed() == "secret")
        return result;
    result.hasText = data->hasText();
    if (result.hasText) result.text = data->text();
    return result;
}

bool QtClipboard::hasText() {
    return snapshot().hasText;
}

QString QtClipboard::text() {
    return snapshot().text;
}

void QtClipboard::empty() {
    ++ownChanges_;
    QGuiApplication::clipboard()->clear();
    --ownChanges_;
}

std::unique_ptr<SystemClipboard> CreateSystemClipboard() {
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return std::make_unique<X11Clipboard>();
    return std::make_unique<QtClipboard>();
}

}  // namespace zazirev
