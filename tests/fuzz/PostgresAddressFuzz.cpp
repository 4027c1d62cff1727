#include "FuzzCheck.h"
#include "PostgresStorage.h"

#include <cstdint>
#include <string>

// A --db value: either refused with a StorageError or read into parts that hold no control
// character and no password, with a port in range and a database named; what was read, written
// again with every part escaped, reads the same.

namespace {

bool clean(const std::string& text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

std::string escaped(const std::string& text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        out += '%';
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string url(reinterpret_cast<const char*>(data), size);
    PostgresStorage::Address address;
    try {
        address = PostgresStorage::parse(url);
    } catch (const StorageError&) {
        return 0;
    }
    FUZZ_CHECK(PostgresStorage::isAddress(url));
    FUZZ_CHECK(!address.Database.empty() && address.Database.find('/') == std::string::npos);
    FUZZ_CHECK(address.Port == -1 || (address.Port >= 1 && address.Port <= 65535));
    FUZZ_CHECK(clean(address.User) && clean(address.Host) && clean(address.Database) && clean(address.SslMode));
    std::string again =
        "postgresql://" + escaped(address.User) + "@/" + escaped(address.Database) + "?host=" + escaped(address.Host);
    if (address.Port > 0)
        again += "&port=" + std::to_string(address.Port);
    if (!address.SslMode.empty())
        again += "&sslmode=" + address.SslMode;
    FUZZ_CHECK(PostgresStorage::parse(again) == address);
    return 0;
}
