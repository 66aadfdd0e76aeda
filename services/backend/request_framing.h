// Where one HTTP/1.1 request ends in a connection's bytes, so that the connection loop can read a
// request whole before it is served. It reads only the framing (request line, header lines,
// Content-Length, chunks) and mirrors what httplib accepts; httplib still parses the request.
#pragma once

#include <cstddef>
#include <string_view>

namespace backend {

// httplib's own limits for one line (CPPHTTPLIB_REQUEST_URI_MAX_LENGTH, CPPHTTPLIB_HEADER_MAX_LENGTH),
// checked here as the bytes arrive instead of after a line of any length has been buffered.
inline constexpr size_t kMaxRequestLineBytes = 8192;
inline constexpr size_t kMaxHeaderLineBytes = 8192;
// The request line and every header together; the game sends well under 1 KiB.
inline constexpr size_t kMaxHeaderBlockBytes = 64 * 1024;
// A chunk-size line: hex digits and perhaps an extension.
inline constexpr size_t kMaxChunkLineBytes = 1024;

// How far the bytes so far make a request.
enum class RequestEnd {
  Partial,    // more bytes are needed
  Complete,   // a whole request of `size` bytes
  Malformed,  // cannot be a request: answer now, then close
  TooLarge,   // a header block or body over its limit: answer now, then close
  TimedOut,   // (set by the connection loop) the deadline passed first
};

struct Framing {
  RequestEnd end = RequestEnd::Partial;
  size_t size = 0;  // bytes of the request, when Complete
  // The client waits for "100 Continue" before it sends the body: send it once now.
  bool sendContinue = false;
};

class RequestFramer {
 public:
  explicit RequestFramer(size_t maxBodyBytes) : maxBody_(maxBodyBytes) {}

  // `bytes` starts at the request's first byte and only grows between calls, until the request
  // has ended; then Reset before the next one.
  Framing Scan(std::string_view bytes);
  void Reset() { *this = RequestFramer(maxBody_); }

 private:
  enum class Phase { RequestLine, Headers, LengthBody, Chunks, Trailer };

  RequestEnd ScanRequestLine(std::string_view bytes);
  RequestEnd ScanHeaders(std::string_view bytes);
  RequestEnd ScanChunks(std::string_view bytes);
  void Header(std::string_view name, std::string_view value);
  RequestEnd StartBody();

  size_t maxBody_;
  Phase phase_ = Phase::RequestLine;
  size_t pos_ = 0;  // where the next unread line (or chunk) starts
  bool bodyMethod_ = false;
  bool chunked_ = false;
  bool hasLength_ = false;
  bool expectContinue_ = false;
  bool continueSent_ = false;
  unsigned long long length_ = 0;
  size_t bodyEnd_ = 0;
  size_t bodyBytes_ = 0;
  // Header names seen, so that only the first of a repeated one counts, as in httplib.
  bool sawLength_ = false;
  bool sawEncoding_ = false;
  bool sawExpect_ = false;
};

}  // namespace backend
