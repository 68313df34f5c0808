/*
 * Gives the reason a fixed prefix and stores it as the exception message.
 */
#include "capture/clipboard.h"

namespace zazirev {

ClipboardError::ClipboardError(const QString& reason)
    : std::runtime_error(QStringLiteral("Cannot open clipboard: %1").arg(reason).toStdString()) {}

}  // namespace zazirev
