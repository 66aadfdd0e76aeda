// Server-certificate check of a request. The client always verifies the peer's chain against the
// system's trusted roots and the host name; a handler sees each certificate of the chain after
// that check and can only reject more, never accept what the check refused.
#pragma once

#include <vector>

namespace net {

struct CertificateData {
  std::vector<unsigned char> der;  // the certificate, DER encoded
  int depth = 0;                   // 0 is the server's own certificate
  bool chainVerified = false;      // the standard check accepts it
};

class CertificateHandler {
 public:
  virtual ~CertificateHandler() = default;
  // The answer for one certificate of the chain; the default keeps the standard check's answer.
  virtual bool ValidateCertificate(const CertificateData& certificateData) {
    return certificateData.chainVerified;
  }
};

}  // namespace net
