#pragma once

#include <string>

// An IPv4 or IPv6 address given as text (a request header's), written again as the system writes
// it; empty when the text is no address.
std::string numericAddress(const std::string& text);
