#include "ReplacingFile.h"

#include "Cp1251.h"
#include "EscapeControls.h"
#include "PlatformError.h"

#include <QFile>
#include <QSaveFile>

namespace {

std::string describe(const char* what, const std::filesystem::path& path, const QString& reason)
{
    return Cp1251::fromUtf8(std::string(what) + " «" + EscapeControls(path.string()) + "»: " + reason.toStdString());
}

} // namespace

void WriteReplacingFile(const std::filesystem::path& path, std::string_view bytes)
{
    // Unbuffered, so that every short write is seen here: a buffered QSaveFile can commit a file
    // cut short by a full disk or a file-size limit.
    QSaveFile file(QFile::decodeName(QByteArray::fromStdString(path.string())));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        std::error_code ignored;
        if (std::filesystem::exists(path, ignored))
            throw EInOutError(describe("Не удалось записать файл", path, file.errorString()));
        throw EFOpenError(describe("Не удалось создать файл", path, file.errorString()));
    }
    while (!bytes.empty()) {
        const qint64 written = file.write(bytes.data(), qint64(bytes.size()));
        if (written <= 0)
            throw EInOutError(describe("Не удалось записать файл", path, file.errorString()));
        bytes.remove_prefix(std::size_t(written));
    }
    if (!file.commit())
        throw EInOutError(describe("Не удалось записать файл", path, file.errorString()));
}
