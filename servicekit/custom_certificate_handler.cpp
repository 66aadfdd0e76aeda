/*
 * Gives the request a newly made handler, shared with no other request.
 */
#include "servicekit/custom_certificate_handler.h"

#include <memory>

void CustomCertificateHandler::SetCertificateHandler(net::WebRequest& request) {
  request.SetCertificateHandler(std::make_shared<CustomCertificateHandler>());
}
