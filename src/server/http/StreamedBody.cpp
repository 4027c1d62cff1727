#include "StreamedBody.h"

#include <microhttpd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// The library's buffer for the body: each block it takes is a chunk on the wire, and what the
// producer gave beyond it waits in m_piece.
constexpr std::size_t BlockSize = 16 * 1024;

} // namespace

StreamedBody::StreamedBody(std::string ready, Pieces rest, Broken broken)
    : m_piece(std::move(ready))
    , m_rest(std::move(rest))
    , m_broken(std::move(broken))
{
}

MHD_Response* StreamedBody::response(std::string ready, Pieces rest, Broken broken, Asked asked)
{
    auto* body = new StreamedBody(std::move(ready), std::move(rest), std::move(broken));
    MHD_Response* made = MHD_create_response_from_callback(
        MHD_SIZE_UNKNOWN, BlockSize,
        +[](void* self, std::uint64_t, char* out, std::size_t room) -> ssize_t {
            return static_cast<StreamedBody*>(self)->read(out, room);
        },
        body, +[](void* self) { delete static_cast<StreamedBody*>(self); });
    if (!made) {
        delete body;
        return nullptr;
    }
    // libmicrohttpd 0.9.75 answers HEAD with the last chunk of an empty chunked body, which a client
    // reads as the start of the next answer on the connection. Without chunks, the headers go alone
    // and the connection is closed after them.
    if (asked == Asked::HeadersOnly)
        MHD_set_response_options(made, MHD_RF_HTTP_1_0_COMPATIBLE_STRICT, MHD_RO_END);
    return made;
}

std::ptrdiff_t StreamedBody::read(char* out, std::size_t room)
{
    if (m_failed)
        return MHD_CONTENT_READER_END_WITH_ERROR;
    std::size_t filled = 0;
    try {
        while (filled < room) {
            if (m_sent == m_piece.size()) {
                std::optional<std::string> next = m_rest ? m_rest() : std::nullopt;
                if (!next) {
                    // What the producer holds (the storage's place, the names taken) goes at once.
                    m_rest = nullptr;
                    break;
                }
                m_piece = std::move(*next);
                m_sent = 0;
                continue;
            }
            const std::size_t part = std::min(room - filled, m_piece.size() - m_sent);
            std::memcpy(out + filled, m_piece.data() + m_sent, part);
            filled += part;
            m_sent += part;
        }
    } catch (...) {
        m_rest = nullptr;
        m_failed = true;
        if (m_broken)
            m_broken(std::current_exception());
        return MHD_CONTENT_READER_END_WITH_ERROR;
    }
    if (filled == 0)
        return MHD_CONTENT_READER_END_OF_STREAM;
    return std::ptrdiff_t(filled);
}
