#pragma once

#include <QByteArray>
#include <QDialog>
#include <QSize>
#include <QString>

class QLabel;

namespace zazirev {

class THyperlinkLabel;

// What one About window shows: the JPEG picture and the short version.
struct AboutContent {
    QByteArray picture;
    QString version;
};
// The picture compiled into the program and the running executable's version.
AboutContent DefaultAboutContent();

// The window's size when the picture cannot be decoded: the shipped picture's.
inline constexpr QSize kAboutPictureSize{634, 366};

// A borderless modal picture with the version and a "Support" link, centred on the screen and
// sized to its picture. A click on the picture or the version closes it, as does Escape; the
// link opens the support forum and leaves it open. Made anew for every showing.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* owner, const AboutContent& content = DefaultAboutContent());

    QLabel* aboutImage = nullptr;
    QLabel* lblVersion = nullptr;
    THyperlinkLabel* HyperlinkLabel = nullptr;

    void aboutImageClick();

private:
    void FormCreate(const AboutContent& content);
};

}  // namespace zazirev
