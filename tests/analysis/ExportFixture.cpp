/*
 * Gives each export test a fresh temporary folder and builds the sittings and titles that the
 * tests write and compare. All the data is computed the same way on every call, so a test may call
 * a builder again for its expected values instead of keeping the first result.
 */
#include "ExportFixture.h"

#include <array>
#include <cstdlib>

using namespace std::chrono;

void ExportTest::SetUp()
{
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char name[] = "/tmp/kordinel-export-XXXXXX";
    ASSERT_TRUE(::mkdtemp(name));
    m_folder = name;
}

void ExportTest::TearDown() { std::filesystem::remove_all(m_folder); }

IndicatorTitles ExportTest::titles()
{
    std::array<std::string, IndicatorCount> titles;
    for (int i = 1; i <= IndicatorCount; ++i)
        titles.at(std::size_t(i - 1)) = "Показатель «" + std::to_string(i) + "», \"кавычки\"; и т. д.";
    // The first title is plain; the others keep their quotes and semicolons.
    titles[0] = "Тревожность";
    return IndicatorTitles(titles);
}

std::vector<Sitting> ExportTest::trickySittings()
{
    std::vector<Sitting> sittings(6);
    sittings[0].Name = "Иванов Иван Иванович";
    sittings[0].Code = "К-17";
    sittings[0].Day = 2025y / 1 / 15;
    sittings[0].Group = "Класс 5 «Б»";
    sittings[1].Name = "Иванов Иван Иванович";
    sittings[1].Code = "К-17";
    sittings[1].Day = 2025y / 6 / 1;
    sittings[1].Group = "Класс 5 «Б»";
    sittings[2].Name = "O'Brien, \"Пётр\"; мл.";
    sittings[2].Day = 2024y / 12 / 31;
    sittings[3].Name = "=1+2 Формула";
    sittings[3].Code = "+7";
    sittings[3].Day = 2026y / 2 / 28;
    sittings[3].Group = std::string(70, 'x') + "Группа с очень длинным названием, которое не уместится в 120 байт";
    sittings[4].Name = "Ёлкина Анна";
    sittings[4].Day = 2026y / 2 / 28;
    sittings[4].Group = "Класс 5 «Б»";
    // As long as a name the server takes may be: an SPSS string of more than 255 bytes.
    sittings[5].Name = "Д";
    // Two bytes for the first letter and four for each round: the loop stops at 402 bytes.
    while (sittings[5].Name.size() < 400)
        sittings[5].Name += "ля";
    sittings[5].Day = 2026y / 3 / 1;
    for (std::size_t k = 0; k < sittings.size(); ++k) {
        sittings[k].Id = std::int64_t(k * 7 + 1);
        for (int i = 1; i <= IndicatorCount; ++i)
            sittings[k].Percents.at(std::size_t(i - 1)) = int((k * 37 + std::size_t(i) * 11) % 101);
    }
    // Both ends of the percentage range, in place of the computed values.
    sittings[0].Percents.fill(0);
    sittings[1].Percents.fill(100);
    return sittings;
}

std::vector<Sitting> ExportTest::manySittings(int n)
{
    std::vector<Sitting> sittings;
    unsigned seed = 4242;
    // Unsigned arithmetic wraps by definition, so the sequence repeats on every run; the shift
    // keeps the upper half of a 32-bit value.
    const auto next = [&] { return (seed = seed * 1103515245 + 12345) >> 16; };
    for (int k = 0; k < n; ++k) {
        Sitting s;
        s.Id = 1000 + k;
        s.Name = "Респондент " + std::to_string(k % 17);
        // Sittings 0, 3, 6 have no code and 0, 4, 8 no group, so number 12 lacks both.
        if (k % 3 != 0)
            s.Code = "C" + std::to_string(k % 17);
        if (k % 4 != 0)
            s.Group = "Группа " + std::to_string(k % 5);
        s.Day = sys_days(2020y / 1 / 1) + days(int(next() % 2000));
        for (int& p : s.Percents)
            p = int(next() % 101);
        sittings.push_back(s);
    }
    return sittings;
}
