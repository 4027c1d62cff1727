#include "ErrorText.h"

#include "Cp1251.h"
#include "PlatformError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <new>
#include <system_error>
#include <type_traits>

namespace {

std::string currentErrorOf(void (*raise)())
{
    try {
        raise();
    } catch (...) {
        return currentError().what();
    }
    return "no error";
}

} // namespace

// Bare bytes are no message: the encoding is named where the message is made.
static_assert(!std::is_constructible_v<PlatformError, std::string>);
static_assert(!std::is_constructible_v<PlatformError, const char*>);
static_assert(!std::is_constructible_v<EInOutError, std::string>);

// The system's reasons are Russian whatever the locale, and say whether the file or the file
// system failed: a read-only file system is not a file that may not be written.
TEST(ErrorText, SystemErrorsAreToldInRussian)
{
    struct Case {
        const char* name;
        int error;
        std::string text;
    };
    const Case cases[] = {
        {"missing", ENOENT, "нет такого файла или папки"},
        {"a folder in a file's place", EISDIR, "это папка, а не файл"},
        {"no permission", EACCES, "нет прав доступа к файлу или папке"},
        {"full disk", ENOSPC, "на диске нет свободного места"},
        {"quota", EDQUOT, "исчерпана дисковая квота"},
        {"read-only file system", EROFS, "файловая система доступна только для чтения"},
        {"file size limit", EFBIG, "файл слишком велик"},
        {"device failure", EIO, "ошибка ввода-вывода на диске"},
        {"unknown to the table", 9999, "системная ошибка 9999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(systemErrorText(c.error), c.text);
        EXPECT_EQ(systemErrorText(std::error_code(c.error, std::generic_category())), c.text);
        EXPECT_EQ(systemErrorText(std::error_code(c.error, std::system_category())), c.text);
    }
    // No errno this program can meet is told in another language.
    for (int error = 1; error < 134; ++error) {
        SCOPED_TRACE(error);
        const std::string text = systemErrorText(error);
        EXPECT_TRUE(Cp1251::isValidUtf8(text));
        EXPECT_EQ(text.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), std::string::npos)
            << text;
    }
}

// Whatever the program raises reaches the window and the tool as one of its own errors, in UTF-8.
TEST(ErrorText, CurrentErrorTellsEveryKindInUtf8)
{
    struct Case {
        const char* name;
        void (*raise)();
        std::string message;
    };
    const Case cases[] = {
        {"a Windows-1251 message", [] { throw EInOutError(Cp1251Message{"\xCE\xF8\xE8\xE1\xEA\xE0 '\xDF'"}); },
         "Ошибка 'Я'"},
        {"a UTF-8 message", [] { throw EFOpenError(Utf8Message{"Сбой «файл»"}); }, "Сбой «файл»"},
        {"a classic message", [] { throw EInvalidOp(); }, "Invalid floating point operation"},
        {"a system error", [] { throw std::system_error(ENOSPC, std::generic_category(), "pwrite"); },
         "на диске нет свободного места"},
        {"a file system error names the path",
         [] {
             throw std::filesystem::filesystem_error("x", "/нет/файла", std::make_error_code(std::errc::permission_denied));
         },
         "«/нет/файла»: нет прав доступа к файлу или папке"},
        {"no memory", [] { throw std::bad_alloc(); }, "недостаточно памяти"},
        {"anything else", [] { throw 42; }, "внутренняя ошибка программы"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(currentErrorOf(c.raise), c.message);
    }
}

TEST(ErrorText, AnErrorKeepsItsPlaceInTheContent)
{
    try {
        EConvertError error(Utf8Message{"'' is not a valid integer value"});
        error.File = "Data/keys.txt";
        error.Line = 4;
        throw error;
    } catch (...) {
        const PlatformError error = currentError();
        EXPECT_EQ(error.File, "Data/keys.txt");
        EXPECT_EQ(error.Line, 4);
        EXPECT_STREQ(error.what(), "'' is not a valid integer value");
    }
}
