// libcurl transfers on worker threads.
#include "net/CurlHttpTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace engine {

namespace {

// Shared by the constructor and perform, so curl_global_init runs once per process even when
// perform is called without any transport object.
std::once_flag s_curlInit;

struct Sink {
    std::vector<char>* body;
    std::size_t cap;
    bool tooLarge = false;
};

// Appends one chunk to the body. The cap itself is allowed: with a cap of 10 and 6 bytes held, 4
// more fit, while 5 are refused whole and set tooLarge, which lets perform tell this from other
// write errors.
size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t bytes = size * count;
    if (sink->body->size() + bytes > sink->cap) {
        sink->tooLarge = true;
        return 0; // makes curl stop with a write error
    }
    sink->body->insert(sink->body->end(), data, data + bytes);
    return bytes;
}

// A nonzero return makes curl abort the transfer. With a null stop flag the transfer cannot be
// aborted this way.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* stop = static_cast<const std::atomic<bool>*>(user);
    return stop && stop->load() ? 1 : 0;
}

// Frees the list on every return from perform; curl does not copy it, so it has to outlive the
// transfer.
struct HeaderList {
    curl_slist* list = nullptr;
    ~HeaderList() { curl_slist_free_all(list); }
};

} // namespace

CurlHttpTransport::CurlHttpTransport(int workers, std::size_t maxBodyBytes)
    : _workerCount(std::max(1, workers)), _maxBodyBytes(maxBodyBytes) {
    std::call_once(s_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlHttpTransport::~CurlHttpTransport() {
    shutdown();
}

// After shutdown the transfer is dropped and its completion is never called.
void CurlHttpTransport::start(HttpTransfer transfer, Completion done) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_stopping) return;
    _jobs.emplace_back(std::move(transfer), std::move(done));
    // A new worker only when every existing one is busy.
    if (static_cast<int>(_threads.size()) < _workerCount && static_cast<std::size_t>(_idle) < _jobs.size()) {
        // A woken worker counts as idle until it holds the lock, but its job is still queued too.
        // With one idle worker, a first job gives 1 < 1 and starts no thread; a second one queued
        // before it wakes gives 1 < 2 and does.
        _threads.emplace_back([this] { workerLoop(); });
    }
    _wake.notify_one();
}

// Must not be called from a completion running on a worker, which would then join itself. A second
// call finds no threads and does nothing.
void CurlHttpTransport::shutdown() {
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
        _jobs.clear();
        // The threads are joined outside the lock, because waiting workers need the mutex to wake
        // and leave.
        threads.swap(_threads);
    }
    _wake.notify_all();
    for (auto& t : threads)
        t.join();
}

void CurlHttpTransport::workerLoop() {
    for (;;) {
        std::pair<HttpTransfer, Completion> job;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            ++_idle;
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            --_idle;
            // Stopping wins over queued jobs.
            if (_stopping) return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        // Runs without the lock, so other workers can take jobs and start can queue more.
        HttpTransferResult result = perform(job.first, _maxBodyBytes, &_stopping);
        if (_stopping) return; // shut down mid-transfer: nobody waits for the answer
        if (job.second) job.second(std::move(result));
    }
}

HttpTransferResult CurlHttpTransport::perform(const HttpTransfer& transfer, std::size_t maxBodyBytes,
                                              const std::atomic<bool>* stop) {
    std::call_once(s_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    HttpTransferResult result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "cannot create transfer";
        return result;
    }
    // Starts empty, so a failure for which curl writes no text falls back to curl_easy_strerror
    // below.
    char errors[CURL_ERROR_SIZE] = {0};
    Sink sink{&result.body, maxBodyBytes};
    HeaderList headers;
    for (const auto& h : transfer.headers) {
        // A header line must stay one line.
        if (h.find_first_of("\r\n") != std::string::npos) continue;
        headers.list = curl_slist_append(headers.list, h.c_str());
    }
    static const char kEmpty[] = "";
    // curl needs a non-null pointer here: with null POSTFIELDS, a POST would fetch its body
    // through the read callback.
    const char* body = transfer.body.empty() ? kEmpty : transfer.body.data();

    curl_easy_setopt(curl, CURLOPT_URL, transfer.url.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    // Keeps curl from using signals for timeouts, which is unsafe with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(std::max(1, transfer.connectTimeoutSeconds)));
    // Together with the next option this fails a transfer that stays below 1 byte per second for
    // the read timeout, so a long download that keeps moving is not cut off.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(std::max(1, transfer.readTimeoutSeconds)));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errors);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(stop));
    if (headers.list) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);

    if (transfer.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
    } else if (transfer.method == "PUT" || transfer.method == "DELETE") {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, transfer.method.c_str());
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    if (transfer.method != "GET" && (transfer.method != "DELETE" || !transfer.body.empty())) {
        // POSTFIELDS carries the body for PUT and DELETE too, with CUSTOMREQUEST keeping their
        // verb. curl does not copy the bytes, and the explicit size lets them contain zeros.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(transfer.body.size()));
    }

    CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    result.status = status;
    if (code == CURLE_OK) {
        // Completed means an HTTP answer arrived, whatever its status: a 404 ends here too, and
        // HttpClient::deliver turns it into a failure.
        result.completed = true;
    } else if (sink.tooLarge) {
        result.error = "response body larger than " + std::to_string(maxBodyBytes) + " bytes";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        result.error = std::string("timed out: ") + (errors[0] ? errors : curl_easy_strerror(code));
    } else {
        result.error = errors[0] ? errors : curl_easy_strerror(code);
    }
    curl_easy_cleanup(curl);
    return result;
}

} // namespace engine
