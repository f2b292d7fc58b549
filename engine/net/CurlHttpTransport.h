// libcurl transport: transfers run on a small pool of worker threads (several in flight at
// once), started on first use. Only http and https are allowed, also for redirects; https
// peers and host names are verified against the system's certificate store. A transfer fails
// when connecting takes longer than its connect timeout, when no data arrives for its read
// timeout, or when the body grows past the size cap.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "net/HttpTransport.h"

namespace engine {

class CurlHttpTransport : public HttpTransport {
  public:
    static constexpr int kDefaultWorkers = 4;
    static constexpr std::size_t kDefaultMaxBodyBytes = 32u * 1024u * 1024u;

    explicit CurlHttpTransport(int workers = kDefaultWorkers,
                               std::size_t maxBodyBytes = kDefaultMaxBodyBytes);
    ~CurlHttpTransport() override;

    const char* name() const override { return "curl"; }
    void start(HttpTransfer transfer, Completion done) override;
    // Aborts running transfers (their completions are not called) and joins the workers.
    void shutdown() override;

    // Runs one transfer on the calling thread; `stop` aborts it when set.
    static HttpTransferResult perform(const HttpTransfer& transfer, std::size_t maxBodyBytes,
                                      const std::atomic<bool>* stop);

  private:
    void workerLoop();

    const int _workerCount;
    const std::size_t _maxBodyBytes;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::pair<HttpTransfer, Completion>> _jobs;
    std::vector<std::thread> _threads;
    int _idle = 0; // workers waiting for a job
    std::atomic<bool> _stopping{false};
};

} // namespace engine
