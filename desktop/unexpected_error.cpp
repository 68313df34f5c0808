/*
 * Catches exceptions that escape event handlers. ZazirevApplication runs each notify through
 * DeliverReportingErrors, which logs the message, shows it in the error box and returns false, as
 * if the event had not been handled.
 */
#include "desktop/unexpected_error.h"

#include "desktop/desktop_log.h"
#include "desktop/messages.h"

namespace zazirev {
namespace {

void reportUnexpectedText(const QString& text) {
    qCWarning(lcDesktop).noquote() << "Unexpected error:" << text;
    ZazevTPU::ShowErrorMessage(text);
}

}  // namespace

void ReportUnexpectedError(const std::exception& error) {
    // what() is read as local 8-bit text.
    QString text = QString::fromLocal8Bit(error.what());
    // An exception without a message must still be seen: the box shows nothing for no text.
    if (text.isEmpty()) text = QStringLiteral("Unexpected error.");
    reportUnexpectedText(text);
}

bool DeliverReportingErrors(const std::function<bool()>& deliver) {
    try {
        return deliver();
    } catch (const std::exception& error) {
        ReportUnexpectedError(error);
    } catch (...) {
        // Exceptions of other types carry no text, so a fixed message is shown.
        reportUnexpectedText(QStringLiteral("Unexpected error of an unknown kind."));
    }
    return false;
}

ZazirevApplication::ZazirevApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ZazirevApplication::notify(QObject* receiver, QEvent* event) {
    return DeliverReportingErrors([&] { return QApplication::notify(receiver, event); });
}

}  // namespace zazirev
