#include "ErrorBox.h"
#include "PlatformError.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

TEST(ErrorBoxTest, RunGuardedShowsTheErrorsMessageAndGoesOn)
{
    std::vector<QString> shown;
    const auto previous = ErrorBox::SetSink([&](const QString& message, const QString&) { shown.push_back(message); });
    EXPECT_TRUE(RunGuarded([] {}));
    // The Windows toolkit's errors are Windows-1251 ("Ошибка"); others are UTF-8.
    EXPECT_FALSE(RunGuarded([] { throw EInOutError("\xCE\xF8\xE8\xE1\xEA\xE0"); }));
    EXPECT_FALSE(RunGuarded([] { throw std::runtime_error("Сбой"); }));
    EXPECT_FALSE(RunGuarded([] { throw 42; }));
    ErrorBox::SetSink(previous);
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("Ошибка"), QStringLiteral("Сбой"),
                                           QStringLiteral("Unknown error")}));
    EXPECT_EQ(ErrorBox::Caption(), QStringLiteral("Кординель"));
}
