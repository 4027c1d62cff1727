#pragma once

#include <cstdint>
#include <string>

// The server's listening socket, made here rather than by the HTTP library so that a failure to
// listen names its cause: the port taken by another program, an address this machine does not
// have, a port below 1024 for an ordinary user. Throws HttpError with one line that says so.
class ListenSocket {
public:
    ListenSocket(const std::string& host, std::uint16_t port);
    ~ListenSocket();
    ListenSocket(const ListenSocket&) = delete;
    ListenSocket& operator=(const ListenSocket&) = delete;

    int descriptor() const { return m_fd; }
    bool isIpv6() const { return m_ipv6; }
    // The port it listens on, also when the system chose it.
    std::uint16_t port() const;
    // The socket now belongs to someone else, who closes it.
    int release();

private:
    int m_fd = -1;
    bool m_ipv6 = false;
};
