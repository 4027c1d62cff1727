#include "ReplacingFileWriter.h"

#include "FileMessage.h"
#include "PlatformError.h"
#include "QtErrorText.h"

#include <QFile>
#include <cerrno>

ReplacingFileWriter::ReplacingFileWriter(const std::filesystem::path& path)
    : m_path(path)
    , m_file(QFile::decodeName(QByteArray::fromStdString(path.string())))
{
    // Qt names files in UTF-8, so a path of other bytes (a folder unpacked from an archive made on
    // Windows) would name another file: it is refused instead.
    if (QFile::encodeName(m_file.fileName()).toStdString() != path.string())
        throw EFOpenError(fileMessage("Не удалось создать файл", path, "путь не в кодировке UTF-8"));
    // Unbuffered, so that every short write is seen here: a buffered QSaveFile can commit a file
    // cut short by a full disk or a file-size limit.
    errno = 0;
    if (m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const int error = errno;
    std::error_code ignored;
    if (std::filesystem::exists(path, ignored))
        fail(error);
    throw EFOpenError(fileMessage("Не удалось создать файл", path, fileDeviceErrorText(m_file.error(), error)));
}

void ReplacingFileWriter::write(std::string_view bytes)
{
    while (!bytes.empty()) {
        errno = 0;
        const qint64 written = m_file.write(bytes.data(), qint64(bytes.size()));
        if (written <= 0)
            fail(errno);
        bytes.remove_prefix(std::size_t(written));
    }
}

void ReplacingFileWriter::commit()
{
    errno = 0;
    if (!m_file.commit())
        fail(errno);
}

void ReplacingFileWriter::fail(int systemError)
{
    throw EInOutError(fileMessage("Не удалось записать файл", m_path, fileDeviceErrorText(m_file.error(), systemError)));
}
