#pragma once

#include "ImportedSittings.h"

#include <string>
#include <string_view>

// The XML summary that the window and the tool write beside a report: one sitting, its date, its
// name and the 21 indicators with their titles and values, in Windows-1251 (or UTF-8, should the
// declaration say so) with character references. Exactly that shape is read; anything else is
// refused.
class SummaryXmlImport {
public:
    static ImportedSittings read(std::string_view text, const std::string& name);
};
