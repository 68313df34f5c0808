#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QString>

namespace zazirev::testing {

// Permissions bind only an unprivileged user, and CI runs as root. Called first in a test that
// needs such a user: as root, it runs this one test again in a child process as "nobody"
// (setpriv), takes over the child's result and returns true, and the caller returns. As any other
// user it returns false and the caller runs the test itself.
inline bool RanAsUnprivilegedUser() {
    if (::geteuid() != 0) return false;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter =
        QString::fromLatin1(test->test_suite_name()) + u'.' + QString::fromLatin1(test->name());
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(
        QStringLiteral("setpriv"),
        {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
         QStringLiteral("--clear-groups"), QStringLiteral("--inh-caps=-all"),
         QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=") + filter});
    const bool finished = child.waitForStarted(10000) && child.waitForFinished(120000);
    const QByteArray output = child.readAll();
    EXPECT_TRUE(finished) << "setpriv did not run the test";
    EXPECT_EQ(child.exitCode(), 0) << "as nobody:\n" << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    return true;
}

}  // namespace zazirev::testing
