#pragma once

#include <string>
#include <string_view>

// The text with its control characters (below 32, and 127) written as "\x1B", for quoting outside
// input in a message: a NUL would cut the message short and an escape sequence would reach the
// terminal.
std::string escapeControls(std::string_view text);

// For UTF-8 text bound for a terminal: the control characters as above, and also those of
// U+0080 to U+009F, which some terminals obey (U+009B starts a sequence as ESC [ does), written
// as "\u009B".
std::string escapeTerminalControls(std::string_view utf8);
