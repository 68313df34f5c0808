#include <QDesktopServices>
#include <QDir>
#include <QUrl>

#include "desktop/desktop_log.h"
#include "desktop/messages.h"

namespace ZazevTPU {
namespace {

// A target with a scheme of two or more letters ("https:", "mailto:") is an address; an
// absolute path or anything else is a document, handed over as a local-file URL.
QUrl targetUrl(const QString& target) {
    if (!target.startsWith(u'/')) {
        const QUrl url(target, QUrl::StrictMode);
        if (url.isValid() && url.scheme().size() > 1) return url;
    }
    return QUrl::fromLocalFile(QDir::cleanPath(QDir::current().absoluteFilePath(target)));
}

}  // namespace

bool ShellOpen(const QString& target, const QString& parameters) {
    if (target.isEmpty()) return false;
    // The desktop's URL handlers take no command-line parameters; no caller passes any.
    if (!parameters.isEmpty())
        qCWarning(zazirev::lcDesktop) << "ShellOpen ignores parameters" << parameters;
    const bool accepted = QDesktopServices::openUrl(targetUrl(target));
    if (!accepted) qCInfo(zazirev::lcDesktop) << "No handler accepted" << target;
    return accepted;
}

}  // namespace ZazevTPU
