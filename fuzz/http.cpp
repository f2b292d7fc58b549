// HTTP replies through the fake transport, to the game's two readers of replies: the queued
// test-server client (whose callers parse the text as JSON) and the network-time request.
#include "FuzzHttp.h"
#include "foundation/CommonUtiles.h"
#include "foundation/JsonHelpers.h"
#include "platform/HttpManager.h"

namespace {

void sendBoth(int* answered) {
    Json::Value parameters(Json::objectValue);
    parameters["id"] = 7;
    parameters["name"] = "fuzz";
    HttpManager::getInstance()->send("fuzz", parameters, "fuzz", engine::HttpRequest::Type::GET, nullptr,
                                     [answered](HttpInfoUnit* unit) {
                                         Json::Value reply;
                                         if (jsonParse(unit->getResponseText(), reply))
                                             jsonInt(jsonMember(reply, "code"));
                                         ++*answered;
                                     });
    CommonUtiles::getNetTimestamp([answered](const Json::Value& result) {
        jsonInt(jsonMember(result, "timestamp"));
        ++*answered;
    },
                                  nullptr);
}

// The URLs the two requests go to, learnt from one exchange with an unscripted transport.
const std::vector<std::string>& requestUrls() {
    static const std::vector<std::string> urls = [] {
        engine::FakeHttpTransport* fake = fuzzsupport::scriptAnswers({}, engine::FakeHttpAnswer());
        int answered = 0;
        sendBoth(&answered);
        fuzzsupport::drainEngineThread();
        std::vector<std::string> found;
        for (const engine::HttpTransfer& transfer : fake->requests())
            found.push_back(transfer.url);
        if (found.size() != 2) std::abort();
        return found;
    }();
    return urls;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzsupport::setUp();
    engine::AutoreleasePool pool;
    if (size == 0) return 0;
    const std::vector<std::string>& urls = requestUrls();
    fuzzsupport::scriptAnswers(urls, fuzzsupport::answerFor(data[0], fuzzsupport::asText(data + 1, size - 1)));
    int answered = 0;
    sendBoth(&answered);
    fuzzsupport::drainEngineThread();
    if (answered != 2) {
        std::fprintf(stderr, "a request got no answer\n");
        std::abort();
    }
    return 0;
}
