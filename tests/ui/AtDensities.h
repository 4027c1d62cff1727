#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

// Runs one test of this program again, as a program of its own, at each fractional density and at
// twice the density; `variable` tells the test that it is that run.
inline void expectPassesAtDensities(const char* variable, const QString& test)
{
    for (const char* factor : {"1.25", "1.5", "2"}) {
        SCOPED_TRACE(factor);
        QProcess second;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_SCALE_FACTOR", factor);
        environment.insert(variable, factor);
        second.setProcessEnvironment(environment);
        second.setProcessChannelMode(QProcess::MergedChannels);
        second.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + test});
        ASSERT_TRUE(second.waitForFinished(300000));
        const QString output = QString::fromUtf8(second.readAll());
        EXPECT_EQ(second.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    }
}
