/*
 * Runs parseFormData over a table of request bodies and compares the fields, or the refusal, with
 * what is expected.
 */
#include "FormData.h"

#include <gtest/gtest.h>

TEST(FormData, ReadsFieldsAndRefusesWhatIsNoForm)
{
    using Fields = std::map<std::string, std::string>;
    struct Case {
        const char* name;
        std::string body;
        // nullopt means the whole body is refused, even where its first field was sound, as in
        // a=1&b. An empty body is no refusal: it gives an empty map, which does not compare equal
        // to nullopt.
        std::optional<Fields> expected;
    };
    const Case cases[] = {
        {"two fields", "action=yes&at=q5", Fields{{"action", "yes"}, {"at", "q5"}}},
        {"empty body", "", Fields{}},
        {"plus and escapes", "a=%D0%94%D0%B0+x&b=%2B%26%3d", Fields{{"a", "Да x"}, {"b", "+&="}}},
        {"empty parts skipped", "&a=1&&b=&", Fields{{"a", "1"}, {"b", ""}}},
        {"field without equals", "a=1&b", std::nullopt},
        {"cut escape", "a=%4", std::nullopt},
        {"escape at the end", "a=%", std::nullopt},
        {"bad hex", "a=%G1", std::nullopt},
        {"name twice", "a=1&a=2", std::nullopt},
        {"NUL byte kept", std::string("a=%00", 5), Fields{{"a", std::string(1, '\0')}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseFormData(c.body), c.expected);
    }
}
