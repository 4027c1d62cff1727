#include "FuzzCheck.h"
#include "NumericAddress.h"

#include <cstdint>
#include <string>

// An X-Real-IP header's value: either no address, or an address whose written form is short,
// holds only hexadecimal digits, dots and colons, and reads back as itself.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string address = numericAddress(text);
    if (address.empty())
        return 0;
    FUZZ_CHECK(address.size() <= 45);
    FUZZ_CHECK(address.find_first_not_of("0123456789abcdef.:") == std::string::npos);
    FUZZ_CHECK(numericAddress(address) == address);
    return 0;
}
