#pragma once

#include "ExportFile.h"
#include "IndicatorTitles.h"
#include "Sitting.h"

#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <sys/types.h>
#include <vector>

struct readstat_writer_s;
struct readstat_variable_s;

// What an SPSS file must know before its first row: the number of rows, the widest name and code
// (a string variable has one width for every row), and the groups, which become the value labels
// of the numeric variable "group".
struct SavShape {
    long Rows = 0;
    std::size_t NameBytes = 1;
    std::size_t CodeBytes = 1;
    std::vector<std::string> Groups;

    // The shape of sittings at hand.
    static SavShape of(std::span<const Sitting> sittings);
};

// The sittings as an SPSS .sav file in wide form, written by ReadStat a row at a time: a case per
// sitting with the variables person, code, sitting, date (an SPSS date), group (1, 2, … labelled
// with the groups' names) and ind01 … ind21, each labelled in Russian (the indicators by their
// titles). Texts are UTF-8, which the file declares. SPSS keeps a value label to 120 bytes: a
// longer group name is cut there, at a character's boundary, in its label alone.
class SittingsSav {
public:
    SittingsSav(const std::filesystem::path& path, const IndicatorTitles& titles, const SavShape& shape);
    SittingsSav(const SittingsSav&) = delete;
    SittingsSav& operator=(const SittingsSav&) = delete;
    ~SittingsSav();

    // Throws EInOutError for a sitting beyond the shape: more rows, a longer text, another group.
    void add(const Sitting& sitting);
    void finish();

    static constexpr std::size_t MaxValueLabelBytes = 120;

private:
    void check(int error) const;
    static ssize_t write(const void* bytes, std::size_t length, void* context);

    ExportFile m_file;
    SavShape m_shape;
    std::map<std::string, int> m_groupCodes;
    readstat_writer_s* m_writer = nullptr;
    std::vector<readstat_variable_s*> m_variables;
    long m_rows = 0;
    std::string m_failure;
};
