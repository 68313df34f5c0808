#pragma once

#include <QLoggingCategory>

// The settings file's log: failed reads and writes with the step that failed. Quiet unless
// enabled (QT_LOGGING_RULES="zazirev.settings.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcSettingsFile)
