#pragma once

#include <QByteArray>
#include <QDesktopServices>
#include <QFile>
#include <QList>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>

namespace zazirev::testing {

// Takes every address of one scheme that the desktop is asked to open, for its own lifetime:
// ShellOpen then succeeds through QDesktopServices exactly as with a real browser.
class UrlSink : public QObject {
    Q_OBJECT
public:
    explicit UrlSink(const QString& scheme) : scheme_(scheme) {
        QDesktopServices::setUrlHandler(scheme_, this, "open");
    }
    ~UrlSink() override { QDesktopServices::unsetUrlHandler(scheme_); }

    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }

private:
    QString scheme_;
};

// No browser and no opener on the PATH for its lifetime: every opening fails.
class NoOpener {
public:
    NoOpener()
        : path_(qgetenv("PATH")),
          browser_(qgetenv("BROWSER")),
          defaultBrowser_(qgetenv("DEFAULT_BROWSER")) {
        qputenv("PATH", QFile::encodeName(emptyBin_.path()));
        qunsetenv("BROWSER");
        qunsetenv("DEFAULT_BROWSER");
    }
    ~NoOpener() {
        qputenv("PATH", path_);
        if (!browser_.isEmpty()) qputenv("BROWSER", browser_);
        if (!defaultBrowser_.isEmpty()) qputenv("DEFAULT_BROWSER", defaultBrowser_);
    }
    NoOpener(const NoOpener&) = delete;
    NoOpener& operator=(const NoOpener&) = delete;

private:
    QTemporaryDir emptyBin_;
    QByteArray path_, browser_, defaultBrowser_;
};

}  // namespace zazirev::testing
