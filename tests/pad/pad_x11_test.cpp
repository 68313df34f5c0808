// The pad on the real X11 clipboard under Xvfb: another program's copy pasted and the pad's
// copy read back with xclip, byte for byte, the middle button's paste, and the context menu with a
// clipboard owner that never answers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <csignal>

#include "pad/zazev_memo.h"

using namespace Qt::Literals::StringLiterals;
using zazirev::TZazevMemo;

namespace {

constexpr int WaitMs = 5000;

QByteArray xclipRead() {
    QGuiApplication::sync();  // the pad's claim of the clipboard reaches the X server first
    QProcess xclip;
    xclip.start(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-t"_s, u"UTF8_STRING"_s, u"-o"_s});
    // Qt answers xclip from this event loop: wait for it there.
    EXPECT_TRUE(QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, WaitMs));
    return xclip.readAllStandardOutput();
}

// Another program copies the bytes to the clipboard, or with primary to the selection that the
// middle button pastes.
void xclipWrite(const QByteArray& bytes, bool primary = false) {
    QSignalSpy changed(QGuiApplication::clipboard(),
                       primary ? &QClipboard::selectionChanged : &QClipboard::dataChanged);
    QProcess xclip;
    xclip.setStandardOutputFile(QProcess::nullDevice());
    xclip.start(u"xclip"_s, {u"-selection"_s, primary ? u"primary"_s : u"clipboard"_s, u"-t"_s,
                             u"UTF8_STRING"_s, u"-i"_s});
    xclip.waitForStarted();
    xclip.write(bytes);
    xclip.closeWriteChannel();
    xclip.waitForFinished(WaitMs);
    // Qt hears of the new owner from the X server, after xclip has gone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return changed.count() > 0; }, WaitMs));
}

struct ExactBytesCase {
    const char* name;
    QByteArray bytes;
};

const ExactBytesCase ExactCases[] = {
    {"lone CR and LF", "a\rb\nc\r\n"},
    {"NUL", QByteArray("a\0b", 3)},
    {"invalid byte",
     "a\xFF"
     "b\xC3"},
};

}  // namespace

TEST(PadOnX11, PasteOfAnotherProgramsCopyIsExact) {
    // Qt reads another program's UTF-8 through a QString, so bytes that are not UTF-8 arrive as
    // replacement characters; lone breaks and NUL come through.
    for (const ExactBytesCase& c : {ExactCases[0], ExactCases[1]}) {
        SCOPED_TRACE(c.name);
        TZazevMemo memo;
        memo.show();
        xclipWrite(c.bytes);
        memo.paste();
        EXPECT_EQ(memo.Bytes().toByteArray().toHex(' '), c.bytes.toHex(' '));
    }
}

TEST(PadOnX11, MiddleClickPastesTheSelectionExactlyWhereClicked) {
    for (const ExactBytesCase& c : {ExactCases[0], ExactCases[1]}) {
        SCOPED_TRACE(c.name);
        TZazevMemo memo;
        memo.resize(300, 200);
        memo.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo));
        memo.SetText(u"<>"_s);
        xclipWrite(c.bytes, true);
        const QPoint between(
            int(memo.SendScintilla(TZazevMemo::SCI_POINTXFROMPOSITION, 0UL, 1L)),
            int(memo.SendScintilla(TZazevMemo::SCI_POINTYFROMPOSITION, 0UL, 1L)) + 2);
        QTest::mouseClick(memo.viewport(), Qt::MiddleButton, Qt::NoModifier, between);
        EXPECT_EQ(memo.Bytes().toByteArray().toHex(' '),
                  QByteArray("<" + c.bytes + ">").toHex(' '));
    }
}

TEST(PadOnX11, CopyReachesAnotherProgramExactly) {
    for (const ExactBytesCase& c : ExactCases) {
        SCOPED_TRACE(c.name);
        TZazevMemo memo;
        memo.show();
        memo.SetBytes(c.bytes);
        memo.CopyToClipboardAll();
        EXPECT_EQ(xclipRead().toHex(' '), c.bytes.toHex(' '));
    }
}

// Qt's own check whether paste is possible reads the clipboard, which waits for an owner that
// never answers for seconds; the pad's menu must come up at once.
TEST(PadOnX11, ContextMenuDoesNotAskAClipboardOwnerThatNeverAnswers) {
    QProcess owner;
    owner.setStandardErrorFile(QProcess::nullDevice());
    owner.start(QStringLiteral(ZAZIREV_CLIPBOARD_OWNER), {u"never delivered"_s, u"--stop"_s});
    ASSERT_TRUE(owner.waitForReadyRead(WaitMs));
    ASSERT_EQ(owner.readLine().trimmed(), "owned");

    TZazevMemo memo;
    memo.SetText(u"some text"_s);
    memo.resize(300, 200);
    memo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo));

    QElapsedTimer elapsed;
    elapsed.start();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                            memo.mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(memo.viewport(), &event);
    const qint64 menuAfterMs = elapsed.elapsed();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_LT(menuAfterMs, 1000) << "the owner's timeout is 5 s";
    QStringList enabled;
    for (QAction* action : menu->actions())
        if (action->isEnabled() && !action->isSeparator()) enabled << action->text();
    EXPECT_EQ(enabled, (QStringList{u"&Paste"_s, u"Select All"_s}));
    menu->close();

    ::kill(pid_t(owner.processId()), SIGKILL);
    owner.waitForFinished(WaitMs);
}
