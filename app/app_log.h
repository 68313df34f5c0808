#pragma once

#include <QLoggingCategory>

// The logging category of the application shell; warnings and above by default.
Q_DECLARE_LOGGING_CATEGORY(lcApp)
