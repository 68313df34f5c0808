#include "app/app_icon.h"

namespace zazirev {

QIcon ApplicationIcon() {
    // The icon is loaded from a resource path built around ZAZIREV_APP_ID.
    return QIcon(QStringLiteral(":/icons/" ZAZIREV_APP_ID ".svg"));
}

}  // namespace zazirev
