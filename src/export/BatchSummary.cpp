/*
 * Writes a batch's summary as a CSV file in the report folder, in portions. write hands the
 * pending bytes to start while there is no file and to append afterwards. start creates a file or
 * takes up one that begins alike; append compares further rows with what that file holds and moves
 * to a new name through startAfresh at the first difference. m_size counts the bytes matched or
 * written so far, m_unchecked those beyond them still to be compared.
 */
#include "BatchSummary.h"

#include "ErrorText.h"
#include "FileMessage.h"
#include "PlatformError.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <system_error>

BatchSummary::BatchSummary(const ReportFolder& folder, ExistingFiles existing, std::optional<FileId> input,
                           std::string header)
    : m_folder(folder)
    , m_existing(existing)
    , m_input(input)
    , m_headerSize(header.size())
    , m_pending(std::move(header))
{
}

std::string BatchSummary::nameOf(int number)
{
    return number == 1 ? "summary.csv" : "summary (" + std::to_string(number) + ").csv";
}

void BatchSummary::write()
{
    // With no row after the header no file is made, and finish then returns nothing.
    if (m_pending.size() == m_headerSize && !m_file)
        return;
    if (!m_file)
        start();
    else
        append(m_pending);
    m_pending.clear();
}

std::optional<std::filesystem::path> BatchSummary::finish()
{
    write();
    if (!m_file)
        return std::nullopt;
    // A summary taken up that lists more than this batch wrote is left as it was.
    if (m_unchecked > 0)
        startAfresh(bytesSoFar());
    return m_folder.path() / m_name;
}

void BatchSummary::start()
{
    for (int number = 1;; ++number) {
        const std::string name = nameOf(number);
        const std::optional<FileId> file = m_folder.regularFile(name);
        // m_input is tested first because two empty optionals compare equal, which would skip
        // every name without a regular file.
        if (m_input && file == m_input)
            continue;
        if (m_existing == ExistingFiles::Keep && m_folder.holdsFile(name)) {
            // A name held by something other than a regular file, or by a summary that begins
            // differently, is passed over for the next number.
            if (file && takeUp(name))
                return;
            continue;
        }
        if ((m_file = m_folder.create(name, m_pending, m_existing))) {
            m_name = name;
            m_size = m_pending.size();
            return;
        }
    }
}

// Takes up a summary that begins as this one does, with the header and a whole first row at least.
bool BatchSummary::takeUp(const std::string& name)
{
    const std::optional<std::string> start = m_folder.read(name, m_pending.size());
    const std::size_t firstRow = m_pending.find("\r\n", m_headerSize);
    // If the first row's line end is found at 48, the file must supply at least 50 bytes, and all
    // that was read must match the start of m_pending.
    if (!start || firstRow == std::string::npos || start->size() < firstRow + 2 || !m_pending.starts_with(*start))
        return false;
    std::optional<PositionalFile> file = m_folder.openRegular(name);
    struct stat status {};
    if (!file || ::fstat(file->fd(), &status) != 0)
        return false;
    m_file = std::move(file);
    m_name = name;
    m_size = start->size();
    // What follows the part read is compared as this summary's rows come.
    m_unchecked = std::max<std::uint64_t>(std::uint64_t(status.st_size), m_size) - m_size;
    append(std::string_view(m_pending).substr(start->size()));
    return true;
}

void BatchSummary::append(std::string_view bytes)
{
    try {
        if (m_unchecked > 0) {
            // With 30 bytes unchecked and 50 coming, 30 are compared and the other 20 are written
            // after them.
            const std::size_t compared = std::size_t(std::min<std::uint64_t>(m_unchecked, bytes.size()));
            std::string there(compared, '\0');
            // A short read shortens the string, so a file that has lost bytes counts as different.
            there.resize(m_file->readAt(m_size, there.data(), compared));
            if (there != bytes.substr(0, compared)) {
                // The argument is built before startAfresh closes the old file, from which
                // bytesSoFar reads.
                startAfresh(bytesSoFar() + std::string(bytes));
                return;
            }
            m_size += compared;
            m_unchecked -= compared;
            bytes.remove_prefix(compared);
        }
        if (bytes.empty())
            return;
        m_file->writeAt(m_size, bytes);
        m_size += bytes.size();
    } catch (const std::system_error& error) {
        throw EInOutError(fileMessage("Не удалось записать файл", m_folder.path() / m_name,
                                      systemErrorText(error.code())));
    }
}

std::string BatchSummary::bytesSoFar() const
{
    std::string bytes(m_size, '\0');
    try {
        bytes.resize(m_file->readAt(0, bytes.data(), bytes.size()));
    } catch (const std::system_error& error) {
        throw EInOutError(fileMessage("Не удалось прочитать файл", m_folder.path() / m_name,
                                      systemErrorText(error.code())));
    }
    return bytes;
}

// The summary so far, under a name of its own.
void BatchSummary::startAfresh(std::string bytes)
{
    // The old file has not been written to: append writes only once m_unchecked is 0, and both
    // callers come here while it is above 0.
    m_file.reset();
    m_unchecked = 0;
    for (int number = 1;; ++number) {
        const std::string name = nameOf(number);
        if (m_folder.holdsFile(name))
            continue;
        if ((m_file = m_folder.create(name, bytes, ExistingFiles::Keep))) {
            m_name = name;
            m_size = bytes.size();
            return;
        }
    }
}
