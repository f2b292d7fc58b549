// An image body fetched over HTTP from a real server on 127.0.0.1 is decoded from memory: a whole
// PNG decodes to its pixels, the same body cut short is rejected without a crash.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "../net/LocalHttpServer.h"
#include "net/CurlHttpTransport.h"
#include "net/HttpClient.h"
#include "render/Image.h"
#include "sched/EngineThread.h"

using namespace engine;

namespace {

// Fetches `url` and returns the body delivered on the engine thread ("" when nothing came).
std::string fetch(const std::string& url, bool* succeeded) {
    bool done = false;
    std::string body;
    auto* request = new HttpRequest();
    request->setUrl(url);
    request->setRequestType(HttpRequest::Type::GET);
    request->setResponseCallback([&](HttpClient*, HttpResponse* response) {
        done = true;
        *succeeded = response->isSucceed();
        body = response->getResponseDataString();
    });
    HttpClient::getInstance()->send(request);
    request->release();
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done && std::chrono::steady_clock::now() < end) {
        EngineThreadQueue::getInstance()->runOneTurn();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return body;
}

}  // namespace

TEST(DownloadedImageTest, WholePngDecodesAndTruncatedPngIsRejected) {
    LocalHttpServer server;
    ASSERT_TRUE(server.ok());

    // A 3x2 picture with distinct pixels, encoded by the engine's own PNG writer.
    std::vector<unsigned char> rgba(3 * 2 * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<unsigned char>(i * 11 + 7);
    Image source;
    ASSERT_TRUE(source.initWithRawData(rgba.data(), 3, 2));
    std::vector<unsigned char> png = source.encodePNG();
    ASSERT_GT(png.size(), 40u);
    std::string whole(png.begin(), png.end());
    server.serve("/whole.png", whole);
    server.serve("/cut.png", whole.substr(0, whole.size() - 20));

    bool ok = false;
    std::string body = fetch(server.url("/whole.png"), &ok);
    ASSERT_TRUE(ok);
    Image decoded;
    ASSERT_TRUE(decoded.initWithImageData(reinterpret_cast<const unsigned char*>(body.data()), body.size()));
    EXPECT_EQ(decoded.getWidth(), 3);
    EXPECT_EQ(decoded.getHeight(), 2);
    ASSERT_EQ(decoded.getDataLen(), rgba.size());
    EXPECT_EQ(0, std::memcmp(decoded.getData(), rgba.data(), rgba.size()));

    ok = false;
    body = fetch(server.url("/cut.png"), &ok);
    ASSERT_TRUE(ok);  // the transfer itself succeeded; the body is what is damaged
    ASSERT_EQ(body.size(), whole.size() - 20);
    Image damaged;
    EXPECT_FALSE(damaged.initWithImageData(reinterpret_cast<const unsigned char*>(body.data()), body.size()));
    EXPECT_EQ(damaged.getWidth(), 0);

    HttpClient::destroyInstance();
    server.stop();
}
