#include "storage/settings_io.h"


#include "storage/window_placement.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

#include "pad/exact_text_edit.h"
#include "storage/settings_log.h"
#include "storage/settings_table.h"
#include "storage/text_file.h"
#include "widgets/spin_edit.h"

namespace zazirev {

namespace {

const char kNoPageHooked[] = "zazirevNoPageHooked";

QStackedWidget* pageArea(const QTabWidget* pages) {
    if (auto* stack = pages->findChild<QStackedWidget*>(
            QStringLiteral("qt_tabwidget_stackedwidget"), Qt::FindDirectChildrenOnly)) {
        return stack;
    }
    return pages->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

// Sets a check box or radio button the way a user's change would, so its toggled handlers run
// when the state changes. A checked radio button of an exclusive group can only be cleared with
// exclusivity lifted for the moment: all three hint buttons may be stored as false.
void setButtonChecked(QAbstractButton* button, bool checked) {
    if (checked || !button->isChecked()) {
        button->setChecked(checked);
        return;
    }
    QButtonGroup* group = button->group();
    const bool groupExclusive = group && group->exclusive();
    const bool autoExclusive = button->autoExclusive();
    if (groupExclusive) group->setExclusive(false);
    if (autoExclusive) button->setAutoExclusive(false);
    button->setChecked(false);
    if (autoExclusive) button->setAutoExclusive(true);
    if (groupExclusive) group->setExclusive(true);
}

// The value the spin edit shows: its text as a whole number within the range, or the minimum
// when the text is not one.
int spinValue(const TSpinEdit* spin) {
    return spin->boundedValue();
}

// ReadTextFile returns the empty text both for a file that holds nothing (or only the byte-order
// mark) and for one it could not read; only the first is a loaded separator.
bool isEmptyTextFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) return false;
    if (info.size() == 0) return true;
    if (info.size() != 3) return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll() == QByteArray("\xEF\xBB\xBF");
}

QAbstractButton* optionButton(const SettingsControls& controls, const SettingDef& def) {
    QAbstractButton* button = controls.button ? controls.button(def.controlName()) : nullptr;
    Q_ASSERT_X(button, "SettingsSession", def.control);
    return button;
}

}  // namespace

SettingsLocation SettingsLocation::ForSettingsFile(const QString& settingsFile) {
    return {settingsFile, QFileInfo(settingsFile).path() + QLatin1Char('/')};
}

QString SettingsLocation::separatorFile() const {
    QString folder = settingsFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder + QLatin1String("Separator.data");
}

void ShowNoPage(QTabWidget* pages) {
    QStackedWidget* area = pageArea(pages);
    if (!area) return;
    area->hide();
    if (pages->property(kNoPageHooked).toBool()) return;
    pages->setProperty(kNoPageHooked, true);
    // Picking a tab, also the one that looks current, or making a page current shows it again.
    QObject::connect(pages->tabBar(), &QTabBar::tabBarClicked, area, [area](int index) {
        if (index >= 0) area->show();
    });
    QObject::connect(pages, &QTabWidget::currentChanged, area, [area](int) { area->show(); });
}

int ActivePageIndex(const QTabWidget* pages) {
    const QStackedWidget* area = pageArea(pages);
    if (area && area->isHidden()) return -1;
    return pages->currentIndex();
}

SettingsSession::SettingsSession(SettingsLocation location, ZazevTPU::ShortDateFormat dateFormat)
    : location_(std::move(location)), dateFormat_(std::move(dateFormat)) {}

void SettingsSession::LoadSettings(const SettingsControls& controls) {
    namespace s = settings;
    const TZazevIniFile ini(location_.settingsFile, dateFormat_);

    const int page = ReadSetting(ini, s::LastUsedTab);
    if (page >= 0 && page < controls.PageControl->count()) {
        controls.PageControl->setCurrentIndex(page);
        if (QStackedWidget* area = pageArea(controls.PageControl)) area->show();
    } else {
        ShowNoPage(controls.PageControl);
    }

    const QString separatorPath = location_.separatorFile();
    separatorWritable_ = true;
    if (QFileInfo::exists(separatorPath)) {
        const QString text = ZazevTPU::ReadTextFile(separatorPath, false);
        if (!text.isEmpty() || isEmptyTextFile(separatorPath)) {
            controls.mmoSeparator->SetText(text);
        } else {
            separatorWritable_ = false;
            qCDebug(lcSettingsFile)
                << "separator file could not be read, keeping the design text:" << separatorPath;
        }
    }

    QWidget* window = controls.window;
    if (ReadBoolSetting(ini, s::Maximized)) {
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    }
    // Without known positions a stored size is restored on its own; the position saved by a
    // session that knew it stays in the file for the next such session.
    const bool placementStored =
        controls.windowPositionKnown ? SettingExists(ini, s::Left) : SettingExists(ini, s::Width);
    if (!window->isMaximized() && placementStored) {
        // Kept reachable: the file may hold an absurd size or a monitor that is gone.
        const QRect placed =
            PlaceOnScreens(QRect(ReadSetting(ini, s::Left), ReadSetting(ini, s::Top),
                                 ReadSetting(ini, s::Width), ReadSetting(ini, s::Height)),
                           AvailableScreenAreas(), window->minimumSize());
        if (controls.windowPositionKnown) window->move(placed.topLeft());
        window->resize(placed.size());
    }

    lastCheck_ = ReadDateSetting(ini, s::LastCheck);

    controls.spnHideHint->setValue(ReadSetting(ini, s::HideHint));
    controls.spnOpacity->setValue(ReadSetting(ini, s::Opacity));

    for (const SettingDef& option : s::BooleanOptions()) {
        QAbstractButton* button = optionButton(controls, option);
        if (!button) continue;
        const bool checked = ReadBoolSetting(ini, option);
        if (button == controls.chkAutoMonitor || qstrcmp(option.key, "chkAutoMonitor") == 0) {
            // Loading must not start monitoring; start-up does that afterwards.
            const QSignalBlocker detached(button);
            setButtonChecked(button, checked);
        } else {
            setButtonChecked(button, checked);
        }
    }

    if (SettingExists(ini, s::Splitter) && controls.setPanelWidth) {
        controls.setPanelWidth(ReadSetting(ini, s::Splitter));
    }
}

void SettingsSession::SaveSettings(const SettingsControls& controls) const {
    namespace s = settings;
    TZazevIniFile ini(location_.settingsFile, dateFormat_);

    const QWidget* window = controls.window;
    const bool maximized = window->isMaximized();
    if (!maximized) {
        if (controls.windowPositionKnown) {
            WriteSetting(ini, s::Left, window->x());
            WriteSetting(ini, s::Top, window->y());
        }
        WriteSetting(ini, s::Width, window->width());
        WriteSetting(ini, s::Height, window->height());
    }
    WriteSetting(ini, s::LastUsedTab, ActivePageIndex(controls.PageControl));
    WriteBoolSetting(ini, s::Maximized, maximized);

    WriteDateSetting(ini, s::LastCheck, lastCheck_);

    WriteSetting(ini, s::HideHint, spinValue(controls.spnHideHint));
    WriteSetting(ini, s::Opacity, spinValue(controls.spnOpacity));
    for (const char* key : s::kSaveOrder) {
        const SettingDef& option = s::SavedOption(key);
        const QAbstractButton* button = optionButton(controls, option);
        WriteBoolSetting(ini, option, button && button->isChecked());
    }
    WriteSetting(ini, s::Splitter,
                 controls.panelWidth ? controls.panelWidth() : controls.pnlLeft->width());

    if (!separatorWritable_) {
        qCDebug(lcSettingsFile) << "separator file was not loaded; not writing it";
        return;
    }
    // A separator that cannot be written is not reported.
    ZazevTPU::WriteTextFile(location_.separatorFile(), controls.mmoSeparator->Text(), true, false);
}

std::unique_ptr<SettingsSession> LoadSettings(const SettingsControls& controls,
                                              const QString& settingsFilePath,
                                              ZazevTPU::ShortDateFormat dateFormat) {
    auto session = std::make_unique<SettingsSession>(
        SettingsLocation::ForSettingsFile(settingsFilePath), std::move(dateFormat));
    session->LoadSettings(controls);
    return session;
}

void SaveSettings(const SettingsControls& controls, const QString& settingsFilePath,
                  const SettingsSession* session) {
    if (session) {
        Q_ASSERT(session->location().settingsFile == settingsFilePath);
        session->SaveSettings(controls);
        return;
    }
    // Nothing was loaded for this file: day 0 as the last check, and the separator is written.
    SettingsSession(SettingsLocation::ForSettingsFile(settingsFilePath)).SaveSettings(controls);
}

}  // namespace zazirev
