#pragma once

#include "ReportFolder.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// A batch's summary.csv, written as its rows come, so that a batch that is stopped, even killed,
// leaves one that lists its reports. The file is made with the first row: a batch without a
// report leaves none. With Keep it never takes the place of another file, nor of the batch's own
// input: it is summary.csv, or summary (2).csv, … when that name is taken. A summary there that
// this batch began before and did not end (the same header and rows, as far as it goes) is taken
// up again and goes on, so that running a stopped batch again ends it; should a row differ, the
// rows so far go to a new file after all. Failures throw EInOutError.
class BatchSummary {
public:
    BatchSummary(const ReportFolder& folder, ExistingFiles existing, std::optional<FileId> input, std::string header);

    void add(const std::string& row) { m_pending += row; }
    // Puts the rows added so far in the file.
    void write();
    // Ends the summary; its path, or nothing when it has no row.
    std::optional<std::filesystem::path> finish();

private:
    static std::string nameOf(int number);
    void start();
    bool takeUp(const std::string& name);
    void append(std::string_view bytes);
    std::string bytesSoFar() const;
    void startAfresh(std::string bytes);

    const ReportFolder& m_folder;
    ExistingFiles m_existing;
    std::optional<FileId> m_input;
    std::size_t m_headerSize;
    std::string m_pending;
    std::optional<PositionalFile> m_file;
    std::string m_name;
    std::uint64_t m_size = 0; // of this summary's bytes in the file
    std::uint64_t m_unchecked = 0; // bytes of a summary taken up that follow them, yet to be compared
};
