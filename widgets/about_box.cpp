/*
 * Builds the frameless modal About dialog. DefaultAboutContent supplies the picture bytes from the
 * resource and the version. The constructor sets the colours and font and creates the picture and
 * the two labels at fixed spots. FormCreate then decodes the picture, sizes the dialog to it,
 * fills in the texts and centres the dialog on the owner's screen. A click on the picture or the
 * version label closes the dialog. The order in which the children are created sets their
 * stacking: later siblings are drawn above earlier ones, so the texts sit over the picture.
 */
#include "widgets/about_box.h"

#include <QApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QScreen>
#include <functional>

#include "desktop/help_links.h"
#include "widgets/app_version.h"
#include "widgets/hyperlink_label.h"
#include "widgets/jpeg_decoder.h"

namespace zazirev {

Q_LOGGING_CATEGORY(lcAbout, "zazirev.widgets.about", QtWarningMsg)

namespace {

const QString kPictureResource = QStringLiteral(":/about/about.jpg");
const QColor kBackground(212, 208, 200);

// A label that reports a left click (press and release on it).
class ClickableLabel : public QLabel {
public:
    ClickableLabel(QWidget* parent, std::function<void()> onClick)
        : QLabel(parent), onClick_(std::move(onClick)) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // A press with any other button clears the flag, so a right press followed by a left
        // release is not a click.
        pressed_ = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        const bool click = pressed_ && event->button() == Qt::LeftButton &&
                           rect().contains(event->position().toPoint());
        pressed_ = false;
        event->accept();
        // The callback runs last, once the press state is reset and the event accepted.
        if (click) onClick_();
    }

private:
    std::function<void()> onClick_;
    bool pressed_ = false;
};

// The stand-in for "MS Sans Serif" 11 px: the desktop's own UI font at 8 points.
QFont smallUiFont() {
    // The family comes from the application font; only the size and style are forced.
    QFont font = QApplication::font();
    font.setPointSize(8);
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    return font;
}

void setTextColour(QWidget* widget, const QColor& colour) {
    // The widget's current palette is changed, so its other roles keep what it inherited.
    QPalette colours = widget->palette();
    colours.setColor(QPalette::WindowText, colour);
    widget->setPalette(colours);
}

}  // namespace

AboutContent DefaultAboutContent() {
    AboutContent content;
    QFile picture(kPictureResource);
    // On failure the picture stays empty and only a warning is logged; FormCreate then falls back
    // to the fixed size.
    if (picture.open(QIODevice::ReadOnly))
        content.picture = picture.readAll();
    else
        qCWarning(lcAbout) << "Cannot open" << kPictureResource << picture.errorString();
    content.version = ZazevTPU::GetAppVersion();
    return content;
}

TAboutBox::TAboutBox(QWidget* owner, const AboutContent& content)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("About Zazirev"));
    setModal(true);
    // Without this fill, the background colour would not show where no picture was decoded.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kBackground);
    setPalette(colours);
    // This is set before the children exist so that they inherit it; the link label replaces it
    // with an underlined copy.
    setFont(smallUiFont());

    // Bottom to top: the picture, then the two texts over it.
    aboutImage = new ClickableLabel(this, [this] { aboutImageClick(); });
    aboutImage->setObjectName(QStringLiteral("aboutImage"));
    aboutImage->move(0, 0);

    lblVersion = new ClickableLabel(this, [this] { aboutImageClick(); });
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->move(10, 14);
    setTextColour(lblVersion, Qt::black);

    HyperlinkLabel = new THyperlinkLabel(this);
    HyperlinkLabel->setObjectName(QStringLiteral("HyperlinkLabel"));
    HyperlinkLabel->setText(QStringLiteral("Support"));
    QFont linkFont = smallUiFont();
    linkFont.setUnderline(true);
    HyperlinkLabel->setFont(linkFont);
    HyperlinkLabel->move(24, 232);

    // This must come last, since it uses all three labels.
    FormCreate(content);
}

void TAboutBox::FormCreate(const AboutContent& content) {
    // The picture sizes itself; a picture that does not decode leaves the background showing
    // at the shipped picture's size.
    const JpegDecodeResult decoded = DecodeJpeg(content.picture);
    if (decoded.ok()) {
        aboutImage->setPixmap(QPixmap::fromImage(decoded.image));
        aboutImage->resize(decoded.image.size());
    } else {
        qCWarning(lcAbout) << "The About picture cannot be shown:" << decoded.error;
        aboutImage->resize(kAboutPictureSize);
    }
    // The dialog takes the picture's size, for example 400x300; the labels keep their fixed spots
    // whatever that size is.
    setFixedSize(aboutImage->size());

    lblVersion->setText(QStringLiteral("Version ") + content.version);
    lblVersion->adjustSize();
    HyperlinkLabel->adjustSize();
    HyperlinkLabel->setLink(HelpPageUrl(HelpPage::Support));

    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    // The centre of the screen minus the dialog's own centre gives the dialog's top-left corner.
    // For a 1920x1080 screen at the origin, the centre is (959,539); a 400x300 dialog's centre is
    // (199,149), so the dialog moves to (760,390). With no screen, the dialog is not moved.
    if (screen) move(screen->geometry().center() - rect().center());
}

void TAboutBox::aboutImageClick() {
    close();
}

}  // namespace zazirev
