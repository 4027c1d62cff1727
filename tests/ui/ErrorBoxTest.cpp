/*
 * Checks that runGuarded turns whatever a callable throws into one message and a false result. A
 * sink that gathers messages and details into two parallel vectors stands in while the callables
 * run, and both are compared afterwards.
 */
#include "ErrorBox.h"
#include "PlatformError.h"

#include <gtest/gtest.h>
#include <new>
#include <system_error>
#include <string>
#include <vector>

TEST(ErrorBoxTest, RunGuardedShowsTheErrorsMessageAndGoesOn)
{
    std::vector<QString> shown, details;
    const auto previous = ErrorBox::setSink([&](const QString& message, const QString& detail) {
        shown.push_back(message);
        details.push_back(detail);
    });
    EXPECT_TRUE(runGuarded([] {}));
    // Each message says its own encoding, so neither can show garbled.
    EXPECT_FALSE(runGuarded([] { throw EInOutError(Cp1251Message{"\xCE\xF8\xE8\xE1\xEA\xE0"}); }));
    EXPECT_FALSE(runGuarded([] { throw EFOpenError(Utf8Message{"Сбой"}); }));
    // File and Line set on the error go into the detail, while the message stays as thrown.
    EXPECT_FALSE(runGuarded([] {
        EConvertError error(Utf8Message{"'' is not a valid integer value"});
        error.File = "Data/keys.txt";
        error.Line = 7;
        throw error;
    }));
    // What the system says is Russian too.
    EXPECT_FALSE(runGuarded([] { throw std::system_error(EISDIR, std::generic_category()); }));
    EXPECT_FALSE(runGuarded([] { throw std::bad_alloc(); }));
    EXPECT_FALSE(runGuarded([] { throw 42; }));
    // The sink holds references to the local vectors, so the previous one must be back before they
    // are destroyed.
    ErrorBox::setSink(previous);
    // Six throws give six messages in order; the callable that succeeded added none.
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("Ошибка"), QStringLiteral("Сбой"),
                                           QStringLiteral("'' is not a valid integer value"),
                                           QStringLiteral("это папка, а не файл"), QStringLiteral("недостаточно памяти"),
                                           QStringLiteral("внутренняя ошибка программы")}));
    EXPECT_EQ(details[2], QStringLiteral("Файл Data/keys.txt, строка 7"));
    EXPECT_EQ(details[0], QString());
    EXPECT_EQ(ErrorBox::Caption(), QStringLiteral("Кординель"));
}
