#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace zazirev {

// The pad's accessibility: a text interface that answers from the line that holds the caret.
// Installed for the pad ahead of QScintilla's own, whose change notifications count the
// characters from the start of the text on every edit and caret move.
QAccessibleInterface* padAccessibleFactory(const QString& className, QObject* object);

}  // namespace zazirev
