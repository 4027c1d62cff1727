/*
 * Resolves the host, opens a non-blocking TCP socket on the first address found, and binds and
 * listens on it; any failure leaves the constructor as an HttpError. The object owns the
 * descriptor until release() hands it over, and the destructor closes only what is still held.
 * port() asks the system about the held descriptor, so it must be called before release();
 * afterwards it returns 0.
 */
#include "ListenSocket.h"

#include "ErrorText.h"
#include "HttpError.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// An IPv6 host is bracketed so that its colons do not run into the port's: "::1" and 8080 give
// "[::1]:8080".
std::string where(const std::string& host, std::uint16_t port)
{
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

[[noreturn]] void cannotListen(const std::string& host, std::uint16_t port, int error)
{
    switch (error) {
    case EADDRINUSE:
        throw HttpError("адрес " + where(host, port) + " уже занят: там слушает другая программа");
    case EADDRNOTAVAIL: throw HttpError("адреса " + host + " нет на этой машине");
    case EACCES:
    case EPERM:
        throw HttpError("нет прав слушать порт " + std::to_string(port) +
                        ": порты ниже 1024 открыты только администратору (или с правом CAP_NET_BIND_SERVICE)");
    default: throw HttpError("не удалось слушать " + where(host, port) + ": " + systemErrorText(error));
    }
}

} // namespace

ListenSocket::ListenSocket(const std::string& host, std::uint16_t port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV | AI_PASSIVE;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    // A failed lookup leaves no list to free. EAI_SYSTEM means that the real cause is in errno.
    if (const int error = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); error != 0) {
        if (error == EAI_SYSTEM)
            cannotListen(host, port, errno);
        throw HttpError("адрес «" + host + "» не найден: это не адрес и не имя этой машины");
    }
    m_ipv6 = found->ai_family == AF_INET6;
    m_fd = socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // The code is kept at once, because later calls may overwrite errno.
    int error = m_fd < 0 ? errno : 0;
    if (error == 0) {
        // A restarted server takes its port back while the old connections wind down.
        const int on = 1;
        setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (m_ipv6)
            setsockopt(m_fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
        // Connections beyond the server's limit wait in the queue the system keeps.
        if (bind(m_fd, found->ai_addr, found->ai_addrlen) != 0 || listen(m_fd, SOMAXCONN) != 0)
            error = errno;
    }
    // Freed before the throw below, since nothing else would release the list.
    freeaddrinfo(found);
    if (error != 0) {
        // No destructor runs for an object whose constructor throws, so the descriptor is closed
        // here.
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
        cannotListen(host, port, error);
    }
}

ListenSocket::~ListenSocket()
{
    if (m_fd >= 0)
        close(m_fd);
}

std::uint16_t ListenSocket::port() const
{
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if (getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return 0;
    // The system gives the port in network byte order, in a structure that depends on the family.
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port);
    return ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
}

int ListenSocket::release()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}
