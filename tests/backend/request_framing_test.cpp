#include <gtest/gtest.h>

#include <string>

#include "services/backend/request_framing.h"

namespace {

using backend::RequestEnd;
using backend::RequestFramer;

constexpr size_t kMaxBody = 100;

const std::string kChunkedHead = "POST /a HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n";

std::string WithLength(const std::string& body, const std::string& length) {
  return "POST /a HTTP/1.1\r\nHost: t\r\nContent-Length: " + length + "\r\n\r\n" + body;
}

TEST(RequestFraming, FindsWhereEachKindOfRequestEnds) {
  const std::string get = "GET /collect?v=1 HTTP/1.1\r\nHost: t\r\n\r\n";
  const std::string post = WithLength("abc", "3");
  const std::string chunked = kChunkedHead + "3\r\nabc\r\n1;name=value\r\nd\r\n0\r\n\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    RequestEnd end;
    size_t size;
  } cases[] = {
      {"a GET ends with its headers", get, RequestEnd::Complete, get.size()},
      {"the next request is not part of this one", get + "GET / HTTP/1.1\r\n", RequestEnd::Complete, get.size()},
      {"httplib reads no body for a GET", "GET / HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", RequestEnd::Complete, 37},
      {"a body by length", post + "POST", RequestEnd::Complete, post.size()},
      {"names are case-blind", "POST /a HTTP/1.0\r\ncontent-LENGTH:  2\r\n\r\nab", RequestEnd::Complete, 42},
      {"a body still arriving", WithLength("ab", "3"), RequestEnd::Partial, 0},
      {"a POST without a length is answered at once", "POST /a HTTP/1.1\r\nHost: t\r\n\r\nxyz", RequestEnd::Complete, 29},
      {"chunks with an extension", chunked + "GET", RequestEnd::Complete, chunked.size()},
      {"chunks still arriving", kChunkedHead + "3\r\nab", RequestEnd::Partial, 0},
      {"the empty line after the last chunk is still due", kChunkedHead + "0\r\n", RequestEnd::Partial, 0},
      {"headers still arriving", "POST /a HTTP/1.1\r\nContent-Len", RequestEnd::Partial, 0},
      {"not a method", "\x01GET\x1b[31m / HTTP/1.1\r\n", RequestEnd::Malformed, 0},
      {"not HTTP/1", "GET / HTTP/2.0\r\n", RequestEnd::Malformed, 0},
      {"four words", "GET / x HTTP/1.1\r\n", RequestEnd::Malformed, 0},
      {"a chunk size that is no number", kChunkedHead + "zz\r\n", RequestEnd::Malformed, 0},
      {"a negative chunk size", kChunkedHead + "-1\r\n", RequestEnd::Malformed, 0},
      {"junk after a chunk size", kChunkedHead + "5zz\r\nhello\r\n0\r\n\r\n", RequestEnd::Malformed, 0},
      {"chunk data longer than its size", kChunkedHead + "5\r\nhelloXX", RequestEnd::Malformed, 0},
      {"a chunk size line without CR", kChunkedHead + "5\nhello", RequestEnd::Malformed, 0},
      {"trailer fields, which httplib cannot read", kChunkedHead + "0\r\nX-A: b\r\n\r\n", RequestEnd::Malformed, 0},
      {"an endless chunk size line", kChunkedHead + std::string(2000, '0'), RequestEnd::Malformed, 0},
      {"a length over the limit", WithLength("", "101"), RequestEnd::TooLarge, 0},
      {"a length that is negative", WithLength("", "-1"), RequestEnd::TooLarge, 0},
      {"a chunk over the limit", kChunkedHead + "65\r\n", RequestEnd::TooLarge, 0},
      {"chunks over the limit together", kChunkedHead + "32\r\n" + std::string(50, 'a') + "\r\n33\r\n", RequestEnd::TooLarge, 0},
      {"a chunk size too big for any integer", kChunkedHead + "ffffffffffffffffffffff\r\n", RequestEnd::TooLarge, 0},
      {"an endless request line", "GET /" + std::string(backend::kMaxRequestLineBytes, 'a'), RequestEnd::TooLarge, 0},
      {"an endless header line", "GET / HTTP/1.1\r\nX: " + std::string(backend::kMaxHeaderLineBytes, 'a'), RequestEnd::TooLarge, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RequestFramer framer(kMaxBody);
    auto framing = framer.Scan(c.bytes);
    EXPECT_EQ(framing.end, c.end);
    if (c.end == RequestEnd::Complete) {
      EXPECT_EQ(framing.size, c.size);
    }
  }
}

TEST(RequestFraming, ABodyOfTinyChunksCannotGrowPastTwiceTheBodyLimit) {
  RequestFramer framer(kMaxBody);
  std::string bytes = kChunkedHead;
  while (bytes.size() <= backend::kMaxHeaderBlockBytes + 2 * kMaxBody) bytes += "0;" + std::string(1000, 'x') + "\r\n";
  EXPECT_EQ(framer.Scan(bytes).end, RequestEnd::Malformed);  // a 0 chunk needs its empty line next
  RequestFramer tiny(kMaxBody);
  std::string chunks = kChunkedHead;
  for (int i = 0; i < 90; ++i) chunks += "1;" + std::string(900, 'x') + "\r\na\r\n";
  EXPECT_EQ(tiny.Scan(chunks).end, RequestEnd::TooLarge);
}

TEST(RequestFraming, ManyShortHeadersStillHaveALimitTogether) {
  std::string head = "GET / HTTP/1.1\r\n";
  while (head.size() <= backend::kMaxHeaderBlockBytes) head += "X-Pad: 0123456789\r\n";
  RequestFramer framer(kMaxBody);
  EXPECT_EQ(framer.Scan(head + "\r\n").end, RequestEnd::TooLarge);
}

// A request that trickles in byte by byte ends exactly where it ends, and only there.
TEST(RequestFraming, ARequestArrivingByteByByteEndsOnceAtItsLastByte) {
  for (const std::string& request : {kChunkedHead + "3\r\nabc\r\na\r\n0123456789\r\n0\r\n\r\n", WithLength("abcd", "4")}) {
    RequestFramer framer(kMaxBody);
    std::string bytes;
    for (size_t i = 0; i < request.size(); ++i) {
      bytes += request[i];
      auto framing = framer.Scan(bytes);
      if (i + 1 < request.size()) {
        ASSERT_EQ(framing.end, RequestEnd::Partial) << "at byte " << i << " of " << request;
      } else {
        ASSERT_EQ(framing.end, RequestEnd::Complete);
        EXPECT_EQ(framing.size, request.size());
      }
    }
  }
}

TEST(RequestFraming, AClientThatExpectsContinueIsToldOnceWhileItsBodyIsDue) {
  std::string head = "POST /a HTTP/1.1\r\nExpect: 100-Continue\r\nContent-Length: 4\r\n\r\n";
  RequestFramer framer(kMaxBody);
  EXPECT_FALSE(framer.Scan(head.substr(0, 20)).sendContinue);
  EXPECT_TRUE(framer.Scan(head).sendContinue);
  EXPECT_FALSE(framer.Scan(head + "ab").sendContinue);
  EXPECT_EQ(framer.Scan(head + "abcd").end, RequestEnd::Complete);

  // A body that came along with its headers needs no invitation.
  RequestFramer whole(kMaxBody);
  auto framing = whole.Scan(head + "abcd");
  EXPECT_EQ(framing.end, RequestEnd::Complete);
  EXPECT_FALSE(framing.sendContinue);
}

}  // namespace
