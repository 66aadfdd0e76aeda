/*
 * Finds the end of a request in a buffer that grows between calls, without rereading finished
 * lines. Scan takes the request line, the headers and then a counted or chunked body in turn; a
 * step that finishes moves phase_ on and still returns Partial, so one call goes as far as the
 * bytes allow. pos_ marks the first byte not yet consumed and becomes the request's size on
 * Complete. A result other than Partial is final until Reset.
 */
#include "services/backend/request_framing.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string>

namespace backend {

namespace {

// Compares without regard to case. The bytes go in as unsigned char because tolower is undefined
// for negative values.
bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Returns -1 for a character that is not a hex digit, which is how ScanChunks finds the end of a
// chunk size.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The request line as httplib takes it: three words, a method it knows, HTTP/1.0 or 1.1.
bool PlausibleRequestLine(std::string_view line, std::string_view& method) {
  if (!line.ends_with("\r\n")) return false;
  line.remove_suffix(2);
  std::array<std::string_view, 3> words;
  size_t count = 0;
  while (!line.empty()) {
    size_t space = line.find(' ');
    std::string_view word = line.substr(0, space);
    // Empty words are dropped, so a run of spaces separates like a single one; a fourth word is
    // refused.
    if (!word.empty()) {
      if (count == words.size()) return false;
      words[count++] = word;
    }
    line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
  }
  if (count != 3) return false;
  static constexpr std::string_view kMethods[] = {"GET",     "HEAD",    "POST",  "PUT",   "DELETE",
                                                  "CONNECT", "OPTIONS", "TRACE", "PATCH", "PRI"};
  if (std::find(std::begin(kMethods), std::end(kMethods), words[0]) == std::end(kMethods)) return false;
  method = words[0];
  return words[2] == "HTTP/1.1" || words[2] == "HTTP/1.0";
}

}  // namespace

Framing RequestFramer::Scan(std::string_view bytes) {
  RequestEnd end = RequestEnd::Partial;
  if (phase_ == Phase::RequestLine) end = ScanRequestLine(bytes);
  if (end == RequestEnd::Partial && phase_ == Phase::Headers) end = ScanHeaders(bytes);
  // Bytes past bodyEnd_ stay outside the reported size: they belong to whatever follows this
  // request.
  if (end == RequestEnd::Partial && phase_ == Phase::LengthBody && bytes.size() >= bodyEnd_) {
    end = RequestEnd::Complete;
    pos_ = bodyEnd_;
  }
  if (end == RequestEnd::Partial && (phase_ == Phase::Chunks || phase_ == Phase::Trailer)) end = ScanChunks(bytes);

  // Chunk lines and their line ends around a body of tiny chunks must not add up without bound.
  if (end == RequestEnd::Partial && bytes.size() > kMaxHeaderBlockBytes + 2 * maxBody_) end = RequestEnd::TooLarge;

  Framing framing;
  framing.end = end;
  if (end == RequestEnd::Complete) framing.size = pos_;
  bool awaitingBody = phase_ == Phase::LengthBody || phase_ == Phase::Chunks;
  // Sent at most once per request, and not when the body has already arrived whole or the request
  // was refused.
  if (end == RequestEnd::Partial && awaitingBody && expectContinue_ && !continueSent_) {
    framing.sendContinue = true;
    continueSent_ = true;
  }
  return framing;
}

RequestEnd RequestFramer::ScanRequestLine(std::string_view bytes) {
  size_t newline = bytes.find('\n');
  if (newline == std::string_view::npos) {
    return bytes.size() > kMaxRequestLineBytes ? RequestEnd::TooLarge : RequestEnd::Partial;
  }
  std::string_view line = bytes.substr(0, newline + 1);
  if (line.size() > kMaxRequestLineBytes) return RequestEnd::TooLarge;
  std::string_view method;
  if (!PlausibleRequestLine(line, method)) return RequestEnd::Malformed;
  // The methods whose body httplib reads; any other request ends with its headers.
  bodyMethod_ = method == "POST" || method == "PUT" || method == "PATCH" || method == "PRI" || method == "DELETE";
  pos_ = line.size();
  phase_ = Phase::Headers;
  return RequestEnd::Partial;
}

// pos_ advances past each finished line, so a later call resumes at the first incomplete one and
// no header is taken twice.
RequestEnd RequestFramer::ScanHeaders(std::string_view bytes) {
  for (;;) {
    size_t newline = bytes.find('\n', pos_);
    if (newline == std::string_view::npos) {
      if (bytes.size() - pos_ > kMaxHeaderLineBytes || bytes.size() > kMaxHeaderBlockBytes) return RequestEnd::TooLarge;
      return RequestEnd::Partial;
    }
    std::string_view line = bytes.substr(pos_, newline + 1 - pos_);
    pos_ = newline + 1;
    if (line.size() > kMaxHeaderLineBytes || pos_ > kMaxHeaderBlockBytes) return RequestEnd::TooLarge;
    if (line == "\r\n") return StartBody();
    // httplib skips a line that does not end in CR LF.
    if (!line.ends_with("\r\n")) continue;
    line.remove_suffix(2);
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);
    // An empty value does not count as seen, so a later header of the same name can still set it.
    if (!value.empty()) Header(line.substr(0, colon), value);
  }
}

void RequestFramer::Header(std::string_view name, std::string_view value) {
  if (SameText(name, "Content-Length") && !sawLength_) {
    sawLength_ = hasLength_ = true;
    // The view is not null-terminated, hence the copy. A number too big for the type becomes its
    // maximum, which StartBody then refuses as TooLarge.
    length_ = std::strtoull(std::string(value).c_str(), nullptr, 10);
  } else if (SameText(name, "Transfer-Encoding") && !sawEncoding_) {
    sawEncoding_ = true;
    chunked_ = SameText(value, "chunked");
  } else if (SameText(name, "Expect") && !sawExpect_) {
    sawExpect_ = true;
    expectContinue_ = SameText(value, "100-continue");
  }
}

// Called with pos_ just past the blank line. A chunked encoding takes precedence over a
// Content-Length.
RequestEnd RequestFramer::StartBody() {
  if (!bodyMethod_) return RequestEnd::Complete;
  if (chunked_) {
    phase_ = Phase::Chunks;
    return RequestEnd::Partial;
  }
  // Without a length there is no body to wait for; the server refuses such a POST at once.
  if (!hasLength_ || length_ == 0) return RequestEnd::Complete;
  // Checked before the addition so that bodyEnd_ cannot wrap. Headers ending at 200 with a length
  // of 50 give a bodyEnd_ of 250.
  if (length_ > maxBody_) return RequestEnd::TooLarge;
  bodyEnd_ = pos_ + static_cast<size_t>(length_);
  phase_ = Phase::LengthBody;
  return RequestEnd::Partial;
}

// Each chunk is a size line in hex (perhaps with an extension), the data and CR LF; a size of 0
// ends the body, and an empty line ends the request (httplib takes no trailer fields).
RequestEnd RequestFramer::ScanChunks(std::string_view bytes) {
  for (;;) {
    if (phase_ == Phase::Trailer) {
      std::string_view rest = bytes.substr(pos_, 2);
      // An empty or one-byte rest passes while it is still a prefix of CR LF, and the next test
      // then waits for more.
      if (!std::string_view("\r\n").starts_with(rest)) return RequestEnd::Malformed;
      if (rest.size() < 2) return RequestEnd::Partial;
      pos_ += 2;
      return RequestEnd::Complete;
    }
    size_t newline = bytes.find('\n', pos_);
    if (newline == std::string_view::npos) {
      return bytes.size() - pos_ > kMaxChunkLineBytes ? RequestEnd::Malformed : RequestEnd::Partial;
    }
    std::string_view line = bytes.substr(pos_, newline + 1 - pos_);
    if (line.size() > kMaxChunkLineBytes || !line.ends_with("\r\n")) return RequestEnd::Malformed;
    line.remove_suffix(2);
    size_t digits = 0;
    size_t size = 0;
    while (digits < line.size() && HexValue(line[digits]) >= 0) {
      size = size * 16 + static_cast<size_t>(HexValue(line[digits++]));
      // Tested after each digit, so a long run of digits is refused before size can overflow. "1a"
      // gives 1 * 16 + 10 = 26.
      if (size > maxBody_) return RequestEnd::TooLarge;
    }
    std::string_view after = line.substr(digits);
    while (!after.empty() && IsBlank(after.front())) after.remove_prefix(1);
    if (digits == 0 || (!after.empty() && after.front() != ';')) return RequestEnd::Malformed;
    if (size == 0) {
      pos_ = newline + 1;
      // Recorded in phase_ so that a call resuming here looks for the final empty line, not
      // another chunk size.
      phase_ = Phase::Trailer;
      continue;
    }
    if (bodyBytes_ + size > maxBody_) return RequestEnd::TooLarge;
    size_t dataEnd = newline + 1 + size;
    // pos_ and bodyBytes_ are still untouched here, so the next call reads this size line again
    // without counting the chunk twice.
    if (bytes.size() <= dataEnd) return RequestEnd::Partial;
    std::string_view close = bytes.substr(dataEnd, 2);
    if (!std::string_view("\r\n").starts_with(close)) return RequestEnd::Malformed;
    if (close.size() < 2) return RequestEnd::Partial;
    bodyBytes_ += size;
    // For "5", CR LF, "hello", CR LF starting at 100, newline is 102, dataEnd 108 and the next
    // chunk starts at 110.
    pos_ = dataEnd + 2;
  }
}

}  // namespace backend
