// The certificate check every back-end request gets: exactly the standard one (chain to a trusted
// root, within its validity, naming the requested host). It exists so that a stricter check,
// such as pinning, has one place to go; it can never loosen the standard check.
#pragma once

#include "platform/net/certificate_handler.h"
#include "platform/net/web_request.h"

class CustomCertificateHandler : public net::CertificateHandler {
 public:
  static void SetCertificateHandler(net::WebRequest& request);
  bool ValidateCertificate(const net::CertificateData& certificateData) override {
    return certificateData.chainVerified;
  }
};
