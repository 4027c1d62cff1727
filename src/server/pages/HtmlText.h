#pragma once

#include "Html.h"

#include <string_view>

// The one way text reaches a page: UTF-8 in, with "&", "<", ">", '"' and "'" as character
// references, malformed bytes and control characters other than tab and line ends as U+FFFD.
Html htmlText(std::string_view utf8);
// The same for the program's Windows-1251 text (content files), kept characters included.
Html htmlTextOfCp1251(std::string_view cp1251);
