#include "services/backend/server.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "services/backend/actions.h"
#include "services/backend/collector.h"
#include "services/backend/connection_loop.h"
#include "services/backend/guarded_server.h"

namespace backend {

namespace {

constexpr const char* kContentType = "application/x-msgpack";

// httplib runs a request start to finish on one thread, so the start time can wait
// here for the logger.
thread_local std::optional<std::chrono::steady_clock::time_point> requestStart;

// Repeated slashes are forgiven: base addresses are joined to service paths by hand.
std::string RoutePattern(const Action& action) {
  return "/+Android/+" + std::string(action.service) + "/+" + std::string(action.name) + "/*";
}

// Request lines come from anyone; control and non-ASCII bytes are written escaped, so a log
// line cannot be forged or turned into terminal commands.
std::string Printable(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    }
  }
  return out;
}

// Every failure answers in the game's format with its own status's meaning.
const char* StatusText(int status) {
  switch (status) {
    case 404: return "unknown action";
    case 405: return "method not allowed";
    case 408: return "request timeout";
    case 411: return "length required";
    case 413: return "request too large";
    case 414: return "request line too long";
    case 416: return "bad range";
    case 503: return "service unavailable";
    default: return status >= 500 ? "server error" : "bad request";
  }
}

bool HasBodyLength(const httplib::Request& req) {
  return req.has_header("Content-Length") || req.get_header_value("Transfer-Encoding") == "chunked";
}

std::string Elapsed() {
  if (!requestStart) return "-";
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                        *requestStart)
                  .count();
  requestStart.reset();
  char text[32];
  std::snprintf(text, sizeof text, "%.1fms", ms);
  return text;
}

// Only a body the connection loop saw end as the request says is served: one that was cut short
// may still read as whole to httplib's more lenient chunk reader.
int BodyRefusal(const httplib::Request& req, const std::string& body, bool whole) {
  RequestEnd end = GuardedServer::CurrentRequestEnd();
  if (end == RequestEnd::TooLarge || body.size() > kMaxBodyBytes ||
      req.get_header_value<uint64_t>("Content-Length") > kMaxBodyBytes) {
    return 413;
  }
  if (end == RequestEnd::TimedOut) return 408;
  if (!whole || end != RequestEnd::Complete) return 400;
  return 0;
}

// What a connection over the limit gets before it is closed.
std::string RefusalReply() {
  std::string body = ErrorReply(StatusText(503));
  return "HTTP/1.1 503 Service Unavailable\r\nContent-Type: " + std::string(kContentType) +
         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace

BackendServer::BackendServer(ServerOptions options)
    : options_(std::move(options)),
      store_(OpenStore(options_.dbPath, options_.seedPath)),
      http_(std::make_unique<GuardedServer>(options_.limits)) {
  store_->SetLog([this](std::string_view line) { Log(line); });
  Route();
  loop_ = std::make_unique<ConnectionLoop>(
      options_.limits, kMaxBodyBytes, kWorkerThreads,
      [this](std::string_view request, RequestEnd end, bool last, const Endpoints& endpoints) {
        return http_->Serve(request, end, last, endpoints);
      },
      RefusalReply());
}

BackendServer::~BackendServer() { Stop(); }

void BackendServer::Log(std::string_view line) const {
  if (options_.log) {
    options_.log(line);
  } else {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  }
}

void BackendServer::Route() {
  http_->set_payload_max_length(kMaxBodyBytes);
  // Only for the Keep-Alive header's figures; the connection loop enforces them.
  http_->set_keep_alive_max_count(options_.limits.requestsPerConnection);
  http_->set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(options_.limits.idle).count());
  http_->set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
    requestStart = std::chrono::steady_clock::now();
    // Without a length the body's end is unknowable; say so at once instead of waiting it out.
    if (req.method == "POST" && !HasBodyLength(req)) {
      res.status = 411;
      res.set_content(ErrorReply(StatusText(411)), kContentType);
      GuardedServer::CloseAfterReply(res);
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  for (const Action& action : Actions()) {
    // A content reader of our own: httplib's built-in form parsing refuses forms over 8 KiB,
    // which a long game record can exceed.
    http_->Post(RoutePattern(action), [this, &action](const httplib::Request& req,
                                                      httplib::Response& res,
                                                      const httplib::ContentReader& reader) {
      std::string body;
      bool whole = reader([&body](const char* data, size_t size) {
        body.append(data, size);
        return body.size() <= kMaxBodyBytes;
      });
      if (int refusal = BodyRefusal(req, body, whole)) {
        res.status = refusal;
        res.set_content(ErrorReply(StatusText(refusal)), kContentType);
        GuardedServer::CloseAfterReply(res);
        return;
      }
      Handle(action, body, res);
    });
  }
  // Analytics hits: the reply is never read, only its status.
  http_->Get(kCollectPath, [this](const httplib::Request& req, httplib::Response& res) {
    size_t mark = req.target.find('?');
    std::string_view query = mark == std::string::npos ? std::string_view() : std::string_view(req.target).substr(mark + 1);
    try {
      res.status = CollectHit(*store_, query);
    } catch (const std::exception& e) {
      Log(std::string("error in ") + kCollectPath + ": " + e.what());
      res.status = 500;
    }
    res.set_content(res.status == 200 ? "ok" : StatusText(res.status), "text/plain");
  });
  // Failures outside the actions still answer in the game's format, so its log shows why. A
  // route that wrote its own answer keeps it.
  http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) res.set_content(ErrorReply(StatusText(res.status)), kContentType);
    // After a request that could not be read, nothing says where the next one starts.
    if (res.status == 400 || res.status == 414) GuardedServer::CloseAfterReply(res);
  });
  http_->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    Log(UtcNow() + " " + Printable(req.method) + " " + Printable(req.path) + " " + std::to_string(res.status) +
        " " + Elapsed());
  });
}

void BackendServer::Handle(const Action& action, const std::string& body,
                           httplib::Response& res) {
  try {
    Form form = Form::Parse(body);
    res.set_content(action.handle(*store_, form), kContentType);
  } catch (const FormError& e) {
    res.set_content(ErrorReply(e.what()), kContentType);
  } catch (const std::exception& e) {
    Log(std::string("error in ") + ActionPath(action) + ": " + e.what());
    res.status = 500;
    res.set_content(ErrorReply("server error"), kContentType);
  }
}

int BackendServer::Bind() {
  port_ = loop_->Listen(options_.host, options_.port);
  return port_;
}

void BackendServer::Run() { loop_->Run(); }

int BackendServer::Start() {
  int port = Bind();
  thread_ = std::thread([this] { Run(); });
  return port;
}

void BackendServer::Stop() {
  loop_->Stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace backend
