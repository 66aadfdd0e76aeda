// The certificate check against a real TLS server whose certificate is self-signed, so no
// trusted root vouches for it.
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/net/http_client.h"
#include "platform/net/web_request.h"
#include "servicekit/custom_certificate_handler.h"
#include "tests/servicekit/loopback.h"

namespace {

// Accepts TLS handshakes with a fresh self-signed certificate for "127.0.0.1" until stopped.
class SelfSignedServer {
 public:
  // Builds key, certificate and TLS context in memory, then starts serving. The thread comes last
  // because Serve uses the context and the listener.
  SelfSignedServer() {
    key_ = EVP_EC_gen("P-256");
    cert_ = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
    // The certificate is valid from a minute ago until an hour ahead, so its dates give the client
    // no reason to refuse it.
    X509_gmtime_adj(X509_getm_notBefore(cert_), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert_), 3600);
    X509_set_pubkey(cert_, key_);
    X509_NAME* name = X509_get_subject_name(cert_);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name, and the certificate is signed with its own key; that
    // is what makes it self-signed.
    X509_set_issuer_name(cert_, name);
    // The signature covers the fields set above, so signing has to come after them.
    X509_sign(cert_, key_, EVP_sha256());
    ctx_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(ctx_, cert_);
    SSL_CTX_use_PrivateKey(ctx_, key_);

    thread_ = std::thread([this] { Serve(); });
  }
  // The flag is raised before the accept is woken, and the thread is joined before the context it
  // uses is freed. The context holds its own references to certificate and key, so those are
  // released separately.
  ~SelfSignedServer() {
    stop_ = true;
    shutdown(listener_.fd(), SHUT_RDWR);  // wakes the accept
    thread_.join();
    SSL_CTX_free(ctx_);
    X509_free(cert_);
    EVP_PKEY_free(key_);
  }
  std::string url() const { return listener_.Address("https") + "/"; }
  int handshakes() const { return handshakes_; }

 private:
  void Serve() {
    while (!stop_) {
      int client = accept(listener_.fd(), nullptr, nullptr);
      if (client < 0) return;
      SSL* ssl = SSL_new(ctx_);
      SSL_set_fd(ssl, client);
      // This succeeds only when the client completes its side too; a client that rejects the
      // certificate breaks off and is not counted.
      if (SSL_accept(ssl) == 1) {
        ++handshakes_;
        const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        SSL_write(ssl, reply, sizeof reply - 1);
        SSL_shutdown(ssl);
      }
      SSL_free(ssl);
      close(client);
    }
  }

  EVP_PKEY* key_ = nullptr;
  X509* cert_ = nullptr;
  SSL_CTX* ctx_ = nullptr;
  rest_test::LoopbackListener listener_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> handshakes_{0};
};

// Says yes to any certificate, to show that a handler's approval cannot override a failed check.
struct AcceptAll : net::CertificateHandler {
  bool ValidateCertificate(const net::CertificateData&) override { return true; }
};

std::shared_ptr<net::WebRequest> Fetch(const std::string& url, std::shared_ptr<net::CertificateHandler> handler) {
  auto request = net::WebRequest::Get(url);
  request->SetCertificateHandler(std::move(handler));
  request->Send();
  rest_test::WaitForRequest(*request);
  return request;
}

TEST(TlsTest, UntrustedCertificateFailsWhateverTheHandlerSays) {
  SelfSignedServer server;
  // The three cases are no handler, the game's own handler and one that accepts everything; the
  // outcome must be the same.
  for (auto handler : {std::shared_ptr<net::CertificateHandler>(), std::shared_ptr<net::CertificateHandler>(std::make_shared<CustomCertificateHandler>()),
                       std::shared_ptr<net::CertificateHandler>(std::make_shared<AcceptAll>())}) {
    auto request = Fetch(server.url(), handler);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), net::WebRequest::Result::ConnectionError);
    // Zero means no HTTP reply was received, as the failure comes before any request is sent.
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
  }
  // No handshake was completed, so the refusal happened during the handshake and not after it.
  EXPECT_EQ(server.handshakes(), 0);
}

}  // namespace
