// https peers must prove themselves: a TLS server on 127.0.0.1 presenting a certificate from a
// CA the system does not trust (mbed TLS's test certificate) is refused with a certificate
// error, and the request fails. The server is a small mbed TLS loop run by the test.
#include <gtest/gtest.h>

#ifdef QX_HAVE_MBEDTLS_SERVER

#include <mbedtls/certs.h>
#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/net_sockets.h>
#include <mbedtls/ssl.h>
#include <mbedtls/x509_crt.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <string>
#include <thread>

#include "net/HttpClient.h"
#include "sched/EngineThread.h"

using namespace engine;

namespace {

// Accepts one connection and runs a TLS handshake with the test certificate; answers 200 when
// a client ever completes the handshake.
class TlsServer {
  public:
    // All five contexts are initialised before any step can fail, so the destructor may free them
    // whatever _ok says. The thread starts only when every step has succeeded; otherwise nobody
    // answers on the port, which is why the test asserts ok() first.
    TlsServer() {
        mbedtls_x509_crt_init(&_cert);
        mbedtls_pk_init(&_key);
        mbedtls_entropy_init(&_entropy);
        mbedtls_ctr_drbg_init(&_drbg);
        mbedtls_ssl_config_init(&_conf);
        // The && chain stops at the first failing step. The order of the two certificate parses
        // matters: the second call appends to the same list, so the server certificate stays at
        // the head and the CA certificates follow it.
        _ok = mbedtls_ctr_drbg_seed(&_drbg, mbedtls_entropy_func, &_entropy, nullptr, 0) == 0 &&
              mbedtls_x509_crt_parse(&_cert, reinterpret_cast<const unsigned char*>(mbedtls_test_srv_crt),
                                     mbedtls_test_srv_crt_len) == 0 &&
              mbedtls_x509_crt_parse(&_cert, reinterpret_cast<const unsigned char*>(mbedtls_test_cas_pem),
                                     mbedtls_test_cas_pem_len) == 0 &&
              mbedtls_pk_parse_key(&_key, reinterpret_cast<const unsigned char*>(mbedtls_test_srv_key),
                                   mbedtls_test_srv_key_len, nullptr, 0) == 0 &&
              mbedtls_ssl_config_defaults(&_conf, MBEDTLS_SSL_IS_SERVER, MBEDTLS_SSL_TRANSPORT_STREAM,
                                          MBEDTLS_SSL_PRESET_DEFAULT) == 0;
        if (_ok) {
            mbedtls_ssl_conf_rng(&_conf, mbedtls_ctr_drbg_random, &_drbg);
            // _cert.next skips the server's own certificate and starts at the CA certificates
            // parsed second.
            mbedtls_ssl_conf_ca_chain(&_conf, _cert.next, nullptr);
            _ok = mbedtls_ssl_conf_own_cert(&_conf, &_cert, &_key) == 0;
        }
        _listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        // addr has port 0 here, so the system picks a free one. getsockname() then overwrites addr
        // with the real port, which is why _port is read only after this line.
        _ok = _ok && bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
              listen(_listen, 4) == 0 && getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len) == 0;
        _port = ntohs(addr.sin_port);
        if (_ok) _thread = std::thread([this] { serveOne(); });
    }
    // The thread uses _listen and _conf, so it has to be joined before either is released. Setting
    // _stop first keeps that join short, as both loops in serveOne() check it.
    ~TlsServer() {
        _stop = true;
        if (_thread.joinable()) _thread.join();
        close(_listen);
        mbedtls_ssl_config_free(&_conf);
        mbedtls_ctr_drbg_free(&_drbg);
        mbedtls_entropy_free(&_entropy);
        mbedtls_pk_free(&_key);
        mbedtls_x509_crt_free(&_cert);
    }
    bool ok() const { return _ok; }
    int port() const { return _port; }
    bool sawHello() const { return _sawHello; }
    bool handshakeDone() const { return _handshakeDone; }

  private:
    void serveOne() {
        int fd = -1;
        // Waiting in 20 ms slices, for about 10 s in all, lets the thread notice _stop soon; a
        // plain accept() would block the destructor's join when no client comes.
        for (int waited = 0; waited < 10000 && !_stop && fd < 0; waited += 20) {
            pollfd p{_listen, POLLIN, 0};
            if (poll(&p, 1, 20) > 0) fd = accept(_listen, nullptr, nullptr);
        }
        if (fd < 0) return;
        mbedtls_net_context client;
        client.fd = fd;
        // On a non-blocking socket the handshake returns WANT_READ or WANT_WRITE instead of
        // hanging, so the loop below can keep checking _stop and its deadline.
        mbedtls_net_set_nonblock(&client);
        mbedtls_ssl_context ssl;
        mbedtls_ssl_init(&ssl);
        mbedtls_ssl_setup(&ssl, &_conf);
        mbedtls_ssl_set_bio(&ssl, &client, mbedtls_net_send, mbedtls_net_recv, nullptr);
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int rc;
        // The handshake call comes first in the condition, so rc is 0 after the loop only if the
        // handshake really finished. A stop or a timeout leaves the last non-zero code in rc, and
        // no reply is sent.
        while ((rc = mbedtls_ssl_handshake(&ssl)) != 0 && !_stop && std::chrono::steady_clock::now() < end) {
            // This check stands before the break on purpose: a client that refuses the certificate
            // makes the handshake fail, yet its hello has already moved the state on and must
            // still be recorded.
            if (ssl.state > MBEDTLS_SSL_CLIENT_HELLO) _sawHello = true;
            if (rc != MBEDTLS_ERR_SSL_WANT_READ && rc != MBEDTLS_ERR_SSL_WANT_WRITE) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (rc == 0) {
            // Needed here as well, because the loop body doesn't run if the first handshake call
            // already returns 0.
            _sawHello = true;
            _handshakeDone = true;
            const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 6\r\nConnection: close\r\n\r\ntrusts";
            // The - 1 leaves out the string's closing NUL, so the body is the 6 bytes that
            // Content-Length announces.
            mbedtls_ssl_write(&ssl, reinterpret_cast<const unsigned char*>(reply), sizeof reply - 1);
        }
        mbedtls_ssl_free(&ssl);
        close(fd);
    }

    mbedtls_x509_crt _cert;
    mbedtls_pk_context _key;
    mbedtls_entropy_context _entropy;
    mbedtls_ctr_drbg_context _drbg;
    mbedtls_ssl_config _conf;
    int _listen = -1;
    int _port = 0;
    bool _ok = false;
    // Written on one thread and read on the other while both run, hence atomic. _ok and _port need
    // no such care, as they are final before the thread starts.
    std::atomic<bool> _stop{false}, _sawHello{false}, _handshakeDone{false};
    std::thread _thread;
};

TEST(HttpsVerifyTest, UntrustedCertificateIsRefused) {
    TlsServer server;
    ASSERT_TRUE(server.ok());
    // The queue and the client are process-wide, so both are reset to keep earlier tests from
    // leaking into this one.
    EngineThreadQueue::resetForTests();
    HttpClient::destroyInstance();
    HttpClient::getInstance()->setTimeoutForConnect(5);
    HttpClient::getInstance()->setTimeoutForRead(5);

    int calls = 0;
    bool succeeded = true;
    std::string error;
    auto* r = new HttpRequest();
    r->setUrl("https://127.0.0.1:" + std::to_string(server.port()) + "/");
    r->setRequestType(HttpRequest::Type::GET);
    r->setResponseCallback([&](HttpClient*, HttpResponse* resp) {
        ++calls;
        succeeded = resp->isSucceed();
        error = resp->getErrorBuffer();
    });
    HttpClient::getInstance()->send(r);
    r->release();
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // The test thread turns the engine queue itself while it waits for the callback. The 15 s
    // limit exceeds the connect and read timeouts together (5 + 5 s), leaving room for a timeout
    // to be reported as a failed response too.
    while (calls == 0 && std::chrono::steady_clock::now() < end) {
        EngineThreadQueue::getInstance()->runOneTurn();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(calls, 1);
    EXPECT_FALSE(succeeded);
    EXPECT_TRUE(server.sawHello()); // TLS was spoken: the refusal came from verification
    EXPECT_FALSE(server.handshakeDone());
    // Lower-casing a copy makes the search independent of the message's capitals, while a failure
    // still prints the original text. The lambda takes unsigned char because tolower() is
    // undefined for negative values.
    std::string lower = error;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    EXPECT_NE(lower.find("certificate"), std::string::npos) << error;
    HttpClient::destroyInstance();
}

} // namespace

#endif // QX_HAVE_MBEDTLS_SERVER
