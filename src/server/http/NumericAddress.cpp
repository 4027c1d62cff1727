/*
 * Tries the text as IPv4, then IPv6, and rewrites the parsed bytes: "0:0:0:0:0:0:0:1" comes back
 * as "::1".
 */
#include "NumericAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>

std::string numericAddress(const std::string& text)
{
    unsigned char bytes[sizeof(in6_addr)];
    char written[INET6_ADDRSTRLEN] = {};
    for (int family : {AF_INET, AF_INET6}) {
        if (inet_pton(family, text.c_str(), bytes) == 1 && inet_ntop(family, bytes, written, sizeof written))
            return written;
    }
    return "";
}
