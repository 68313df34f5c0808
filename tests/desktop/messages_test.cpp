#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include "desktop/help_links.h"
#include "desktop/messages.h"
#include "tests/desktop/message_recorder.h"
#include "tests/support/case_name.h"

using namespace Qt::StringLiterals;
using zazirev::MessageKind;
using zazirev::testing::MessageRecorder;

namespace {

using zazirev::test::PrintTo;

struct ExpansionCase {
    const char* name;
    QString text;
    QString expanded;
};

class ExpandCrlfTokensTest : public ::testing::TestWithParam<ExpansionCase> {};

TEST_P(ExpandCrlfTokensTest, ExpandsInThreePasses) {
    EXPECT_EQ(ZazevTPU::ExpandCrlfTokens(GetParam().text), GetParam().expanded);
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, ExpandCrlfTokensTest,
    ::testing::Values(ExpansionCase{"InsideWord", u"Saved.CRLFDone"_s, u"Saved.\r\nDone"_s},
                      ExpansionCase{"SpaceBeforeStaysSpaceAfterGoes", u"Line one CRLF Line two"_s,
                                    u"Line one \r\nLine two"_s},
                      ExpansionCase{"TwoSpacesBehind", u"CRLF  x"_s, u"\r\n x"_s},
                      ExpansionCase{"OneBeforeTwoBehind", u" CRLF  x"_s, u"\r\nx"_s},
                      ExpansionCase{"PassTwoAfterPassOne", u"a CRLF  b"_s, u"a\r\nb"_s},
                      ExpansionCase{"CommonForm", u"a CRLF b"_s, u"a \r\nb"_s},
                      ExpansionCase{"CaseSensitive", u"crlf Crlf"_s, u"crlf Crlf"_s},
                      ExpansionCase{"InsideFilePath", u"Cannot create folder: /home/u/CRLF data/"_s,
                                    u"Cannot create folder: /home/u/\r\ndata/"_s},
                      ExpansionCase{"TwoTokensInARow", u"CRLFCRLF"_s, u"\r\n\r\n"_s},
                      ExpansionCase{"ExistingLineBreakUnchanged", u"a\r\nb"_s, u"a\r\nb"_s},
                      ExpansionCase{"NoToken", u"plain"_s, u"plain"_s}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MessagesTest, EachRoutineShowsItsCaptionAndKind) {
    MessageRecorder recorder;
    ZazevTPU::ShowPlainMessage(u"Welcome CRLF Text"_s);
    ZazevTPU::ShowErrorMessage(u"Broken"_s);
    ZazevTPU::ShowInfoMessage(u"Note"_s);

    ASSERT_EQ(recorder.messages.size(), 3u);
    EXPECT_EQ(recorder.messages[0].kind, MessageKind::Plain);
    EXPECT_EQ(recorder.messages[0].caption, u"Zazirev"_s);
    EXPECT_EQ(recorder.messages[0].text, u"Welcome \r\nText"_s);
    EXPECT_EQ(recorder.messages[1].kind, MessageKind::Error);
    EXPECT_EQ(recorder.messages[1].caption, u"Error"_s);
    EXPECT_EQ(recorder.messages[1].text, u"Broken"_s);
    EXPECT_EQ(recorder.messages[2].kind, MessageKind::Info);
    EXPECT_EQ(recorder.messages[2].caption, u"Info"_s);
    EXPECT_EQ(recorder.messages[2].text, u"Note"_s);
}

TEST(MessagesTest, EmptyTextShowsNothing) {
    MessageRecorder recorder;
    ZazevTPU::ShowPlainMessage(QString());
    ZazevTPU::ShowErrorMessage(u""_s);
    ZazevTPU::ShowInfoMessage(QString());
    EXPECT_TRUE(recorder.messages.empty());
}

TEST(MessagesTest, ScopedPresenterRestoresThePreviousOne) {
    MessageRecorder outer;
    {
        MessageRecorder inner;
        ZazevTPU::ShowErrorMessage(u"to inner"_s);
        EXPECT_EQ(inner.messages.size(), 1u);
    }
    ZazevTPU::ShowErrorMessage(u"to outer"_s);
    ASSERT_EQ(outer.messages.size(), 1u);
    EXPECT_EQ(outer.messages[0].text, u"to outer"_s);
}

TEST(HelpLinksTest, PagesHaveTheirFixedPaths) {
    using zazirev::HelpPage;
    using zazirev::HelpPageUrl;
    const QString site = QString::fromUtf16(zazirev::kMakerSiteHost);
    const QString forum = QString::fromUtf16(zazirev::kSupportForumHost);
    EXPECT_EQ(HelpPageUrl(HelpPage::Manual), site + u"/download-zazirev/help.html");
    EXPECT_EQ(HelpPageUrl(HelpPage::Support), forum + u"/forum/viewforum.php?f=8");
    EXPECT_EQ(HelpPageUrl(HelpPage::ProgramPage), site + u"/download-zazirev/index.html");
    EXPECT_EQ(HelpPageUrl(HelpPage::CompanyPage), site);
    EXPECT_EQ(HelpPageUrl(HelpPage::Updates), site + u"/download-zazirev/download.html");
    EXPECT_NE(site, forum);
    for (const QString& host : {site, forum}) {
        const QUrl url(host, QUrl::StrictMode);
        EXPECT_TRUE(url.isValid()) << host.toStdString();
        EXPECT_EQ(url.scheme(), u"https"_s);
        EXPECT_FALSE(host.endsWith(u'/'));
    }
}

// Receives the URLs handed to a scheme registered with QDesktopServices::setUrlHandler.
class UrlSink : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }
};

TEST(ShellOpenTest, AcceptedAddressReachesItsHandlerUnchanged) {
    UrlSink sink;
    QDesktopServices::setUrlHandler(u"zazirev-test"_s, &sink, "open");
    const bool accepted = ZazevTPU::ShellOpen(u"zazirev-test://host/path?f=8"_s);
    QDesktopServices::unsetUrlHandler(u"zazirev-test"_s);

    EXPECT_TRUE(accepted);
    ASSERT_EQ(sink.opened.size(), 1);
    EXPECT_EQ(sink.opened[0].toString(), u"zazirev-test://host/path?f=8"_s);
}

TEST(ShellOpenTest, DocumentPathIsOpenedAsLocalFile) {
    UrlSink sink;
    QDesktopServices::setUrlHandler(u"file"_s, &sink, "open");
    const bool accepted = ZazevTPU::ShellOpen(u"/tmp/some folder/notes.txt"_s);
    QDesktopServices::unsetUrlHandler(u"file"_s);

    EXPECT_TRUE(accepted);
    ASSERT_EQ(sink.opened.size(), 1);
    EXPECT_TRUE(sink.opened[0].isLocalFile());
    EXPECT_EQ(sink.opened[0].toLocalFile(), u"/tmp/some folder/notes.txt"_s);
}

// With no browser and no opener on the PATH, nothing can take the address: the result is false
// and nothing is shown.
TEST(ShellOpenTest, AddressWithoutHandlerReturnsFalse) {
    QTemporaryDir emptyBin;
    ASSERT_TRUE(emptyBin.isValid());
    const QByteArray path = qgetenv("PATH");
    const QByteArray browser = qgetenv("BROWSER");
    const QByteArray defaultBrowser = qgetenv("DEFAULT_BROWSER");
    qputenv("PATH", QFile::encodeName(emptyBin.path()));
    qunsetenv("BROWSER");
    qunsetenv("DEFAULT_BROWSER");

    MessageRecorder recorder;
    const bool accepted = ZazevTPU::ShellOpen(u"zazirev-nobody://x"_s);

    qputenv("PATH", path);
    if (!browser.isEmpty()) qputenv("BROWSER", browser);
    if (!defaultBrowser.isEmpty()) qputenv("DEFAULT_BROWSER", defaultBrowser);
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(recorder.messages.empty());
}

TEST(ShellOpenTest, EmptyTargetReturnsFalse) {
    EXPECT_FALSE(ZazevTPU::ShellOpen(QString()));
}

}  // namespace

#include "messages_test.moc"

// The real message box, closed from a timer once it is up: what its label shows.
TEST(MessageBoxTest, MarkupInTheTextIsShownAsItStands) {
    const QString text = u"Cannot write /home/u/<b>bold</b>/a.txt"_s;
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        format = box->textFormat();
        for (QLabel* label : box->findChildren<QLabel*>())
            if (label->text() == text) shown = label->text(), format = label->textFormat();
        box->accept();
    });
    ZazevTPU::ShowErrorMessage(text);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shown, text);
}
