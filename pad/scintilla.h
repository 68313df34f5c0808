#pragma once
// QScintilla's headers use the `signals` and `slots` keywords, which this project builds
// without.
#if !defined(signals) && !defined(slots)
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciscintillabase.h>
#undef signals
#undef slots
#else
#include <Qsci/qsciscintillabase.h>
#endif
