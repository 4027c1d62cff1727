#pragma once

#include <string>
#include <string_view>

// The text with its control characters (below 32, and 127) written as "\x1B", for quoting outside
// input in a message: a NUL would cut the message short and an escape sequence would reach the
// terminal.
std::string EscapeControls(std::string_view text);
