#include "storage/category_manager.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLoggingCategory>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <optional>
#include <utility>

#include "desktop/messages.h"
#include "pad/exact_text_edit.h"
#include "pad/zazev_memo.h"
#include "storage/atomic_file.h"
#include "storage/category_names.h"
#include "storage/folders.h"
#include "storage/save_writer.h"
#include "storage/text_file.h"

Q_LOGGING_CATEGORY(lcCategories, "zazirev.categories", QtWarningMsg)

namespace zazirev {

namespace {

constexpr char kCategoryFileProperty[] = "zazirevCategoryFile";
// The window's hint, shown in the status bar in that hint mode (see app/main_form_ui.h).
constexpr char kHintProperty[] = "hint";
constexpr int kButtonLeft = 3;
constexpr int kFirstButtonTop = 25;
constexpr int kButtonHeight = 22;
constexpr int kGroupMargins = 6;  // 3 on each side

const QString kDefaultCategory = QStringLiteral("My clipboard");
const QString kCategoryListName = QStringLiteral("Categories");
const QString kFullBackupName = QStringLiteral("Full backup.temp");
const QString kTemporaryName = QStringLiteral("Temporary file.tmp");

// A category file's text as its UTF-8 bytes (the mark taken off), or the reason it could not be
// read. A missing file reads as the empty text: there is nothing in it to protect, and the next
// save creates it. The pad takes the bytes as they are: they are what it holds.
struct CategoryFileRead {
    std::optional<QByteArray> bytes;
    QString failure;
};

CategoryFileRead readCategoryFile(const QString& path) {
    QByteArray bytes;
    const FileStatus status = readWholeFile(path, bytes);
    if (!status.ok) {
        if (!QFileInfo::exists(path)) return {QByteArray(), {}};
        return {std::nullopt, status.description()};
    }
    if (bytes.startsWith(QByteArrayView("\xEF\xBB\xBF", 3))) bytes.remove(0, 3);
    return {std::move(bytes), {}};
}

}  // namespace

CategoryManager::CategoryManager(const CategoryControls& controls, CategoryPaths paths,
                                 CategoryCallbacks callbacks, QObject* parent)
    : QObject(parent),
      ui_(controls),
      paths_(std::move(paths)),
      callbacks_(std::move(callbacks)),
      writer_(std::make_unique<SaveWriter>([this] { return saveJobNow(); },
                                           [](const SaveFailure& failure) {
                                               reportWriteFailure(failure.status, failure.path,
                                                                  true);
                                           })) {
    ui_.grpAuto->installEventFilter(this);
}

CategoryManager::CategoryManager(const CategoryControls& controls, const QString& documentsFolder,
                                 std::function<void()> stopMonitoring,
                                 std::function<QString()> chooseSaveFile, QObject* parent)
    : CategoryManager(
          controls, CategoryPaths{documentsFolder, documentsFolder + kCategoryListName, {}},
          CategoryCallbacks{std::move(stopMonitoring), std::move(chooseSaveFile)}, parent) {}

CategoryManager::~CategoryManager() {
    if (ui_.grpAuto) ui_.grpAuto->removeEventFilter(this);
}

QString CategoryManager::categoryFileOf(const QObject* control) {
    return isCategoryButton(control) ? control->property(kCategoryFileProperty).toString()
                                     : QString();
}

bool CategoryManager::isCategoryButton(const QObject* control) {
    return qobject_cast<const QToolButton*>(control) != nullptr &&
           control->property(kCategoryFileProperty).isValid();
}

QString CategoryManager::settingsFolder() const {
    return paths_.settingsFolder.isEmpty() ? ZazevTPU::GetAppDataFolder(QStringLiteral("Zazirev"))
                                           : paths_.settingsFolder;
}

void CategoryManager::LoadCategoryList() {
    const QString& path = paths_.categoryListFile;
    if (!QFileInfo::exists(path)) return;
    const CategoryListRead read = readCategoryListFile(path);
    if (!read.result.ok) {
        keepUnreadableListFile_ = true;
        ZazevTPU::ShowErrorMessage(
            read.result.error +
            QStringLiteral("\r\n\r\nThe program goes on with the list it holds. The file stays as "
                           "it is until you change the list and apply it."));
        return;
    }
    listEncoding_ = read.list.encoding;
    ++changingListText_;
    ui_.mmoCategories->SetText(read.list.text);
    --changingListText_;
}

void CategoryManager::btnApplyClick() {
    // The buttons a requested save would find are about to go.
    waitForSaves();
    // A list without any category gets the default one and is built once more.
    for (int round = 0;; ++round) {
        ui_.btnApply->setEnabled(false);
        destroyGroupControls();
        if (ZazevTPU::EnsureFolderReport(paths_.documentsFolder) < 0) return;
        if (buildButtons() > 0 || round > 0) break;
        ++changingListText_;
        ui_.mmoCategories->Add(kDefaultCategory);
        --changingListText_;
    }

    if (keepUnreadableListFile_) {
        qCInfo(lcCategories) << "not replacing the unreadable category list file"
                             << paths_.categoryListFile;
        return;
    }
    const FileResult written =
        writeCategoryListFile(paths_.categoryListFile, ui_.mmoCategories->Text(), listEncoding_);
    if (!written.ok) ZazevTPU::ShowErrorMessage(written.error);
}

void CategoryManager::destroyGroupControls() {
    const QObjectList children = ui_.grpAuto->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if ((*it)->isWidgetType()) delete *it;
    }
}

int CategoryManager::buildButtons() {
    int top = kFirstButtonTop;
    int made = 0;
    const qsizetype lines = ui_.mmoCategories->Count();
    for (qsizetype i = 0; i < lines; ++i) {
        const QString line = ui_.mmoCategories->Line(i);
        if (IsSkippedCategoryLine(line)) continue;
        const QString fileName = CategoryFileName(line);
        const QString path = paths_.documentsFolder + fileName;
        if (!QFileInfo::exists(path)) {
            ZazevTPU::WriteTextFile(path, CategoryFileHeader(fileName), true, false);
        }
        const QAbstractButton* button = makeButton(fileName, path, top);
        top = button->y() + button->height();
        ++made;
    }
    return made;
}

QAbstractButton* CategoryManager::makeButton(const QString& fileName, const QString& path,
                                             int top) {
    auto* button = new QToolButton(ui_.grpAuto);
    button->setProperty(kCategoryFileProperty, path);
    button->setCheckable(true);
    button->setChecked(false);
    button->setText(CategoryCaption(fileName));
    button->setToolTip(path);
    button->setProperty(kHintProperty, path);
    button->setCursor(Qt::ArrowCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(kButtonLeft, top, ui_.grpAuto->width() - kGroupMargins, kButtonHeight);
    connect(button, &QAbstractButton::toggled, this, [this, button](bool down) {
        if (down) releaseOtherButtons(button);
    });
    connect(button, &QAbstractButton::clicked, this, [this, button] { OnSelectCategory(button); });
    button->show();
    return button;
}

void CategoryManager::releaseOtherButtons(QAbstractButton* pressed) {
    for (QObject* child : ui_.grpAuto->children()) {
        auto* button = qobject_cast<QAbstractButton*>(child);
        if (button != pressed && isCategoryButton(button)) button->setChecked(false);
    }
}

void CategoryManager::showOnlyPressed(QAbstractButton* pressed) {
    if (pressed) {
        pressed->setChecked(true);  // releases the others
    } else {
        releaseOtherButtons(nullptr);
    }
}

void CategoryManager::fitButtonsToGroup() {
    const int width = ui_.grpAuto->width() - kGroupMargins;
    for (QObject* child : ui_.grpAuto->children()) {
        if (auto* button = qobject_cast<QAbstractButton*>(child); isCategoryButton(button)) {
            button->resize(width, button->height());
        }
    }
}

bool CategoryManager::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_.grpAuto && event->type() == QEvent::Resize) fitButtonsToGroup();
    return QObject::eventFilter(watched, event);
}

void CategoryManager::OnSelectCategory(QAbstractButton* button) {
    if (!isCategoryButton(button)) return;
    const QPointer<QAbstractButton> clicked(button);
    // The write-back below and the saves still to come must not cross.
    waitForSaves();

    // The click has already toggled the buttons. Until the new file is loaded the pad still
    // belongs to the previous category, so that is the one shown down: an auto-save running
    // inside a message box below then goes to the file the pad came from.
    showOnlyPressed(selected_);

    // A missing file (deleted, or never created) gets the pad too: cleared now, the pad's text
    // would be left in the temporary file alone.
    if (!loadedCategoryFile_.isEmpty() &&
        (QFileInfo::exists(loadedCategoryFile_) || !ui_.mmoClipboard->Text().isEmpty()) &&
        !ZazevTPU::WriteTextFile(loadedCategoryFile_, ui_.mmoClipboard->Text(), true, true) &&
        !padIsSafeIn(loadedCategoryFile_)) {
        // Clearing the pad now would leave its text only in the temporary file, which the next
        // clear overwrites. The pad and the selection stay; an empty pad can always switch.
        showOnlyPressed(selected_);
        ZazevTPU::ShowErrorMessage(
            QStringLiteral("The category was not changed, so that the text in the pad is not "
                           "lost.\r\n\r\nSave it with \"Save as...\" or clear the pad, then "
                           "select the category again."));
        return;
    }
    if (!clicked) return;  // the buttons were rebuilt meanwhile

    const QByteArray previousText = ui_.mmoClipboard->Bytes().toByteArray();
    ButtonCLEARClick();

    const QString path = categoryFileOf(clicked);
    const CategoryFileRead read = readCategoryFile(path);
    if (!read.bytes) {
        // Selecting it would load an empty pad and the next save would wipe the file. The
        // previous selection and pad stay; the user can try again once the file is readable.
        ui_.mmoClipboard->SetBytes(previousText);
        ui_.mmoClipboard->ScrollAtEnd();
        showOnlyPressed(selected_);
        qCInfo(lcCategories).noquote() << "category file not readable:" << path << read.failure;
        ZazevTPU::ShowErrorMessage(
            QStringLiteral("Cannot read the category file \"%1\". %2\r\n\r\nThe category was not "
                           "selected, so nothing is saved over that file. It may be locked by "
                           "another program.")
                .arg(path, read.failure));
        return;
    }

    showOnlyPressed(clicked);
    selected_ = clicked;
    loadedCategoryFile_ = path;
    ui_.mmoClipboard->SetBytes(*read.bytes);
    ui_.mmoClipboard->ScrollAtEnd();
}

bool CategoryManager::padIsSafeIn(const QString& path) const {
    if (ui_.mmoClipboard->Bytes().isEmpty()) return true;
    const CategoryFileRead read = readCategoryFile(path);
    return read.bytes && QByteArrayView(*read.bytes) == ui_.mmoClipboard->Bytes();
}

QAbstractButton* CategoryManager::GetPressedButton() const {
    const QObjectList children = ui_.grpAuto->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto* button = qobject_cast<QAbstractButton*>(*it);
        if (isCategoryButton(button) && button->isChecked()) return button;
    }
    return nullptr;
}

void CategoryManager::actSaveExecute() {
    if (!GetPressedButton()) {
        ZazevTPU::ShowErrorMessage(QStringLiteral("No category selected!"));
        return;
    }
    writer_->request();
}

std::optional<SaveJob> CategoryManager::saveJobNow() const {
    const QAbstractButton* button = GetPressedButton();
    if (!button) return std::nullopt;
    // The writer needs bytes that stay as they are while the pad goes on changing: one copy.
    SaveJob job{ui_.mmoClipboard->Bytes().toByteArray(), {categoryFileOf(button)}};
    if (ui_.chkBackup->isChecked()) job.paths.append(settingsFolder() + kFullBackupName);
    return job;
}

void CategoryManager::waitForSaves() {
    writer_->waitForIdle();
}

void CategoryManager::ButtonCLEARClick() {
    waitForSaves();
    ZazevTPU::WriteTextFile(settingsFolder() + kTemporaryName, ui_.mmoClipboard->Text(), true,
                            false);
    ui_.mmoClipboard->Clear();
}

void CategoryManager::actSaveAsExecute() {
    if (callbacks_.stopMonitoring) callbacks_.stopMonitoring();
    waitForSaves();
    const QString chosen = callbacks_.chooseSaveFile ? callbacks_.chooseSaveFile() : QString();
    if (chosen.isEmpty()) return;

    const QString path = QFileInfo(chosen).absoluteFilePath();
    const FileResult written = writeSaveAsFile(path, ui_.mmoClipboard->Text());
    if (!written.ok) {
        ZazevTPU::ShowErrorMessage(written.error);
        return;
    }
    ui_.StatBar->showMessage(QStringLiteral("File saved as: ") + path);
}

void CategoryManager::mmoCategoriesChange() {
    ui_.btnApply->setEnabled(true);
    if (changingListText_ == 0) keepUnreadableListFile_ = false;
}

void CategoryManager::SelectFirstCategory() {
    for (QObject* child : ui_.grpAuto->children()) {
        if (!child->isWidgetType()) continue;
        if (auto* button = qobject_cast<QAbstractButton*>(child); isCategoryButton(button)) {
            OnSelectCategory(button);
        }
        return;
    }
}

}  // namespace zazirev
