/*
 * Tests percentDecoded on a table of texts with the chosen reading of '+', then percentEncoded
 * alone and in a round trip.
 */
#include "PercentEncoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

TEST(PercentEncoding, DecodesEscapesAndPlusAsItsPlaceReadsIt)
{
    struct Case {
        const char* name;
        std::string text;
        PlusSign plus;
        // An empty optional means the whole text is refused: a cut or non-hexadecimal escape
        // yields no partial result.
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"a form's plus is a space", "a+b%2B", PlusSign::Space, "a b+"},
        // A PostgreSQL user or database name may hold a '+' of its own.
        {"an address's plus is itself", "a+b%2B", PlusSign::Plus, "a+b+"},
        {"both cases of hexadecimal", "%d0%94%D0%B0", PlusSign::Space, "Да"},
        {"cut escape", "a%4", PlusSign::Plus, std::nullopt},
        {"escape at the end", "a%", PlusSign::Space, std::nullopt},
        {"not hexadecimal", "%G1", PlusSign::Plus, std::nullopt},
        {"NUL kept", "%00", PlusSign::Plus, std::string(1, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(percentDecoded(c.text, c.plus), c.expected);
    }
    const std::string bytes = "Иванов a+b/?&=~._-";
    EXPECT_EQ(percentEncoded("a b+~"), "a%20b%2B~");
    // The round trip holds even with PlusSign::Space because the encoder writes the '+' of the
    // input as %2B, leaving no bare plus to turn into a space.
    EXPECT_EQ(percentDecoded(percentEncoded(bytes), PlusSign::Space), bytes);
}
