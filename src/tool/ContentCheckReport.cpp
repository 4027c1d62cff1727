/*
 * Runs the content check and prints what it finds. ContentCheck::run gets pictureProblem() as a
 * callback for judging pictures, and the list it returns is printed to stderr and turned into the
 * exit code.
 */
#include "ContentCheckReport.h"

#include "ContentCheck.h"
#include "ErrorText.h"
#include "EscapeControls.h"
#include "QtErrorText.h"

#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cstdio>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The help viewer shows Windows bitmaps from regular files of a sane size.
constexpr std::uintmax_t PictureSizeLimit = 64u << 20;

std::optional<std::string> pictureProblem(const fs::path& picture)
{
    // The overloads with an error code keep a failing file system call from throwing, so it
    // becomes a problem of this picture.
    std::error_code error;
    if (!fs::is_regular_file(picture, error))
        return std::string(fs::exists(picture, error) ? "это не обычный файл" : "файла нет");
    const std::uintmax_t size = fs::file_size(picture, error);
    if (error)
        return systemErrorText(error);
    // The size is tested before decoding, so that a huge file is never loaded; one of exactly 64
    // MB still passes.
    if (size > PictureSizeLimit)
        return std::string("файл больше 64 МБ");
    QImageReader reader(QFile::decodeName(QByteArray::fromStdString(picture.string())), "bmp");
    if (reader.read().isNull())
        return imageReaderErrorText(reader.error());
    return std::nullopt;
}

} // namespace

int runContentCheck(const fs::path& dataDir)
{
    const ContentProblems problems = ContentCheck::run(dataDir, pictureProblem);
    for (const ContentProblem& problem : problems) {
        const bool error = problem.Level == ContentProblem::Severity::Error;
        std::string place = problem.File.string();
        if (problem.Line > 0)
            place += ":" + std::to_string(problem.Line);
        // The content quoted in a message (a picture's name, a command) is anybody's text.
        std::fprintf(stderr, "%s: %s: %s\n", escapeTerminalControls(place).c_str(), error ? "ошибка" : "предупреждение",
                     escapeTerminalControls(problem.Message).c_str());
    }
    // Warnings alone leave the exit code at 0.
    const bool failed = std::any_of(problems.begin(), problems.end(),
                                    [](const auto& p) { return p.Level == ContentProblem::Severity::Error; });
    return failed ? 1 : 0;
}
