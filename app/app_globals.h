#pragma once

#include <QString>

namespace zazirev {

// The paths decided once at start-up, before the main window exists.
struct AppGlobals {
    QString settingsFilePath;  // settings folder + "Zazirev.ini"
    QString documentsFolder;   // documents folder + "Zazirev/"
};

// Sets the hint look, forms the two paths and creates the folders (the documents folder with an
// error box when it cannot be created; start-up goes on either way).
AppGlobals InitGlobals();

}  // namespace zazirev
