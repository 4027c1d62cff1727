#pragma once

#include "ExportFile.h"
#include "IndicatorTitles.h"
#include "Sitting.h"

#include <filesystem>
#include <string>

// The long table of sittings: one row per sitting and indicator, written as the sittings come.
// It is what R's read.csv and LibreOffice read without being told anything: UTF-8 with a byte
// order mark (which R drops and by which LibreOffice and Excel know the encoding), commas between
// fields, every text quoted with inner quotes doubled, whole percentages (no decimal mark to
// disagree on), days as yyyy-mm-dd, CR LF line ends. A missing code or group is an empty field.
// A text that a spreadsheet would take for a formula starts with an apostrophe, as in summary.csv.
class SittingsCsv {
public:
    SittingsCsv(const std::filesystem::path& path, IndicatorTitles titles);

    void add(const Sitting& sitting);
    // Gives the file its name; without it no file is left.
    void finish();

    // The file's first line.
    static std::string header();

private:
    ExportFile m_file;
    IndicatorTitles m_titles;
    std::string m_rows;
};
