#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <string>

struct MHD_Response;

// A body sent as it is made: the part that is ready, then each piece its producer gives, in the
// blocks the library asks for. Its length is not known before the end, so the library sends it in
// chunks and the client can still tell a body that broke off: a producer that throws ends the
// connection without the last chunk. The body is freed when the library is done with it, whether
// it was sent whole, broke off, or its client went away.
class StreamedBody {
public:
    using Pieces = std::function<std::optional<std::string>()>;
    // Told why the body broke off, on the thread that sends it; must not throw.
    using Broken = std::function<void(std::exception_ptr cause)>;

    // Whether the client asked for the body (GET) or only for its headers (HEAD).
    enum class Asked { Body, HeadersOnly };

    // The library's response that owns the body; nullptr when the library could not make one.
    static MHD_Response* response(std::string ready, Pieces rest, Broken broken, Asked asked);

private:
    StreamedBody(std::string ready, Pieces rest, Broken broken);

    // Up to `room` bytes of the body into `out`, or the library's code for its end or its failure.
    std::ptrdiff_t read(char* out, std::size_t room);

    std::string m_piece; // the piece being sent
    std::size_t m_sent = 0; // bytes of m_piece sent
    Pieces m_rest; // empty once the producer has given its last piece
    Broken m_broken;
    bool m_failed = false;
};
