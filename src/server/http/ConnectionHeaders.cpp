/*
 * Reads a request's headers and its client's address out of the HTTP library into plain strings. A
 * missing header and an empty one both come back as "". The peer's socket address decides whether
 * X-Real-IP is considered at all.
 */
#include "ConnectionHeaders.h"

#include "NumericAddress.h"

#include <microhttpd.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

bool isLoopback(const sockaddr* address)
{
    if (address->sa_family == AF_INET)
        return (ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr) >> 24) == 127;
    return address->sa_family == AF_INET6 &&
           IN6_IS_ADDR_LOOPBACK(&reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr);
}

} // namespace

std::string headerOf(MHD_Connection* connection, const char* name)
{
    const char* value = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name);
    return value ? value : "";
}

HeaderList headersOf(MHD_Connection* connection)
{
    HeaderList headers;
    MHD_get_connection_values(
        connection, MHD_HEADER_KIND,
        +[](void* list, MHD_ValueKind, const char* name, const char* value) {
            // A null must not reach the string's constructor; MHD_YES keeps the library going to
            // the next header.
            static_cast<HeaderList*>(list)->emplace_back(name ? name : "", value ? value : "");
            return MHD_YES;
        },
        &headers);
    return headers;
}

std::string clientAddress(MHD_Connection* connection)
{
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (!info || !info->client_addr)
        return "";
    const sockaddr* address = info->client_addr;
    if (isLoopback(address)) {
        // Without a usable numeric address in the header, the loopback peer's own address is the
        // answer.
        if (std::string forwarded = numericAddress(headerOf(connection, "X-Real-IP")); !forwarded.empty())
            return forwarded;
    }
    const socklen_t size = address->sa_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
    char host[NI_MAXHOST] = {};
    // NI_NUMERICHOST formats the address without a name lookup, which could block the thread.
    if (getnameinfo(address, size, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0)
        return "";
    return host;
}
