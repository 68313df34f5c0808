#pragma once

#include <QLoggingCategory>

namespace zazirev {

// The logging category of the desktop-integration subsystem; warnings and above by default.
Q_DECLARE_LOGGING_CATEGORY(lcDesktop)

}  // namespace zazirev
