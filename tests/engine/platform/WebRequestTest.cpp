// Downloads through the worker thread: success, every way of failing, pictures, file:// defaults,
// delivery on the main thread, and shutdown with requests in flight.
#include "engine/platform/WebRequest.h"
#include "engine/core/Log.h"
#include "engine/platform/Picture.h"
#include "game/ads/LoopbackHttpServer.h"
#include "support/TestWorld.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

using engine::WebRequest;
using testing_support::LoopbackHttpServer;
using testing_support::TestWorld;

// Waits for a real worker thread: frames are stepped and the loop is bounded in time.
bool stepUntil(TestWorld& tw, const std::function<bool()>& done,
               std::chrono::seconds limit = std::chrono::seconds(10)) {
    // A steady clock keeps the limit right even if the system time is changed while the test runs.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        // The step comes before the check because results are delivered while the world steps;
        // checking alone would never see them arrive.
        tw.step();
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Running out of time returns false, so a stuck request becomes a test failure and not a hang.
    return false;
}

// PNG bytes of a w x h picture whose pixel (x, y) is colour(x, y), written by SDL_image.
std::string pngBytes(const std::filesystem::path& folder, int w, int h, uint32_t (*colour)(int, int)) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);
            // Rows are located by pitch, since a surface may pad them beyond w * 4 bytes.
            auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            // Colours are written as 0xRRGGBBAA and the surface stores R, G, B, A in that byte
            // order on any machine. 0x0000FF80 becomes 0, 0, 255, 128: blue at half opacity.
            p[0] = static_cast<uint8_t>(c >> 24);
            p[1] = static_cast<uint8_t>(c >> 16);
            p[2] = static_cast<uint8_t>(c >> 8);
            p[3] = static_cast<uint8_t>(c);
        }
    }
    const auto file = folder / "picture.png";
    IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A PNG that is only its signature and header chunk, declaring w x h: a decoder would reject it
// (there is no pixel data), so a refusal that names the size proves the header was read first.
std::string pngHeaderOnly(uint32_t w, uint32_t h) {
    // The checksum of a PNG chunk covers its type and its data but not its length, so those two
    // are gathered first and the length is put in front later.
    std::string chunk = "IHDR";
    for (uint32_t v : {w, h}) {
        // PNG numbers are stored with the high byte first: 4097 is written as 00 00 10 01.
        for (int shift = 24; shift >= 0; shift -= 8) {
            chunk += static_cast<char>((v >> shift) & 0xFF);
        }
    }
    chunk += std::string("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA, no interlace
    // The checksum is a CRC-32 computed bit by bit. The expression 0u - (crc & 1u) is all ones
    // when the low bit is set and zero otherwise, so the polynomial is applied without a branch.
    // It has to be correct, or the header could be refused for its checksum before its size
    // matters.
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : chunk) {
        crc ^= static_cast<uint8_t>(c);
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    crc ^= 0xFFFFFFFFu;
    // Eight signature bytes, then the chunk's length of 13: four for the width, four for the
    // height and the five that follow. The explicit count of 12 keeps the zero bytes.
    std::string png("\x89PNG\r\n\x1a\n\x00\x00\x00\x0d", 12);
    png += chunk;
    for (int shift = 24; shift >= 0; shift -= 8) {
        png += static_cast<char>((crc >> shift) & 0xFF);
    }
    return png;
}

// A JPEG with an application segment, then a baseline frame header declaring w x h, then its end.
std::string jpegHeaderOnly(uint16_t w, uint16_t h) {
    // The application segment puts the frame header further into the file, so the size can only be
    // found by stepping over a segment.
    std::string jpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20);
    jpeg += std::string("\xFF\xC0\x00\x11\x08", 5);
    // A JPEG frame header holds the height before the width, each with its high byte first: a
    // height of 5000 is written as 13 88.
    jpeg += static_cast<char>(h >> 8);
    jpeg += static_cast<char>(h & 0xFF);
    jpeg += static_cast<char>(w >> 8);
    jpeg += static_cast<char>(w & 0xFF);
    // Three colour components of three bytes each follow their count, which fills the 17 bytes
    // announced above, and then the end marker.
    jpeg += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01\xFF\xD9", 12);
    return jpeg;
}

// The service is added in the constructor, before a test body runs, because a request made in a
// world without it fails at once. Members are destroyed in reverse order, so the server goes
// before the world.
class WebRequestTest : public ::testing::Test {
protected:
    WebRequestTest() { tw->addSystem(std::make_unique<WebRequest::System>()); }
    // A timeout is recorded as a failure but does not stop the test; the request is returned
    // either way so that calls can be chained.
    std::shared_ptr<WebRequest> finished(std::shared_ptr<WebRequest> r) {
        EXPECT_TRUE(stepUntil(tw, [&] { return r->isDone(); })) << r->url();
        return r;
    }
    TestWorld tw;
    LoopbackHttpServer server;
};

TEST_F(WebRequestTest, TextArrivesOnTheMainThreadOnce) {
    server.route("/link", {200, "https://tarmac.example/app", "text/plain"});
    auto request = WebRequest::getText(server.url("/link"));
    int calls = 0;
    std::thread::id caller;
    request->onDone([&](WebRequest& r) {
        ++calls;
        caller = std::this_thread::get_id();
        EXPECT_TRUE(r.isDone());
    });
    EXPECT_FALSE(request->isDone()); // never inside the call
    finished(request);
    // Extra frames after the request is done, to show that the callback does not run a second
    // time.
    tw.step(3);
    EXPECT_TRUE(request->succeeded());
    EXPECT_EQ(request->text(), "https://tarmac.example/app");
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(caller, std::this_thread::get_id());
}

// The failures differ in kind, but each must end the same way: done, not succeeded, a non-empty
// error, neither text nor picture, and a log line.
TEST_F(WebRequestTest, EveryFailureEndsDoneWithNothingAndALogLine) {
    server.route("/big", {200, std::string(100 * 1024, 'x'), "text/plain"});
    server.route("/slow", {200, "late", "text/plain", true});
    // The declared type says PNG while the body does not, so the bytes have to decide.
    server.route("/not-a-picture", {200, "hello", "image/png"});
    server.route("/to-file", {302, "", "text/plain", false, "file:///etc/hostname"});
    server.route("/server-error", {500, "oops", "text/plain"});
    struct Case {
        const char* name;
        std::string url;
        WebRequest::Kind kind;
        int timeoutMs;
        // An empty reason is found in any string, so those cases only require that some error is
        // given.
        const char* reason; // part of error()
    };
    const Case cases[] = {
        {"404", server.url("/missing"), WebRequest::Kind::Text, 5000, "404"},
        {"500", server.url("/server-error"), WebRequest::Kind::Text, 5000, "500"},
        {"over the size limit", server.url("/big"), WebRequest::Kind::Text, 5000, "larger than"},
        {"timeout", server.url("/slow"), WebRequest::Kind::Text, 300, "timed out"},
        {"not a picture", server.url("/not-a-picture"), WebRequest::Kind::Picture, 5000, "not a picture"},
        {"redirect to a local file", server.url("/to-file"), WebRequest::Kind::Text, 5000, ""},
        {"scheme not served", "ftp://127.0.0.1/x", WebRequest::Kind::Text, 5000, ""},
        {"empty address", "", WebRequest::Kind::Picture, 5000, ""},
        {"missing bundled file", "file:///nonexistent/tarmac/link.txt", WebRequest::Kind::Text, 5000, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::clearLogLines();
        WebRequest::Limits limits =
            c.kind == WebRequest::Kind::Text ? WebRequest::textLimits() : WebRequest::pictureLimits();
        // Only the timeout is replaced; the size limits stay those of the request's kind, which is
        // what the "/big" case relies on.
        limits.timeoutMs = c.timeoutMs;
        auto r = c.kind == WebRequest::Kind::Text ? WebRequest::getText(c.url, limits)
                                                  : WebRequest::getPicture(c.url, limits);
        finished(r);
        EXPECT_FALSE(r->succeeded());
        EXPECT_FALSE(r->error().empty());
        EXPECT_NE(r->error().find(c.reason), std::string::npos) << r->error();
        EXPECT_TRUE(r->text().empty());
        EXPECT_EQ(r->picture(), nullptr);
        EXPECT_TRUE(engine::logContains("failed"));
    }
    // The held answer is let go only now, long after its request gave up at 300 ms.
    server.release("/slow");
}

TEST_F(WebRequestTest, PicturesAreDecodedToRgbaRowsTopFirst) {
    // The top row is red, green, green and the bottom row is half-transparent blue, so a flipped
    // picture or swapped channels would show. The lambda captures nothing, which lets it pass as a
    // plain function pointer.
    const std::string png = pngBytes(tw.dataDir(), 3, 2, [](int x, int y) -> uint32_t {
        return y == 0 ? (x == 0 ? 0xFF0000FFu : 0x00FF00FFu) : 0x0000FF80u;
    });
    server.route("/art.png", {200, png, "image/png"});
    auto r = finished(WebRequest::getPicture(server.url("/art.png")));
    ASSERT_TRUE(r->succeeded()) << r->error();
    const auto& pic = r->picture();
    ASSERT_NE(pic, nullptr);
    EXPECT_TRUE(pic->valid());
    EXPECT_EQ(pic->width, 3);
    EXPECT_EQ(pic->height, 2);
    const auto px = [&](int x, int y) {
        // Rows are packed without padding, four bytes a pixel: (2, 1) in a picture 3 wide starts
        // at byte (1 * 3 + 2) * 4 = 20.
        const auto* p = &pic->rgba[static_cast<size_t>((y * pic->width + x) * 4)];
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(px(0, 0), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(px(1, 0), (std::array<int, 4>{0, 255, 0, 255}));
    EXPECT_EQ(px(2, 1), (std::array<int, 4>{0, 0, 255, 128}));

    WebRequest::Limits small = WebRequest::pictureLimits();
    // The same bytes that were just accepted now fail, because the width of 3 exceeds 2 while the
    // height of 2 is still allowed.
    small.maxPictureSide = 2;
    auto tooWide = finished(WebRequest::getPicture(server.url("/art.png"), small));
    EXPECT_FALSE(tooWide->succeeded());
    EXPECT_NE(tooWide->error().find("larger than 2"), std::string::npos) << tooWide->error();

    // A JPEG's size comes from its frame header, past the segments before it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 32, SDL_PIXELFORMAT_RGBA32);
    // Only the size is checked afterwards, since JPEG does not keep pixels exactly. The sides
    // differ, 5 and 3, so mixing them up would be noticed.
    SDL_FillRect(s, nullptr, 0xFFFFFFFFu);
    const auto jpegFile = tw.dataDir() / "art.jpg";
    ASSERT_EQ(IMG_SaveJPG(s, jpegFile.c_str(), 90), 0) << SDL_GetError();
    SDL_FreeSurface(s);
    std::ifstream in(jpegFile, std::ios::binary);
    server.route("/art.jpg",
                 {200, {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, "image/jpeg"});
    auto jpeg = finished(WebRequest::getPicture(server.url("/art.jpg")));
    ASSERT_TRUE(jpeg->succeeded()) << jpeg->error();
    EXPECT_EQ(jpeg->picture()->width, 5);
    EXPECT_EQ(jpeg->picture()->height, 3);
}

TEST_F(WebRequestTest, OversizedPicturesAreRefusedFromTheirHeaderBeforeDecoding) {
    struct Case {
        const char* name;
        std::string body;
        const char* reason; // part of error()
    };
    // One side over 4096 is enough to be refused, and 4096 itself is allowed. The side of 2^32 - 1
    // must be reported as 4294967295, which a signed 32-bit number would turn into -1. Cutting the
    // PNG at 20 bytes leaves the signature, the length, the type and the width but no height, so
    // no size can be named.
    const Case cases[] = {
        {"PNG declaring 16000 x 16000", pngHeaderOnly(16000, 16000),
         "picture of 16000 x 16000 is larger than 4096 a side"},
        {"PNG too wide only", pngHeaderOnly(4097, 10), "picture of 4097 x 10 is larger than 4096"},
        {"PNG declaring 2^32 - 1 a side", pngHeaderOnly(0xFFFFFFFFu, 1),
         "picture of 4294967295 x 1 is larger"},
        {"JPEG declaring 16000 x 16000", jpegHeaderOnly(16000, 16000),
         "picture of 16000 x 16000 is larger than 4096 a side"},
        {"JPEG too tall only", jpegHeaderOnly(10, 5000), "picture of 10 x 5000 is larger than 4096"},
        // Within the limit the header passes and the decoder refuses the missing pixels.
        {"PNG at the limit, no pixels", pngHeaderOnly(4096, 4096), "not a picture"},
        {"JPEG with no frame header", std::string("\xFF\xD8\xFF\xD9", 4), "not a picture"},
        {"PNG cut inside its header", pngHeaderOnly(16000, 16000).substr(0, 20), "not a picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::clearLogLines();
        // The JPEG bodies are also sent as image/png, so their size must be found from the bytes
        // and not from the declared type.
        server.route("/art", {200, c.body, "image/png"});
        auto r = finished(WebRequest::getPicture(server.url("/art")));
        EXPECT_FALSE(r->succeeded());
        EXPECT_NE(r->error().find(c.reason), std::string::npos) << r->error();
        EXPECT_EQ(r->picture(), nullptr);
        EXPECT_TRUE(engine::logContains("failed"));
    }
}

TEST_F(WebRequestTest, BundledFilesLoadThroughFileAddresses) {
    const std::filesystem::path folder = std::filesystem::path(TARMAC_SOURCE_DIR) / "assets" / "crosspromo";
    auto text = finished(WebRequest::getText("file://" + (folder / "nitro-dash.txt").string()));
    ASSERT_TRUE(text->succeeded()) << text->error();
    EXPECT_EQ(text->text(), "market://details?id=com.tarmac.nitrodash");
    auto picture = finished(WebRequest::getPicture("file://" + (folder / "nitro-dash.png").string()));
    ASSERT_TRUE(picture->succeeded()) << picture->error();
    // Any positive width will do, so the artwork can change size without breaking the test.
    EXPECT_GT(picture->picture()->width, 0);
}

TEST(WebRequestWithoutService, FailsAtOnce) {
    TestWorld tw; // no WebRequest::System in this world
    auto r = WebRequest::getText("http://127.0.0.1:1/");
    // No frame has been stepped: without the service there is nothing to wait for, so the request
    // is finished when getText returns.
    EXPECT_TRUE(r->isDone());
    EXPECT_FALSE(r->succeeded());
    bool called = false;
    // A callback registered on a request that has already ended runs immediately, so a caller need
    // not handle this case separately.
    r->onDone([&](WebRequest&) { called = true; });
    EXPECT_TRUE(called);
}

TEST(WebRequestShutdown, RequestsInFlightEndCancelledWithoutCallbacks) {
    LoopbackHttpServer server;
    server.route("/held", {200, "never", "text/plain", true});
    // The request and the flag live outside the inner block because they are examined after the
    // world is gone.
    std::shared_ptr<WebRequest> r;
    bool called = false;
    {
        TestWorld tw;
        tw->addSystem(std::make_unique<WebRequest::System>());
        r = WebRequest::getText(server.url("/held"));
        r->onDone([&](WebRequest&) { called = true; });
        // Waiting until the server has seen the request makes sure that it is really under way
        // when the world is destroyed, not still queued.
        ASSERT_TRUE(server.waitForRequests(1));
        tw.step();
    }
    // The world ended while the server was still holding its answer, so shutdown cannot depend on
    // the answer arriving. The request is marked done with an error, but its callback is dropped.
    EXPECT_TRUE(r->isDone());
    EXPECT_EQ(r->error(), "cancelled");
    EXPECT_FALSE(called);
    server.release("/held");
}

} // namespace
