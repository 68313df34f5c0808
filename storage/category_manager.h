#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "storage/category_list_file.h"

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QStatusBar;

namespace zazirev {

class ExactTextEdit;
class SaveWriter;
struct SaveJob;
class TZazevMemo;

// The window's controls that categories and saving work on. The window keeps owning them.
struct CategoryControls {
    QGroupBox* grpAuto = nullptr;            // holds the category buttons
    ExactTextEdit* mmoCategories = nullptr;  // the category list, one name per line
    QPushButton* btnApply = nullptr;         // rebuilds the buttons
    TZazevMemo* mmoClipboard = nullptr;      // the pad
    QCheckBox* chkBackup = nullptr;          // "Make full backup"
    QStatusBar* StatBar = nullptr;
};

struct CategoryPaths {
    QString documentsFolder;   // ends with a separator; holds the category files
    QString categoryListFile;  // documents folder + "Categories"
    // Holds the full backup and the temporary file. Empty: GetAppDataFolder("Zazirev"), formed
    // anew at each use.
    QString settingsFolder;
};

struct CategoryCallbacks {
    std::function<void()> stopMonitoring;     // the window's actStopExecute
    std::function<QString()> chooseSaveFile;  // runs the save dialog; empty when cancelled
};

// Categories (named auto-save targets, one toggle button each in grpAuto) and every save of the
// pad: auto-save with its full backup, clearing with its temporary copy, and "Save as...".
//
// The category buttons are connected here. The window connects btnApply's click to
// btnApplyClick and the list editor's change signal to mmoCategoriesChange.
class CategoryManager : public QObject {
    Q_OBJECT
public:
    CategoryManager(const CategoryControls& controls, CategoryPaths paths,
                    CategoryCallbacks callbacks, QObject* parent = nullptr);
    // The program's own folders: the list file in the documents folder, backups in the
    // settings folder.
    CategoryManager(const CategoryControls& controls, const QString& documentsFolder,
                    std::function<void()> stopMonitoring, std::function<QString()> chooseSaveFile,
                    QObject* parent = nullptr);
    ~CategoryManager() override;

    // Start-up: when the list file exists its text replaces the list editor's.
    void LoadCategoryList();
    // Rebuilds every category button from the list and writes the list file.
    void btnApplyClick();
    // Saves the pad into the loaded category's file, clears the pad and loads button's file.
    void OnSelectCategory(QAbstractButton* button);
    // The category button that is down, or nullptr.
    QAbstractButton* GetPressedButton() const;
    // Has the pad written into the selected category's file and, when ticked, the full
    // backup, off the window thread: the window goes on at once (see SaveWriter).
    void actSaveExecute();
    // Returns once every save asked for has been written (or reported as failed): the files
    // hold the pad as it is now. Every way out of the pad's current state calls it first.
    void waitForSaves();
    // Writes the pad to the temporary file, then clears it.
    void ButtonCLEARClick();
    // Stops monitoring and writes the pad to a file the user picks.
    void actSaveAsExecute();
    void mmoCategoriesChange();
    // Start-up: selects the first control of grpAuto when it is a category button.
    void SelectFirstCategory();

    // Path of the file whose text was last loaded into the pad; empty until a selection.
    const QString& LoadedCategoryFile() const { return loadedCategoryFile_; }
    // The encoding the list file is written in (what was found when it was read).
    ListEncoding categoryListEncoding() const { return listEncoding_; }

    // The file a category button stands for (its tool tip), empty for any other widget.
    static QString categoryFileOf(const QObject* control);
    static bool isCategoryButton(const QObject* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void destroyGroupControls();
    int buildButtons();
    QAbstractButton* makeButton(const QString& fileName, const QString& path, int top);
    void releaseOtherButtons(QAbstractButton* pressed);
    void showOnlyPressed(QAbstractButton* pressed);
    void fitButtonsToGroup();
    // Whether nothing of the pad would be lost if it were cleared: it is empty, or the file at
    // path holds exactly its text.
    bool padIsSafeIn(const QString& path) const;
    QString settingsFolder() const;
    // The pad's bytes and the files a save writes them to, as they stand now.
    std::optional<SaveJob> saveJobNow() const;

    CategoryControls ui_;
    CategoryPaths paths_;
    CategoryCallbacks callbacks_;

    QString loadedCategoryFile_;
    // The button of the last successful selection (gone with its button after a rebuild).
    QPointer<QAbstractButton> selected_;
    ListEncoding listEncoding_ = ListEncoding::SystemNoMark;
    // A list file that exists but could not be read is not replaced by a list the user never
    // saw; set when loading fails, cleared by the user's own edit of the list.
    bool keepUnreadableListFile_ = false;
    // The program itself is changing the list editor's text.
    int changingListText_ = 0;
    // Last: destroyed first, letting its write in flight finish while the controls still exist.
    std::unique_ptr<SaveWriter> writer_;
};

}  // namespace zazirev
