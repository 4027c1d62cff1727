#pragma once

// The report tool run as its users run it, and a fixture Data folder for it.

#include "Cp1251.h"
#include "ReportIndicators.h"
#include "TempDataFolder.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// The tool's arguments and standard input; `shell` is run before the tool in a shell, for limits
// such as "ulimit -f 2".
ToolRun runTool(const QStringList& arguments, const QStringList& environment = {}, const std::string& input = {},
                const QString& shell = {});

inline QString q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Key i (1 to 21) is question i alone, titled "Показатель i"; key 22 holds questions 22 and 23,
// which count for indicator 21 when answered no.
class ReportToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<std::string> keys;
        for (int i = 1; i <= 21; ++i) {
            keys.push_back("Показатель " + std::to_string(i));
            keys.push_back(std::to_string(i));
        }
        keys.push_back("Обратный");
        keys.push_back("22 23");
        folder.writeLines("keys.txt", keys);
        folder.writeLines("questions.txt", {"Вопрос"});
        out = folder.appDir() / "out";
        std::filesystem::create_directory(out);
    }

    // Yes to questions 1 to 10 and 22: indicators 1 to 10 at 100, the rest 0, 21 at 1 of 3.
    static std::string answers() { return std::string(10, 'y') + std::string(11, 'n') + "Y" + std::string(77, 'N'); }

    ReportIndicators expected() const
    {
        ReportIndicators indicators;
        for (int i = 1; i <= 21; ++i)
            indicators[i] = {Cp1251::fromUtf8("Показатель " + std::to_string(i)), i <= 10 ? 100 : 0, i <= 10};
        indicators[21].Percent = 33;
        return indicators;
    }

    QStringList base() const { return {"--data", q(folder.dataDir())}; }

    TempDataFolder folder;
    std::filesystem::path out;
};
