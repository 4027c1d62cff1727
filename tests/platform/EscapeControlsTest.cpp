/*
 * Runs one table of strings through escapeControls and escapeTerminalControls and compares the
 * exact bytes. Both write ESC, NUL and DEL as a backslash, x and two hex digits; the terminal form
 * also rewrites U+009B, while Cyrillic letters and cut sequences pass through both.
 */
#include "EscapeControls.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

TEST(EscapeControls, WritesControlCharactersAsCodes)
{
    struct Case {
        const char* name;
        std::string text;
        std::string escaped; // EscapeControls
        std::string forTerminal; // EscapeTerminalControls
    };
    // The byte C2 9B rows are split into two literals because a hex escape takes all hex digits
    // that follow, so the 2 of "2Jb" would join \x9B.
    const Case cases[] = {
        {"plain text", "Иванов Иван", "Иванов Иван", "Иванов Иван"},
        {"an escape sequence", "\x1B[2J", "\\x1B[2J", "\\x1B[2J"},
        {"NUL and DEL", "a\0b\x7F"s, "a\\x00b\\x7F", "a\\x00b\\x7F"},
        {"the one-character CSI of UTF-8",
         "a\xC2\x9B"
         "2Jb",
         "a\xC2\x9B"
         "2Jb",
         "a\\u009B2Jb"},
        {"letters whose second byte is 0x80 to 0x9F", "ВЂЏ", "ВЂЏ", "ВЂЏ"},
        {"non-breaking space and a cut sequence", "\xC2\xA0 \xC2", "\xC2\xA0 \xC2", "\xC2\xA0 \xC2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(escapeControls(c.text), c.escaped);
        EXPECT_EQ(escapeTerminalControls(c.text), c.forTerminal);
        // Escaping twice changes nothing more, so every layer may escape what it prints.
        EXPECT_EQ(escapeTerminalControls(c.forTerminal), c.forTerminal);
    }
}
