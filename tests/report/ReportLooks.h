#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <string>

// Writes a picture into <build>/report-looks/<name>.png for people to look at; run outside ctest,
// into the folder of the test program.
inline void saveReportLook(const QImage& image, const std::string& name)
{
    const QByteArray build = qgetenv("KORDINEL_BUILD_DIR");
    const QString root = build.isEmpty() ? QCoreApplication::applicationDirPath() : QString::fromLocal8Bit(build);
    const QDir dir(root + "/report-looks");
    dir.mkpath(".");
    EXPECT_TRUE(image.save(dir.filePath(QString::fromStdString(name) + ".png"), "PNG")) << name;
}
