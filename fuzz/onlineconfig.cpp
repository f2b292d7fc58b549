// The online configuration reply: input = answer selector byte, the cached copy (up to the
// first NUL; none when empty), then the reply body. A reply that is taken is cached as it
// came; any other leaves the cached copy as it was.
#include <cstdio>

#include "FuzzHttp.h"
#include "platform/OnlineConfigManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzsupport::setUp();
    engine::AutoreleasePool pool;
    if (size == 0) return 0;
    const std::string rest = fuzzsupport::asText(data + 1, size - 1);
    const std::size_t nul = rest.find('\0');
    const std::string cached = rest.substr(0, nul);
    const std::string body = nul == std::string::npos ? std::string() : rest.substr(nul + 1);

    OnlineConfigManager::resetForTests();
    const std::string url = OnlineConfigManager::documentUrl();
    const std::string cachePath = OnlineConfigManager::cacheFilePath(url);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->removeFile(cachePath);
    if (!cached.empty() && !files->writeStringToFile(cached, cachePath)) std::abort();
    const engine::FakeHttpAnswer answer = fuzzsupport::answerFor(data[0], body);
    fuzzsupport::scriptAnswers({url}, answer);

    int calls = 0;
    bool ok = false;
    std::string text;
    OnlineConfigManager::getInstance()->loadData("", [&](bool good, const std::string reply) {
        ++calls;
        ok = good;
        text = reply;
    });
    fuzzsupport::drainEngineThread();
    const bool taken = ok && text == body && !answer.fail && answer.status == 200;
    const std::string after = files->isFileExist(cachePath) ? files->getStringFromFile(cachePath) : "";
    if (calls != 1 || (taken ? after != body : after != cached)) {
        std::fprintf(stderr, "the cached configuration does not match the reply taken\n");
        std::abort();
    }
    return 0;
}
