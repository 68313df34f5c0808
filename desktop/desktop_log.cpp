/*
 * Defines the desktop subsystem's logging category, showing warnings and above by default.
 */
#include "desktop/desktop_log.h"

namespace zazirev {

Q_LOGGING_CATEGORY(lcDesktop, "zazirev.desktop", QtWarningMsg)

}  // namespace zazirev
