/*
 * Opens a plain TCP connection to a server on the same machine, for tests that need exact bytes on
 * the wire. The constructor connects, `send` writes and `receive` reads until the stream ends;
 * `closed` and `reset` then tell how it ended.
 */
#pragma once

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

// A client socket on the loopback that sends bytes as they are given, closed at the end.
class RawClient {
public:
    explicit RawClient(std::uint16_t port)
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        EXPECT_TRUE(m_connected);
    }
    ~RawClient() { close(m_fd); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    void send(const std::string& bytes)
    {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE,
        // which would end the test program.
        ASSERT_EQ(::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
    }
    // Everything until the server closes, or what came within the time.
    std::string receive(int timeoutMs = 10000)
    {
        std::string bytes;
        for (;;) {
            pollfd p{m_fd, POLLIN, 0};
            // The time limit applies to each wait, not to the whole answer. When it runs out, both
            // flags keep the values of the last read.
            if (poll(&p, 1, timeoutMs) <= 0)
                return bytes;
            char buffer[65536];
            const ssize_t n = recv(m_fd, buffer, sizeof buffer, 0);
            m_closed = n == 0;
            m_reset = n < 0;
            if (n <= 0)
                return bytes;
            bytes.append(buffer, std::size_t(n));
        }
    }

    bool connected() const { return m_connected; }
    bool closed() const { return m_closed; }
    bool reset() const { return m_reset; }

private:
    int m_fd = -1;
    bool m_connected = false;
    bool m_closed = false;
    bool m_reset = false;
};
