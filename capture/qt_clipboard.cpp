#include "capture/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMimeData>

#include "capture/data_control_clipboard.h"
#include "capture/x11_clipboard.h"

namespace zazirev {

namespace {

Q_LOGGING_CATEGORY(lcClipboard, "zazirev.clipboard", QtWarningMsg)

bool inWaylandSession() {
    return qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

}  // namespace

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
    if (inWaylandSession()) {
        if (auto dataControl = DataControlClipboard::Connect()) {
            qCInfo(lcClipboard).noquote()
                << "clipboard: Wayland data-control" << dataControl->protocol();
            return dataControl;
        }
    }
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        qCInfo(lcClipboard) << "clipboard: X11 selection reader";
        return std::make_unique<X11Clipboard>();
    }
    qCInfo(lcClipboard) << "clipboard: QClipboard on" << QGuiApplication::platformName();
    if (inWaylandSession()) qCWarning(lcClipboard).noquote() << ClipboardNotice(QtClipboard());
    return std::make_unique<QtClipboard>();
}

QString ClipboardNotice(const SystemClipboard& clipboard) {
    // Without data-control a Wayland compositor tells only the focused window of copies.
    if (inWaylandSession() && dynamic_cast<const QtClipboard*>(&clipboard))
        return QStringLiteral(
            "This desktop does not let programs watch the clipboard: copies are collected only "
            "while the Zazirev window is active.");
    return {};
}

std::unique_ptr<X11ViewerChain> CreateViewerChain(SystemClipboard& clipboard) {
    if (auto* dataControl = dynamic_cast<DataControlClipboard*>(&clipboard))
        return std::make_unique<X11ViewerChain>([dataControl](std::function<void()> notify) {
            return QObject::connect(dataControl, &DataControlClipboard::changed, notify);
        });
    return std::make_unique<X11ViewerChain>();
}

}  // namespace zazirev
