/*
 * Writes sittings to an SPSS file through ReadStat, with the row count, text widths and groups
 * fixed before the first row. SavShape::of() gathers these, the constructor turns them into
 * variables and group codes, and add() checks each sitting against them before writing its row.
 * ReadStat hands the finished bytes to write(), which passes them to the ExportFile. A failure
 * there is kept in m_failure until check() throws it.
 */
#include "SittingsSav.h"

#include "Cp1251.h"
#include "ExportColumns.h"
#include "PlatformError.h"
#include "SittingDay.h"

#include <algorithm>
#include <readstat.h>
#include <set>

namespace {

// These are positions in m_variables, so their order must match the order in which the constructor
// adds the variables. FirstIndicator is 5, which puts indicator 21 at 25.
enum Variable { PersonVariable, CodeVariable, SittingVariable, DateVariable, GroupVariable, FirstIndicator };

// SPSS counts time in seconds from 14 October 1582.
constexpr double SpssEpochToUnixDays = 141428;
constexpr double SecondsPerDay = 86400;

// The text cut to at most `limit` bytes without splitting a character.
std::string cutAtCharacter(const std::string& text, std::size_t limit)
{
    std::string_view rest = text;
    std::size_t length = 0;
    while (!rest.empty()) {
        const std::optional<Cp1251::Utf8Char> c = Cp1251::nextUtf8(rest);
        // A byte that does not decode counts as one, so the loop moves on even in malformed text.
        const std::size_t step = c ? c->Length : 1;
        // With a limit of 120, one ASCII letter and 60 two-byte letters make 121 bytes: the loop
        // stops at 119, since the last letter would not fit whole.
        if (length + step > limit)
            break;
        length += step;
        rest.remove_prefix(step);
    }
    return text.substr(0, length);
}

} // namespace

SavShape SavShape::of(std::span<const Sitting> sittings)
{
    SavShape shape;
    shape.Rows = long(sittings.size());
    // The set drops repeated names and sorts the rest, so the group codes do not depend on the
    // order of the sittings.
    std::set<std::string> groups;
    for (const Sitting& sitting : sittings) {
        shape.NameBytes = std::max(shape.NameBytes, sitting.Name.size());
        if (sitting.Code)
            shape.CodeBytes = std::max(shape.CodeBytes, sitting.Code->size());
        if (sitting.Group)
            groups.insert(*sitting.Group);
    }
    shape.Groups.assign(groups.begin(), groups.end());
    return shape;
}

SittingsSav::SittingsSav(const std::filesystem::path& path, const IndicatorTitles& titles, const SavShape& shape)
    : m_file(path)
    , m_shape(shape)
    , m_writer(readstat_writer_init())
{
    check(readstat_set_data_writer(m_writer, &SittingsSav::write));
    readstat_label_set_t* groupLabels = readstat_add_label_set(m_writer, READSTAT_TYPE_DOUBLE, "groups");
    for (const std::string& group : shape.Groups) {
        // A shape filled by hand may repeat a group. Skipping it keeps the codes consecutive: A,
        // B, A gives A = 1 and B = 2.
        if (m_groupCodes.contains(group))
            continue;
        const int code = int(m_groupCodes.size()) + 1;
        m_groupCodes.emplace(group, code);
        // Only the label is cut. The map keeps the full name, so two groups that share their first
        // 120 bytes still have different codes.
        readstat_label_double_value(groupLabels, code, cutAtCharacter(group, MaxValueLabelBytes).c_str());
    }

    using namespace ExportColumns;
    const auto add = [&](const Column& column, readstat_type_t type, std::size_t width) {
        readstat_variable_t* variable = readstat_add_variable(m_writer, std::string(column.Name).c_str(), type, width);
        readstat_variable_set_label(variable, std::string(column.Label).c_str());
        m_variables.push_back(variable);
        return variable;
    };
    add(Person, READSTAT_TYPE_STRING, shape.NameBytes);
    add(Code, READSTAT_TYPE_STRING, shape.CodeBytes);
    readstat_variable_set_format(add(SittingId, READSTAT_TYPE_DOUBLE, 0), "F10.0");
    readstat_variable_set_format(add(Date, READSTAT_TYPE_DOUBLE, 0), "SDATE10");
    readstat_variable_t* group = add(Group, READSTAT_TYPE_DOUBLE, 0);
    readstat_variable_set_format(group, "F8.0");
    readstat_variable_set_label_set(group, groupLabels);
    readstat_variable_set_measure(group, READSTAT_MEASURE_NOMINAL);
    for (int i = 1; i <= IndicatorCount; ++i) {
        readstat_variable_t* variable =
            readstat_add_variable(m_writer, indicatorName(i).c_str(), READSTAT_TYPE_DOUBLE, 0);
        readstat_variable_set_label(variable, titles[i].c_str());
        readstat_variable_set_format(variable, "F3.0");
        readstat_variable_set_measure(variable, READSTAT_MEASURE_SCALE);
        m_variables.push_back(variable);
    }
    // Variables and labels must all be in place by now. ReadStat keeps `this` as the context for
    // write(), so the object must stay at its address.
    check(readstat_begin_writing_sav(m_writer, this, shape.Rows));
}

SittingsSav::~SittingsSav() { readstat_writer_free(m_writer); }

void SittingsSav::add(const Sitting& sitting)
{
    // All the checks against the shape come before the row is begun, so a refused sitting leaves
    // no half-written row behind.
    if (m_rows >= m_shape.Rows)
        m_file.fail("сеансов больше, чем объявлено: " + std::to_string(m_shape.Rows));
    if (sitting.Name.size() > m_shape.NameBytes || (sitting.Code && sitting.Code->size() > m_shape.CodeBytes))
        m_file.fail("ФИО или код длиннее объявленного");
    const auto group = sitting.Group ? m_groupCodes.find(*sitting.Group) : m_groupCodes.end();
    if (sitting.Group && group == m_groupCodes.end())
        m_file.fail("группа не объявлена заранее");
    ++m_rows;
    const auto at = [&](int variable) { return m_variables.at(std::size_t(variable)); };
    check(readstat_begin_row(m_writer));
    check(readstat_insert_string_value(m_writer, at(PersonVariable), sitting.Name.c_str()));
    // A missing code is written as an empty string, whereas a missing group below becomes a
    // missing number.
    check(readstat_insert_string_value(m_writer, at(CodeVariable), sitting.Code ? sitting.Code->c_str() : ""));
    check(readstat_insert_double_value(m_writer, at(SittingVariable), double(sitting.Id)));
    // The serial is moved to SPSS's day count and then turned into seconds: serial 0 gives 141428
    // × 86400 = 12219379200.
    const double days = double(SittingDay::serial(sitting.Day)) + SpssEpochToUnixDays;
    check(readstat_insert_double_value(m_writer, at(DateVariable), days * SecondsPerDay));
    if (sitting.Group)
        check(readstat_insert_double_value(m_writer, at(GroupVariable), group->second));
    else
        check(readstat_insert_missing_value(m_writer, at(GroupVariable)));
    for (int i = 1; i <= IndicatorCount; ++i)
        check(readstat_insert_double_value(m_writer, at(FirstIndicator + i - 1), sitting.percent(i)));
    check(readstat_end_row(m_writer));
}

void SittingsSav::finish()
{
    // The row count was already given to ReadStat, so a shortfall must stop the export before the
    // file gets its name.
    if (m_rows != m_shape.Rows)
        m_file.fail("сеансов меньше, чем объявлено: " + std::to_string(m_rows) + " из " + std::to_string(m_shape.Rows));
    // ReadStat may still send bytes through write() here, so the commit has to come after it.
    check(readstat_end_writing(m_writer));
    m_file.commit();
}

ssize_t SittingsSav::write(const void* bytes, std::size_t length, void* context)
{
    auto* self = static_cast<SittingsSav*>(context);
    // The caller is C code, through which no exception may pass. The message is stored and -1
    // makes ReadStat return an error, which brings control back to check().
    try {
        self->m_file.write(std::string_view(static_cast<const char*>(bytes), length));
    } catch (const std::exception& error) {
        self->m_failure = error.what();
        return -1;
    }
    return ssize_t(length);
}

void SittingsSav::check(int error) const
{
    if (error == READSTAT_OK)
        return;
    // The stored message comes from the ExportFile and already names the file, so it is thrown as
    // it is; fail() would wrap it a second time.
    if (!m_failure.empty())
        throw EInOutError(Utf8Message{m_failure});
    m_file.fail(readstat_error_message(readstat_error_t(error)));
}
