#pragma once

#include <QIcon>

namespace zazirev {

// The program's own icon, bundled with the executable.
QIcon ApplicationIcon();

}  // namespace zazirev
