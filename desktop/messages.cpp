#include "desktop/messages.h"

#include <QApplication>
#include <QMessageBox>

namespace zazirev {
namespace {

const QString kApplicationTitle = QStringLiteral("Zazirev");

// Shows each message as an application-modal QMessageBox with a single OK button. The error and
// info boxes belong to the active window; the plain message has no owner and is centred on the
// screen.
class QMessageBoxPresenter final : public MessagePresenter {
public:
    void present(MessageKind kind, const QString& caption, const QString& text) override {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QWidget* owner = nullptr;
        switch (kind) {
            case MessageKind::Plain:
                break;
            case MessageKind::Error:
                icon = QMessageBox::Critical;
                owner = QApplication::activeWindow();
                break;
            case MessageKind::Info:
                icon = QMessageBox::Information;
                owner = QApplication::activeWindow();
                break;
        }
        QMessageBox box(icon, caption, text, QMessageBox::Ok, owner);
        // Texts carry paths and copied text: "<b>" in a file name is shown, not obeyed.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
};

MessagePresenter& defaultPresenter() {
    static QMessageBoxPresenter presenter;
    return presenter;
}

MessagePresenter* currentPresenter = nullptr;

MessagePresenter& presenter() {
    return currentPresenter ? *currentPresenter : defaultPresenter();
}

void showMessage(MessageKind kind, const QString& caption, const QString& text) {
    if (text.isEmpty()) return;
    presenter().present(kind, caption, ZazevTPU::ExpandCrlfTokens(text));
}

}  // namespace

ScopedMessagePresenter::ScopedMessagePresenter(MessagePresenter& presenter)
    : previous_(currentPresenter) {
    currentPresenter = &presenter;
}

ScopedMessagePresenter::~ScopedMessagePresenter() {
    currentPresenter = previous_;
}

}  // namespace zazirev

namespace ZazevTPU {

QString ExpandCrlfTokens(const QString& text) {
    // QString::replace scans left to right and resumes behind each match, so a replacement is
    // never scanned again within the same pass.
    QString result = text;
    result.replace(QStringLiteral("CRLF "), QStringLiteral("CRLF"));
    result.replace(QStringLiteral(" CRLF "), QStringLiteral("CRLF"));
    result.replace(QStringLiteral("CRLF"), QStringLiteral("\r\n"));
    return result;
}

void ShowPlainMessage(const QString& text) {
    zazirev::showMessage(zazirev::MessageKind::Plain, zazirev::kApplicationTitle, text);
}

void ShowErrorMessage(const QString& text) {
    zazirev::showMessage(zazirev::MessageKind::Error, QStringLiteral("Error"), text);
}

void ShowInfoMessage(const QString& text) {
    zazirev::showMessage(zazirev::MessageKind::Info, QStringLiteral("Info"), text);
}

}  // namespace ZazevTPU
