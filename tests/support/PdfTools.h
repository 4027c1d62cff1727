#pragma once

// Poppler's command-line tools on a PDF file, for tests of the report's PDF page (header-only:
// only Qt tests include it).

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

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

// A text of the page as poppler's pdftohtml groups it, and whether its font is a bold one.
struct PdfTextPiece {
    std::string text;
    bool bold = false;
};

// The page's texts in reading order, from pdftohtml's XML: bold is what the font's name says.
inline std::vector<PdfTextPiece> pdfTextPieces(const std::filesystem::path& pdf)
{
    const std::string xml =
        popplerOutput(QStringLiteral("pdftohtml"), {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-stdout"),
                                                    QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                    QString::fromStdString(pdf.string())});
    std::vector<PdfTextPiece> pieces;
    const std::regex text("<text [^>]*>(.*)</text>");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), text); it != std::sregex_iterator(); ++it) {
        const std::string inner = (*it)[1];
        std::string plain = std::regex_replace(inner, std::regex("</?[a-z]+>"), "");
        for (const auto& [entity, c] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
            plain = std::regex_replace(plain, std::regex(entity), c);
        pieces.push_back({plain, inner.find("<b>") != std::string::npos});
    }
    return pieces;
}
