/*
 * Sends requests through the server fixture and checks what a visitor who is not signed in gets:
 * error pages whose style link fits their own path, the redirect from the root, and the icon. The
 * redirect is also checked for a site loaded with a public address, by handing a request straight
 * to SiteExchange::respond. Small helpers decode the icon's little-endian numbers and look up
 * response headers.
 */
#include "ProgramIcon.h"
#include "ServerFixture.h"

#include <QImage>

#include <cstdint>

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Builds the number from its last byte down: bytes 01 00 give 1, and 00 01 give 256. The size must
// be 1 to 4 to fit the result; at() throws on a read past the end.
std::uint32_t little(const std::string& bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes.at(at + std::size_t(i)));
    return value;
}

// The name must match in case too, and the first match wins. A missing header gives an empty text,
// so a comparison with an expected address fails.
std::string header(const HttpResponse& response, const std::string& name)
{
    for (const auto& [key, value] : response.Headers) {
        if (key == name)
            return value;
    }
    return "";
}

} // namespace

class VisitorTest : public ServerFixture {};

// An error page links its style sheet relative to its own path, as the other pages do, so that it
// is styled also below a proxy's path.
TEST_F(VisitorTest, ErrorPagesLinkTheirStyleRelativeToTheirPath)
{
    const std::string token = invite();
    // 71680 bytes, large enough for the 413 that two of the cases expect.
    const std::string big(70 * 1024, 'a');
    struct Case {
        const char* Name;
        HttpResponse Response;
        int Status;
        const char* Sheet;
    };
    // The link climbs one folder for each slash after the first: "/t/" and a token has two slashes
    // and gets "../", "/admin/r/1/delete" has four and gets "../../../".
    const Case cases[] = {
        {"400 on a respondent's page", request("POST", "/t/" + token, "x", "text/plain"), 400, "../static/kordinel.css"},
        {"405 on a picture", request("POST", "/t/" + token + "/graph.png"), 405, "../../static/kordinel.css"},
        {"405 on a style sheet", request("POST", "/static/kordinel.css"), 405, "../static/kordinel.css"},
        {"413 at the root", request("POST", "/", big), 413, "./static/kordinel.css"},
        {"413 on the practitioner's respondent", request("POST", "/admin/r/1/delete", big), 413,
         "../../../static/kordinel.css"},
        {"405 on the server's root", request("PUT", "/"), 405, "./static/kordinel.css"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Response.Status, c.Status);
        EXPECT_TRUE(contains(c.Response.Body, std::string("<link rel=\"stylesheet\" href=\"") + c.Sheet + "\">"))
            << c.Response.Body;
        EXPECT_FALSE(contains(c.Response.Body, "\"/static/"));
    }
}

// Someone who types the server's address is led to the practitioner's pages (their login, unless
// signed in), below a proxy's path too.
TEST_F(VisitorTest, TheRootLeadsToThePractitionersPages)
{
    const HttpResponse root = request("GET", "/");
    EXPECT_EQ(root.Status, HttpStatus::SeeOther);
    EXPECT_EQ(header(root, "Location"), "./admin/");
    const HttpResponse desk = request("GET", "/admin/");
    EXPECT_EQ(desk.Status, HttpStatus::SeeOther);
    EXPECT_TRUE(contains(header(desk, "Location"), "admin/login")) << header(desk, "Location");

    // With a public address given, the redirect is absolute, and the address's closing slash is
    // not doubled.
    const ServerSite behind = ServerSite::load(std::filesystem::path(KORDINEL_SOURCE_DIR) / "data" / "Data",
                                               ResultsShown::Yes, "https://test.example.org/kordinel/");
    const SiteRoutes routes(behind);
    HttpRequest r;
    r.Method = "HEAD";
    r.Path = "/";
    const HttpResponse named = SiteExchange::respond(routes, r, *m_storage).Response;
    EXPECT_EQ(named.Status, HttpStatus::SeeOther);
    EXPECT_EQ(header(named, "Location"), "https://test.example.org/kordinel/admin/");
}

// The program's icon at /favicon.ico: an ICO of PNG pictures whose 32-pixel one is the program's
// own grid.
TEST_F(VisitorTest, TheIconIsTheProgramsOwn)
{
    const HttpResponse icon = request("GET", "/favicon.ico");
    ASSERT_EQ(icon.Status, HttpStatus::Ok);
    EXPECT_EQ(icon.ContentType, "image/vnd.microsoft.icon");
    const std::string& ico = icon.Body;
    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(little(ico, 0, 2), 0u);
    EXPECT_EQ(little(ico, 2, 2), 1u);
    const std::uint32_t count = little(ico, 4, 2);
    ASSERT_EQ(count, 3u);
    std::vector<int> sizes;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The directory entries of 16 bytes follow the 6-byte head, so they start at 6, 22 and 38.
        const std::size_t entry = 6 + 16 * i;
        const int size = int(little(ico, entry, 1));
        const std::uint32_t length = little(ico, entry + 8, 4), offset = little(ico, entry + 12, 4);
        // Added as size_t, and checked before the picture's bytes are handed to Qt by pointer.
        ASSERT_LE(std::size_t(offset) + length, ico.size());
        const QImage picture = QImage::fromData(reinterpret_cast<const uchar*>(ico.data() + offset), int(length), "PNG");
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(size, size));
        // Both sides are brought to one format, so that only the pixels can make them differ.
        if (size == 32)
            EXPECT_EQ(picture.convertToFormat(QImage::Format_ARGB32), programIcon().convertToFormat(QImage::Format_ARGB32));
        sizes.push_back(size);
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48}));
    EXPECT_EQ(request("POST", "/favicon.ico").Status, HttpStatus::MethodNotAllowed);
}
