/*
 * Applies the hint look, forms the settings file path and the delimiter-terminated documents
 * folder, passes that folder to EnsureFolderReport and returns both paths.
 */
#include "app/app_globals.h"

#include "app/hint_look.h"
#include "storage/folders.h"

namespace zazirev {

AppGlobals InitGlobals() {
    ApplyHintLook();
    AppGlobals globals;
    globals.settingsFilePath = ZazevTPU::GetSettingsFilePath(QStringLiteral("Zazirev"));
    globals.documentsFolder =
        ZazevTPU::AppendPathDelimiter(ZazevTPU::GetDocumentsFolder() + QStringLiteral("Zazirev"));
    ZazevTPU::EnsureFolderReport(globals.documentsFolder);
    return globals;
}

}  // namespace zazirev
