// Category buttons, selection, auto-save, clearing and "Save as..." on real files.
#include <gmock/gmock.h>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "pad/exact_text_edit.h"
#include "pad/zazev_memo.h"
#include "storage/atomic_file.h"
#include "storage/category_manager.h"
#include "storage/text_file.h"
#include "tests/categories/category_test_support.h"
#include "tests/support/case_name.h"
#include "tests/support/gated_disk.h"

namespace zazirev {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::GatedDisk;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Category files and the temporary file begin with these three bytes.
const QByteArray kMark("\xEF\xBB\xBF");

// Every rename fails as on a read-only file system.
class RefusingRename : public FileOps {
public:
    // Every rename fails and errno is set to EROFS, so the manager sees the error of a read-only
    // file system. It is installed through ScopedFileOps.
    int rename(const char*, const char*) override {
        errno = EROFS;
        return -1;
    }
};
// The last line is longer than a caption may be; its button reads "-you can add more h", the first
// 19 characters.
const QString kDesignedList =
    u"My clipboard\r\nCategory 2\r\nCategory 3\r\nCategory 4\r\n-you can add more here-"_s;

class CategoryManagerTest : public testing::Test {
public:
    void SetUp() override {
        // ASSERT inside SetUp stops this test before any path is used.
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir().mkpath(docs));
        ASSERT_TRUE(QDir().mkpath(settings));
        // The width 145 sets the button width: 139, which is 3 pixels in from each side.
        grpAuto->setGeometry(11, 267, 145, 393);
        list->SetText(kDesignedList);
        chkBackup->setChecked(true);
        // The manager is built after the list and the backup box are set, and the tests that need
        // another documents folder build a new one.
        manager = makeManager(docs);
    }

    // documentsFolder ends with '/', so the list file is the folder followed by "Categories". The
    // callbacks count how often monitoring is stopped and return saveChoice as the Save-as choice;
    // empty means cancelled.
    std::unique_ptr<CategoryManager> makeManager(const QString& documentsFolder) {
        auto made = std::make_unique<CategoryManager>(
            CategoryControls{grpAuto, list, btnApply, pad, chkBackup, StatBar},
            CategoryPaths{documentsFolder, documentsFolder + u"Categories"_s, settings},
            CategoryCallbacks{[this] { ++stopCalls; }, [this] { return saveChoice; }});
        // Only textEdited reaches mmoCategoriesChange, so a test emits it itself to stand for a
        // user's edit.
        QObject::connect(list, &ExactTextEdit::textEdited, made.get(),
                         &CategoryManager::mmoCategoriesChange);
        return made;
    }

    // A save as the window asks for it, waited for so that its files can be checked.
    void save() {
        // actSaveExecute returns without waiting for the disk, as the slow-disk tests show;
        // waitForSaves blocks until the writer is done.
        manager->actSaveExecute();
        manager->waitForSaves();
    }

    // What start-up does: the list file, the buttons, the first category.
    void startUp() {
        // The order is the start-up order: read the list, build the buttons from it, then select
        // and load the first category.
        manager->LoadCategoryList();
        manager->btnApplyClick();
        manager->SelectFirstCategory();
    }

    std::vector<QToolButton*> buttons() const {
        std::vector<QToolButton*> found;
        // Only children that isCategoryButton accepts are kept. Qt lists children in creation
        // order, which is the list order.
        for (QObject* child : grpAuto->children()) {
            if (CategoryManager::isCategoryButton(child)) {
                found.push_back(static_cast<QToolButton*>(child));
            }
        }
        return found;
    }
    QToolButton* button(const QString& caption) const {
        for (QToolButton* b : buttons()) {
            if (b->text() == caption) return b;
        }
        // A missing caption fails the test and gives nullptr.
        ADD_FAILURE() << "no button " << caption.toStdString();
        return nullptr;
    }
    std::vector<QString> captions() const {
        std::vector<QString> texts;
        for (QToolButton* b : buttons()) texts.push_back(b->text());
        return texts;
    }

    // docs ends with '/', so a plain file name can be appended.
    QString doc(const QString& name) const { return docs + name; }
    QByteArray categoryFile(const QString& name) const { return readBytes(doc(name)); }
    // The temporary file and the full backup lie in the settings folder, apart from the documents.
    QString temporaryFile() const { return settings + u"Temporary file.tmp"_s; }
    QString fullBackup() const { return settings + u"Full backup.temp"_s; }

    QTemporaryDir root;
    QString docs = root.path() + u"/Documents/Zazirev/"_s;
    QString settings = root.path() + u"/config/Zazirev/"_s;

    // The widgets are children of window; the manager is given raw pointers to them.
    QWidget window;
    QGroupBox* grpAuto = new QGroupBox(u"Save to category:"_s, &window);
    ExactTextEdit* list = new ExactTextEdit(&window);
    QPushButton* btnApply = new QPushButton(u"Apply"_s, &window);
    TZazevMemo* pad = new TZazevMemo(&window);
    QCheckBox* chkBackup = new QCheckBox(u"Make full backup"_s, &window);
    QStatusBar* StatBar = new QStatusBar(&window);

    // Boxes are recorded instead of shown. whileShown runs code at the moment a box would be open.
    RecordingPresenter messages;
    ScopedMessagePresenter presenterScope{messages};
    int stopCalls = 0;
    QString saveChoice;
    // This is declared last, so it is destroyed before the widgets and the temporary folder it
    // uses.
    std::unique_ptr<CategoryManager> manager;
};

// For a category with no file, a file holding the mark and "[name.txt]\r\n" is made; an existing
// file is not touched. The list file is written without a mark because it was never read. Saving
// the empty pad leaves only the mark in the temporary file.
TEST_F(CategoryManagerTest, StartUpBuildsButtonsCreatesHeadersAndSelectsTheFirst) {
    writeBytes(doc(u"Category 2.txt"_s), kMark + "kept\r\n");
    startUp();

    EXPECT_THAT(captions(), ElementsAre(u"My clipboard"_s, u"Category 2"_s, u"Category 3"_s,
                                        u"Category 4"_s, u"-you can add more h"_s));
    EXPECT_EQ(categoryFile(u"My clipboard.txt"_s), kMark + "[My clipboard.txt]\r\n");
    EXPECT_EQ(categoryFile(u"Category 2.txt"_s), kMark + "kept\r\n") << "existing file untouched";
    EXPECT_EQ(readBytes(docs + u"Categories"_s), encodeTextExact(kDesignedList))
        << "a list file never read is written without a mark";
    EXPECT_EQ(readBytes(temporaryFile()), kMark) << "the empty pad went to the temporary file";

    EXPECT_TRUE(buttons().front()->isChecked());
    EXPECT_EQ(manager->GetPressedButton(), buttons().front());
    EXPECT_EQ(manager->LoadedCategoryFile(), doc(u"My clipboard.txt"_s));
    EXPECT_EQ(pad->Text(), u"[My clipboard.txt]\r\n"_s);
    EXPECT_FALSE(btnApply->isEnabled());
    EXPECT_THAT(messages.messages, IsEmpty());
}

// Buttons sit at x 3 and y 25 + 22*i, are 22 high, and are the group's width minus 6 wide. For
// example, button 2 is at y 69 and is 214 wide in a 220-wide group.
TEST_F(CategoryManagerTest, ButtonsFormAColumnThatFollowsTheGroupsWidth) {
    window.show();
    manager->btnApplyClick();
    const auto made = buttons();
    ASSERT_EQ(made.size(), 5u);
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(made[i]->geometry(), QRect(3, 25 + 22 * int(i), 139, 22));
        EXPECT_TRUE(made[i]->isCheckable());
        EXPECT_FALSE(made[i]->isChecked());
        EXPECT_EQ(made[i]->cursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(made[i]->toolTip(), CategoryManager::categoryFileOf(made[i]));
        EXPECT_EQ(made[i]->property("hint").toString(), made[i]->toolTip());
    }
    // Resizing the group resizes the buttons with no new Apply.
    grpAuto->resize(220, 393);
    EXPECT_EQ(made[2]->geometry(), QRect(3, 69, 214, 22));
    grpAuto->resize(100, 393);
    EXPECT_EQ(made[4]->geometry(), QRect(3, 113, 94, 22));
}

// '/' becomes '_', so "a/b" and "a_b" share one file. A caption is cut to 19 characters, but the
// file keeps the whole name.
TEST_F(CategoryManagerTest, NamesBecomeFilesCaptionsAndFullPathTooltips) {
    list->SetText(u"a/b\r\na_b\r\n50%\r\nabcdefghijklmnopqrstuvwxyz1234\r\n  "_s);
    manager->btnApplyClick();

    EXPECT_THAT(captions(),
                ElementsAre(u"a_b"_s, u"a_b"_s, u"50%"_s, u"abcdefghijklmnopqrs"_s, u"  "_s));
    const auto made = buttons();
    EXPECT_EQ(made[0]->toolTip(), doc(u"a_b.txt"_s));
    EXPECT_EQ(made[1]->toolTip(), doc(u"a_b.txt"_s)) << "'a/b' and 'a_b' share one file";
    EXPECT_EQ(made[2]->toolTip(), doc(u"50%.txt"_s));
    EXPECT_EQ(made[3]->toolTip(), doc(u"abcdefghijklmnopqrstuvwxyz1234.txt"_s));
    EXPECT_EQ(categoryFile(u"a_b.txt"_s), kMark + "[a_b.txt]\r\n");
    EXPECT_EQ(list->Text(), u"a/b\r\na_b\r\n50%\r\nabcdefghijklmnopqrstuvwxyz1234\r\n  "_s)
        << "the list lines themselves are never changed";
}

// When the list yields no category, "My clipboard" is added as its last line, and the list file
// gets the new text.
TEST_F(CategoryManagerTest, ListWithoutCategoriesGetsMyClipboard) {
    list->SetText(u"\r\n \r\n\r\n \r\n"_s);
    manager->btnApplyClick();

    EXPECT_THAT(captions(), ElementsAre(u"My clipboard"_s));
    EXPECT_EQ(buttons().front()->geometry().top(), 25);
    EXPECT_EQ(categoryFile(u"My clipboard.txt"_s), kMark + "[My clipboard.txt]\r\n");
    EXPECT_EQ(list->Line(list->Count() - 1), u"My clipboard"_s);
    EXPECT_EQ(readBytes(docs + u"Categories"_s), encodeTextExact(list->Text()));
    EXPECT_FALSE(btnApply->isEnabled());
}

// Apply rebuilds the buttons with none selected and keeps the pad's text. Removed names keep their
// files.
TEST_F(CategoryManagerTest, ApplyLeavesNoCategorySelectedAndSavesNothing) {
    startUp();
    pad->SetText(u"collected"_s);
    list->SetText(u"My clipboard\r\nRenamed"_s);
    manager->btnApplyClick();

    EXPECT_THAT(captions(), ElementsAre(u"My clipboard"_s, u"Renamed"_s));
    EXPECT_EQ(manager->GetPressedButton(), nullptr);
    EXPECT_EQ(pad->Text(), u"collected"_s) << "the pad keeps its text";
    EXPECT_TRUE(QFileInfo::exists(doc(u"Category 2.txt"_s))) << "removed names keep their file";
    EXPECT_EQ(categoryFile(u"Renamed.txt"_s), kMark + "[Renamed.txt]\r\n");

    // The backup is removed first, so its absence after the save shows that no backup was made.
    QFile::remove(fullBackup());
    const QByteArray before = categoryFile(u"My clipboard.txt"_s);
    save();
    EXPECT_THAT(messages.errors(), ElementsAre(u"No category selected!"_s));
    EXPECT_EQ(categoryFile(u"My clipboard.txt"_s), before);
    EXPECT_FALSE(QFileInfo::exists(fullBackup()));
}

// A switch first writes the pad to the old category file and to the temporary file, then loads the
// new file, without its mark, into the pad.
TEST_F(CategoryManagerTest, SelectingAnotherCategorySavesThePadAndLoadsTheOtherFile) {
    writeBytes(doc(u"Category 2.txt"_s), kMark + "line 1\r\nline 2");
    startUp();
    pad->SetText(u"[My clipboard.txt]\r\ncaptured"_s);

    button(u"Category 2"_s)->click();

    EXPECT_EQ(categoryFile(u"My clipboard.txt"_s), kMark + "[My clipboard.txt]\r\ncaptured");
    EXPECT_EQ(readBytes(temporaryFile()), kMark + "[My clipboard.txt]\r\ncaptured");
    EXPECT_EQ(pad->Text(), u"line 1\r\nline 2"_s);
    EXPECT_EQ(manager->GetPressedButton(), button(u"Category 2"_s));
    EXPECT_FALSE(button(u"My clipboard"_s)->isChecked());
    EXPECT_EQ(manager->LoadedCategoryFile(), doc(u"Category 2.txt"_s));
    EXPECT_THAT(messages.messages, IsEmpty());
}

// While the write-back's error box is open, a capture arrives and is saved; it fails under the
// lock too. So there are three boxes, and the last one says the category was not changed. The
// nested save stays with the current category.
TEST_F(CategoryManagerTest, FailedWriteBackKeepsThePadAndTheSelection) {
    writeBytes(doc(u"Category 2.txt"_s), kMark + "precious");
    startUp();
    pad->SetText(u"[My clipboard.txt]\r\nold"_s);
    // A capture arrives while the error box of the write-back is open.
    messages.whileShown = [&] {
        pad->Add(u"nested capture"_s);
        save();
    };
    {
        ExternalLock lock(doc(u"My clipboard.txt"_s));
        button(u"Category 2"_s)->click();
    }
    ASSERT_EQ(messages.errors().size(), 3u) << "the write-back and the nested save both failed";
    EXPECT_THAT(messages.errors()[2].toStdString(), HasSubstr("The category was not changed"));
    EXPECT_EQ(categoryFile(u"Category 2.txt"_s), kMark + "precious")
        << "the nested save did not go to the clicked category";
    EXPECT_EQ(pad->Text(), u"[My clipboard.txt]\r\nold\r\nnested capture"_s);
    EXPECT_EQ(manager->GetPressedButton(), buttons().front());
    EXPECT_EQ(manager->LoadedCategoryFile(), doc(u"My clipboard.txt"_s));
    // The temporary file still holds only the mark from start-up, so the pad was not written there
    // to be cleared.
    EXPECT_EQ(readBytes(temporaryFile()), kMark) << "the pad was not cleared away";

    save();  // unlocked now
    EXPECT_EQ(categoryFile(u"My clipboard.txt"_s),
              kMark + "[My clipboard.txt]\r\nold\r\nnested capture");
}

// Here the file can be read but not replaced, and it already holds the pad's text. Since nothing
// would be lost, the switch goes ahead after one error box.
TEST_F(CategoryManagerTest, FailedWriteBackSwitchesWhenNothingWouldBeLost) {
    writeBytes(doc(u"Category 2.txt"_s), kMark + "two");
    writeBytes(doc(u"Category 3.txt"_s), kMark + "three");
    startUp();
    pad->SetText(u"[My clipboard.txt]\r\nsaved"_s);
    save();
    {
        // A file that can be read but not replaced (read-only for a user; root cannot be refused
        // that for real) and already holds the pad's text.
        RefusingRename readOnlyFolder;
        ScopedFileOps refuse(readOnlyFolder);
        button(u"Category 2"_s)->click();
    }
    EXPECT_EQ(messages.errors().size(), 1u);
    EXPECT_EQ(pad->Text(), u"two"_s);

    // A file that can never be written again: an emptied pad can still move on.
    ASSERT_TRUE(QFile::remove(doc(u"Category 2.txt"_s)));
    // A folder now stands where the file belongs, so it can never be written. After Clear the pad
    // is empty, and the switch proceeds with a second box.
    ASSERT_TRUE(QDir().mkpath(doc(u"Category 2.txt"_s) + u"/inside"_s));
    manager->ButtonCLEARClick();
    button(u"Category 3"_s)->click();
    EXPECT_EQ(messages.errors().size(), 2u);
    EXPECT_EQ(pad->Text(), u"three"_s);
    EXPECT_EQ(manager->GetPressedButton(), button(u"Category 3"_s));
}

// A missing old file is created from the pad before the switch. It holds the mark and the pad's
// text, with no header line.
TEST_F(CategoryManagerTest, PreviousFileThatIsMissingGetsThePadBeforeTheSwitch) {
    startUp();
    ASSERT_TRUE(QFile::remove(doc(u"My clipboard.txt"_s)));
    pad->SetText(u"text"_s);
    button(u"Category 3"_s)->click();
    EXPECT_EQ(categoryFile(u"My clipboard.txt"_s), kMark + "text");
    EXPECT_EQ(readBytes(temporaryFile()), kMark + "text");
    EXPECT_EQ(manager->LoadedCategoryFile(), doc(u"Category 3.txt"_s));
}

TEST_F(CategoryManagerTest, PreviousFileThatCannotBeCreatedKeepsThePadAndTheSelection) {
    startUp();
    // What the file's name leads to cannot be made: a link into a drive that is not mounted.
    ASSERT_TRUE(QFile::remove(doc(u"My clipboard.txt"_s)));
    // The link points into a folder that does not exist, so writing through it fails.
    ASSERT_TRUE(QFile::link(u"/nonexistent-drive/My clipboard.txt"_s, doc(u"My clipboard.txt"_s)));
    pad->SetText(u"text"_s);
    button(u"Category 3"_s)->click();
    ASSERT_FALSE(messages.errors().empty());
    EXPECT_THAT(messages.errors().back().toStdString(), HasSubstr("The category was not changed"));
    EXPECT_EQ(pad->Text(), u"text"_s);
    EXPECT_EQ(manager->LoadedCategoryFile(), doc(u"My clipboard.txt"_s));
    EXPECT_EQ(manager->GetPressedButton(), buttons().front());
}

// Clicking the pressed button writes the pad and reloads the same file, so the text and the check
// stay.
TEST_F(CategoryManagerTest, ClickingThePressedButtonReloadsTheSameText) {
    startUp();
    pad->SetText(u"[My clipboard.txt]\r\nedited in the pad"_s);
    QToolButton* first = buttons().front();
    first->click();
    EXPECT_TRUE(first->isChecked());
    EXPECT_EQ(pad->Text(), u"[My clipboard.txt]\r\nedited in the pad"_s);
    EXPECT_EQ(categoryFile(u"My clipboard.txt"_s),
              kMark + "[My clipboard.txt]\r\nedited in the pad");
}

// The full backup gets the same bytes as the category file; with the box unticked, the backup is
// not updated.
TEST_F(CategoryManagerTest, SaveWritesCategoryAndFullBackupWithTheSameBytes) {
    startUp();
    pad->SetText(u"[My clipboard.txt]\r\n\u00E9\u2028\u00A0x"_s);
    save();
    EXPECT_EQ(categoryFile(u"My clipboard.txt"_s),
              kMark + "[My clipboard.txt]\r\n\xC3\xA9\xE2\x80\xA8\xC2\xA0x");
    EXPECT_EQ(readBytes(fullBackup()), categoryFile(u"My clipboard.txt"_s));

    chkBackup->setChecked(false);
    pad->SetText(u"later"_s);
    save();
    EXPECT_EQ(categoryFile(u"My clipboard.txt"_s), kMark + "later");
    EXPECT_NE(readBytes(fullBackup()), kMark + "later") << "no backup when unticked";
}

TEST_F(CategoryManagerTest, ClearWritesTheTemporaryFileEvenWithoutBackup) {
    chkBackup->setChecked(false);
    pad->SetText(u"to be cleared"_s);
    manager->ButtonCLEARClick();
    EXPECT_EQ(readBytes(temporaryFile()), kMark + "to be cleared");
    EXPECT_EQ(pad->Text(), QString());
}

// Invalid UTF-8 read at start-up comes back byte for byte after a save.
TEST_F(CategoryManagerTest, InvalidUtf8ComesBackByteForByte) {
    const QByteArray stored = kMark + "ok \xFF\xFE bad \xC3( \xED\xA0\x80 \xF0\x9F\x98 end\r\n";
    writeBytes(doc(u"My clipboard.txt"_s), stored);
    startUp();
    save();
    EXPECT_EQ(categoryFile(u"My clipboard.txt"_s), stored);
}

struct ListFileCase {
    const char* name;
    QByteArray stored;
    QString editorText;
    QByteArray written;

    friend void PrintTo(const ListFileCase& c, std::ostream* os) { *os << c.name; }
};

class CategoryListFileOnStartUp : public CategoryManagerTest,
                                  public testing::WithParamInterface<ListFileCase> {};

// The list file is read into the editor with CRLF breaks and written back in its own encoding.
// Only the breaks are normalized.
TEST_P(CategoryListFileOnStartUp, IsReadIntoTheEditorAndWrittenBackInItsEncoding) {
    const ListFileCase& c = GetParam();
    writeBytes(docs + u"Categories"_s, c.stored);
    startUp();
    EXPECT_EQ(list->Text(), c.editorText);
    EXPECT_THAT(captions(), ElementsAre(u"One"_s, u"Tw\u00F6"_s));
    EXPECT_EQ(readBytes(docs + u"Categories"_s), c.written);
    EXPECT_FALSE(btnApply->isEnabled());
    EXPECT_THAT(messages.messages, IsEmpty());
}

// The UTF-16 cases give explicit sizes because the bytes contain NULs, which a plain string
// literal would end at.
INSTANTIATE_TEST_SUITE_P(
    Encodings, CategoryListFileOnStartUp,
    testing::Values(ListFileCase{"Utf8Mark", "\xEF\xBB\xBFOne\nTw\xC3\xB6\r",
                                 u"One\r\nTw\u00F6\r\n"_s, "\xEF\xBB\xBFOne\r\nTw\xC3\xB6\r\n"},
                    ListFileCase{"Utf16LE", QByteArray("\xFF\xFEO\0n\0e\0\r\0T\0w\0\xF6\0", 16),
                                 u"One\r\nTw\u00F6"_s,
                                 QByteArray("\xFF\xFEO\0n\0e\0\r\0\n\0T\0w\0\xF6\0", 18)},
                    ListFileCase{"Utf16BE", QByteArray("\xFE\xFF\0O\0n\0e\0\n\0T\0w\0\xF6", 16),
                                 u"One\r\nTw\u00F6"_s,
                                 QByteArray("\xFE\xFF\0O\0n\0e\0\r\0\n\0T\0w\0\xF6", 18)},
                    ListFileCase{"NoMark", "One\r\nTw\xC3\xB6\n", u"One\r\nTw\u00F6\r\n"_s,
                                 "One\r\nTw\xC3\xB6\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Faults. Tests run as root, so permissions cannot make them; a lock held by another process
// and folders standing where files belong are real failures for root too.

TEST_F(CategoryManagerTest, LockedCategoryFileIsNotSelectedAndKeepsItsText) {
    // A locked target is not selected. The error names the file, and the pad, the selection and
    // the loaded file stay as they were.
    writeBytes(doc(u"Category 2.txt"_s), kMark + "precious");
    startUp();
    pad->SetText(u"[My clipboard.txt]\r\nmine"_s);
    {
        ExternalLock lock(doc(u"Category 2.txt"_s));
        button(u"Category 2"_s)->click();

        ASSERT_EQ(messages.errors().size(), 1u);
        EXPECT_THAT(messages.errors()[0].toStdString(),
                    HasSubstr("Cannot read the category file \"" +
                              doc(u"Category 2.txt"_s).toStdString() + "\""));
        EXPECT_EQ(pad->Text(), u"[My clipboard.txt]\r\nmine"_s) << "the pad is not emptied";
        EXPECT_EQ(manager->GetPressedButton(), buttons().front()) << "the selection stays";
        EXPECT_EQ(manager->LoadedCategoryFile(), doc(u"My clipboard.txt"_s));

        // Saving still goes to the current category, which is not locked, so no new box appears.
        save();  // the next capture
        EXPECT_EQ(categoryFile(u"My clipboard.txt"_s), kMark + "[My clipboard.txt]\r\nmine");
        EXPECT_EQ(messages.errors().size(), 1u);
    }
    EXPECT_EQ(categoryFile(u"Category 2.txt"_s), kMark + "precious");

    // Once the lock is gone, the same click selects and loads the file.
    button(u"Category 2"_s)->click();  // readable again
    EXPECT_EQ(pad->Text(), u"precious"_s);
    EXPECT_EQ(manager->GetPressedButton(), button(u"Category 2"_s));
}

// A folder at the first category's path makes start-up report one error and select nothing. The
// folder is left alone.
TEST_F(CategoryManagerTest, UnreadableFirstCategoryAtStartUpLeavesNothingSelected) {
    ASSERT_TRUE(QDir().mkpath(doc(u"My clipboard.txt"_s) + u"/inside"_s));
    startUp();
    ASSERT_EQ(messages.errors().size(), 1u);
    EXPECT_THAT(messages.errors()[0].toStdString(), HasSubstr("My clipboard.txt"));
    EXPECT_EQ(manager->GetPressedButton(), nullptr);
    EXPECT_EQ(manager->LoadedCategoryFile(), QString());
    EXPECT_TRUE(QFileInfo(doc(u"My clipboard.txt"_s) + u"/inside"_s).isDir());
}

// A failed save leaves the file and the pad as they were, but the full backup is still written.
TEST_F(CategoryManagerTest, UnwritableCategoryFileShowsTheErrorAndKeepsEverything) {
    startUp();
    pad->SetText(u"[My clipboard.txt]\r\nnew capture"_s);
    {
        ExternalLock lock(doc(u"My clipboard.txt"_s));
        save();
        ASSERT_EQ(messages.errors().size(), 1u);
        EXPECT_THAT(messages.errors()[0].toStdString(), HasSubstr("My clipboard.txt"));
    }
    EXPECT_EQ(categoryFile(u"My clipboard.txt"_s), kMark + "[My clipboard.txt]\r\n");
    EXPECT_EQ(pad->Text(), u"[My clipboard.txt]\r\nnew capture"_s);
    EXPECT_EQ(readBytes(fullBackup()), kMark + "[My clipboard.txt]\r\nnew capture")
        << "the backup is independent of the category file";

    // A folder where the file belongs.
    ASSERT_TRUE(QFile::remove(doc(u"My clipboard.txt"_s)));
    // A folder where the file belongs gives a second box and is left in place.
    ASSERT_TRUE(QDir().mkpath(doc(u"My clipboard.txt"_s) + u"/inside"_s));
    save();
    EXPECT_EQ(messages.errors().size(), 2u);
    EXPECT_TRUE(QFileInfo(doc(u"My clipboard.txt"_s) + u"/inside"_s).isDir());
    EXPECT_EQ(pad->Text(), u"[My clipboard.txt]\r\nnew capture"_s);
}

// The documents path runs through a regular file, so the folder cannot be created: one box and no
// buttons.
TEST_F(CategoryManagerTest, DocumentsFolderThatCannotBeCreatedBuildsNoButtons) {
    writeBytes(root.filePath(u"plain file"_s), "x");
    const QString impossible = root.filePath(u"plain file/Zazirev/"_s);
    manager = makeManager(impossible);
    list->SetText(u"One"_s);
    manager->btnApplyClick();
    EXPECT_THAT(buttons(), IsEmpty());
    ASSERT_EQ(messages.errors().size(), 1u);
    EXPECT_THAT(messages.errors()[0].toStdString(), HasSubstr("Cannot create folder"));
    EXPECT_FALSE(btnApply->isEnabled());
}

// A list file that cannot be read is reported once. The editor keeps the designed list, and Apply
// does not write that list over the file.
TEST_F(CategoryManagerTest, UnreadableListFileIsReportedAndNotOverwritten) {
    writeBytes(docs + u"Categories"_s, "\xEF\xBB\xBFMine\r\nOthers");
    {
        ExternalLock lock(docs + u"Categories"_s);
        manager->LoadCategoryList();
    }
    ASSERT_EQ(messages.errors().size(), 1u);
    EXPECT_THAT(messages.errors()[0].toStdString(),
                HasSubstr("Cannot read the category list file"));
    EXPECT_EQ(list->Text(), kDesignedList) << "going on with the list the editor holds";

    manager->btnApplyClick();
    EXPECT_EQ(buttons().size(), 5u);
    EXPECT_EQ(readBytes(docs + u"Categories"_s), "\xEF\xBB\xBFMine\r\nOthers")
        << "the designed list does not replace a list file that could not be read";

    list->SetText(u"Chosen"_s);
    // After an edit by the user, Apply writes the editor's text. "Chosen" is written without a
    // mark, and no new error appears.
    Q_EMIT list->textEdited();  // the user's own edit
    manager->btnApplyClick();
    EXPECT_EQ(readBytes(docs + u"Categories"_s), "Chosen");
    EXPECT_EQ(messages.errors().size(), 1u);
}

// A folder standing at the list file's path makes the save fail, but the buttons are still built.
TEST_F(CategoryManagerTest, UnwritableListFileIsReportedAndTheButtonsStay) {
    ASSERT_TRUE(QDir().mkpath(docs + u"Categories/inside"_s));
    manager->btnApplyClick();
    EXPECT_EQ(buttons().size(), 5u);
    ASSERT_EQ(messages.errors().size(), 1u);
    EXPECT_THAT(messages.errors()[0].toStdString(),
                HasSubstr("Cannot save the category list file"));
    EXPECT_TRUE(QFileInfo(docs + u"Categories/inside"_s).isDir());
}

// Save as stops monitoring once and writes UTF-8 with no mark. A lone LF is kept, not turned into
// CRLF.
TEST_F(CategoryManagerTest, SaveAsWritesUtf8WithoutMarkAndStopsMonitoring) {
    pad->SetText(u"a\r\n\u00E9\nb"_s);
    saveChoice = root.filePath(u"out.txt"_s);
    manager->actSaveAsExecute();
    EXPECT_EQ(stopCalls, 1);
    EXPECT_EQ(readBytes(saveChoice), "a\r\n\xC3\xA9\nb");
    EXPECT_EQ(StatBar->currentMessage(), u"File saved as: "_s + saveChoice);
}

// Cancelling still stops monitoring; the folder listing is unchanged and no box is shown.
TEST_F(CategoryManagerTest, SaveAsCancelledStillStopsMonitoringAndWritesNothing) {
    const QStringList before = QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden);
    pad->SetText(u"text"_s);
    saveChoice.clear();
    manager->actSaveAsExecute();
    EXPECT_EQ(stopCalls, 1);
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden), before);
    EXPECT_THAT(messages.messages, IsEmpty());
}

// The error names the file, and the status bar keeps its earlier text.
TEST_F(CategoryManagerTest, SaveAsToAPathThatCannotBeCreatedIsReported) {
    StatBar->showMessage(u"Captured: 3"_s);
    writeBytes(root.filePath(u"plain file"_s), "x");
    saveChoice = root.filePath(u"plain file/out.txt"_s);
    manager->actSaveAsExecute();
    EXPECT_EQ(stopCalls, 1);
    ASSERT_EQ(messages.errors().size(), 1u);
    EXPECT_THAT(messages.errors()[0].toStdString(), HasSubstr("out.txt"));
    EXPECT_EQ(StatBar->currentMessage(), u"Captured: 3"_s);
    EXPECT_EQ(readBytes(root.filePath(u"plain file"_s)), "x");
}

// GatedDisk holds the writer's disk operations until release(), so a test can see the state while
// a save is in flight.
class SlowDiskSaveTest : public CategoryManagerTest {
public:
    // The pad holds header + "A"; its save is in flight and held back at the disk.
    void holdASaveInFlight() {
        disk.hold();
        pad->Add(u"A"_s);
        manager->actSaveExecute();
        ASSERT_TRUE(disk.waitUntilHeldBack());
    }

    GatedDisk disk;
    ScopedFileOps diskScope{disk};
    std::thread opener;
    // The disk is released first, so neither the opener thread nor the manager's writer waits
    // forever. The manager is reset here because otherwise it would be destroyed after disk and
    // diskScope, while its writer still uses them.
    ~SlowDiskSaveTest() override {
        disk.release();
        if (opener.joinable()) opener.join();
        manager.reset();  // its writer uses the disk above
    }
};

// A save is held back while three more captures arrive. The pad holds all of them, and the file
// keeps its last complete version.
TEST_F(SlowDiskSaveTest, CapturesDuringAHeldBackSaveReachThePadAndThenTheFileInOrder) {
    startUp();
    holdASaveInFlight();
    for (const QString& capture : {u"B"_s, u"C"_s, u"D"_s}) {
        pad->Add(capture);
        manager->actSaveExecute();  // returns at once: the window never waits for the disk
    }
    const QByteArray all = "[My clipboard.txt]\r\nA\r\nB\r\nC\r\nD\r\n";
    EXPECT_EQ(pad->Bytes(), QByteArrayView(all));
    EXPECT_EQ(categoryFile(u"My clipboard.txt"_s), kMark + "[My clipboard.txt]\r\n")
        << "the file keeps its last complete version while the save is held back";

    disk.release();
    manager->waitForSaves();
    EXPECT_EQ(categoryFile(u"My clipboard.txt"_s), kMark + all);
    EXPECT_EQ(readBytes(fullBackup()), kMark + all);
    // Four renames mean two saves of two files each: the held one for A, and one shared by B, C
    // and D.
    EXPECT_EQ(disk.renames, 4) << "the three later captures share one save of two files";
}

// The lock makes the held save fail. The save queued behind it fails while the box is open, yet
// only one box appears, and the backup gets everything.
TEST_F(SlowDiskSaveTest, FailedSaveShowsOneBoxAndTheNextSaveGoesThrough) {
    startUp();
    auto lock = std::make_unique<ExternalLock>(doc(u"My clipboard.txt"_s));
    holdASaveInFlight();
    pad->Add(u"B"_s);
    manager->actSaveExecute();
    pad->Add(u"C"_s);
    manager->actSaveExecute();
    // A real box is modal: the queued save fails too while it is open.
    messages.whileShown = [&] { manager->waitForSaves(); };
    disk.release();
    manager->waitForSaves();

    ASSERT_EQ(messages.errors().size(), 1u);
    EXPECT_THAT(messages.errors()[0].toStdString(), HasSubstr("My clipboard.txt"));
    EXPECT_EQ(categoryFile(u"My clipboard.txt"_s), kMark + "[My clipboard.txt]\r\n");
    EXPECT_EQ(readBytes(fullBackup()), kMark + "[My clipboard.txt]\r\nA\r\nB\r\nC\r\n")
        << "the backup does not depend on the category file";

    // With the lock gone, the next save writes all captures, and no new box appears.
    lock.reset();
    pad->Add(u"D"_s);
    save();
    EXPECT_EQ(messages.errors().size(), 1u);
    EXPECT_EQ(categoryFile(u"My clipboard.txt"_s),
              kMark + "[My clipboard.txt]\r\nA\r\nB\r\nC\r\nD\r\n");
}

// A way out of the pad's current state, and the file it writes itself (empty: none).
struct WayOut {
    // This is the name of the way out; it also names the test instance.
    const char* name;
    // take runs the way out on the test.
    std::function<void(SlowDiskSaveTest&)> take;
    // ownFile gives the path of the file the way out writes itself; an empty string means it
    // writes none.
    std::function<QString(SlowDiskSaveTest&)> ownFile;
};

using zazirev::test::PrintTo;

class WaysOutWaitForTheWriter : public SlowDiskSaveTest,
                                public testing::WithParamInterface<WayOut> {};

// When a way out returns, the category file already holds the pad's last text. Even if the disk
// frees up only after the way out has started, it has waited for the writer.
TEST_P(WaysOutWaitForTheWriter, FilesHoldTheLastPadWhenItReturns) {
    startUp();
    holdASaveInFlight();
    pad->Add(u"B"_s);  // a capture whose save waits behind the one in flight
    manager->actSaveExecute();
    const QByteArray padNow = "[My clipboard.txt]\r\nA\r\nB\r\n";

    // The disk frees up only after the way out has started.
    opener = std::thread([this] {
        // The 200 ms delay lets the way out start while the save is still held.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        disk.release();
    });
    GetParam().take(*this);
    EXPECT_EQ(categoryFile(u"My clipboard.txt"_s), kMark + padNow) << "right when it returned";

    manager->waitForSaves();
    EXPECT_EQ(categoryFile(u"My clipboard.txt"_s), kMark + padNow) << "and after";
    // Clear and a category switch write the temporary file, and Save as writes the chosen file.
    if (const QString own = GetParam().ownFile(*this); !own.isEmpty()) {
        // endsWith lets the check accept both the temporary file, which begins with the mark, and
        // the Save-as file, which has no mark.
        EXPECT_EQ(readBytes(own).endsWith(padNow), true) << own.toStdString();
    }
}

// ApplyList returns an empty string, so no file of its own is checked.
INSTANTIATE_TEST_SUITE_P(
    SlowDisk, WaysOutWaitForTheWriter,
    testing::Values(WayOut{"Clear", [](SlowDiskSaveTest& t) { t.manager->ButtonCLEARClick(); },
                           [](SlowDiskSaveTest& t) { return t.temporaryFile(); }},
                    WayOut{"CategorySwitch",
                           [](SlowDiskSaveTest& t) { t.button(u"Category 2"_s)->click(); },
                           [](SlowDiskSaveTest& t) { return t.temporaryFile(); }},
                    WayOut{"SaveAs",
                           [](SlowDiskSaveTest& t) {
                               t.saveChoice = t.root.filePath(u"saved as.txt"_s);
                               t.manager->actSaveAsExecute();
                           },
                           [](SlowDiskSaveTest& t) { return t.saveChoice; }},
                    WayOut{"ApplyList", [](SlowDiskSaveTest& t) { t.manager->btnApplyClick(); },
                           [](SlowDiskSaveTest&) { return QString(); }}),
    [](const testing::TestParamInfo<WayOut>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zazirev
