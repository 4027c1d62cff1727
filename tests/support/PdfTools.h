#pragma once

// Poppler's command-line tools on a PDF file, for tests of the report's PDF page (header-only:
// only Qt tests include it).

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// The standard output of a poppler tool run on the file; fails the test when the tool fails.
inline std::string popplerOutput(const QString& tool, QStringList arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << " failed: " << process.errorString().toStdString() << "\n"
                      << process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput().toStdString();
}

inline std::string pdfInfo(const std::filesystem::path& pdf)
{
    return popplerOutput(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf.string())});
}

inline std::string pdfFonts(const std::filesystem::path& pdf)
{
    return popplerOutput(QStringLiteral("pdffonts"), {QString::fromStdString(pdf.string())});
}

// The text in reading order, one text line of the page per line.
inline std::string pdfText(const std::filesystem::path& pdf)
{
    return popplerOutput(QStringLiteral("pdftotext"),
                         {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                          QString::fromStdString(pdf.string()), QStringLiteral("-")});
}

// The first page rendered at the resolution, anti-aliased as a viewer shows it.
inline QImage pdfPage(const std::filesystem::path& pdf, int dpi)
{
    const std::filesystem::path prefix = pdf.parent_path() / (pdf.stem().string() + "-page");
    popplerOutput(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                   QString::fromStdString(pdf.string()), QString::fromStdString(prefix.string())});
    return QImage(QString::fromStdString(prefix.string() + ".png")).convertToFormat(QImage::Format_RGB32);
}
