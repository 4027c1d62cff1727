/*
 * Makes HTML of integers, whose digits and minus sign need no escaping, and prints pieces.
 */
#include "Html.h"

#include <ostream>

Html Html::number(std::int64_t value) { return Html(Made::Here, std::to_string(value)); }

std::ostream& operator<<(std::ostream& out, const Html& html) { return out << html.m_bytes; }
