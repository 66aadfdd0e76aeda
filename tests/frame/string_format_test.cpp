/*
 * Pins down a text form for records: MessagePack, then raw DEFLATE, then padded Base64. Round
 * trips alone would accept an encoder and decoder that agree only with each other, so standard
 * vectors, streams from another encoder and direct zlib calls test the decoder separately. The
 * refusal tests break one layer at a time, keep the outer layers valid, and expect the error kind
 * to name the broken layer. Row and List are the sample records throughout.
 */
#include "frame/string_format.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Kind = StringFormatError::Kind;

// Copies by length, so zero bytes inside the string survive, but a literal passed in ends at its
// first zero.
Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Laid out like the back-end's records: an array whose index is the field's key.
struct Row {
  int spot = 0;
  int type = 0;
  bool active = false;
  int percent = 0;
  std::optional<std::string> language;
  // The order here is the wire layout: spot is element 0 and language element 4. Reordering the
  // names changes the format even if the fields stay put.
  MSGPACK_DEFINE(spot, type, active, percent, language)
  friend bool operator==(const Row&, const Row&) = default;
};

struct List {
  // Absent and empty are different values, nil and "", and the round trip must keep them apart.
  std::optional<std::string> error;
  std::vector<Row> rows;
  std::vector<int> counts;
  MSGPACK_DEFINE(error, rows, counts)
  friend bool operator==(const List&, const List&) = default;
};

// Other exception types pass through and fail the test. When nothing is thrown, the recorded
// failure is what counts; the Record returned afterwards only fills the return value, so a caller
// expecting Record still fails.
Kind KindOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const StringFormatError& e) {
    return e.kind();
  }
  ADD_FAILURE() << "no StringFormatError";
  return Kind::Record;
}

TEST(StringFormatTest, RecordsSurviveTheRoundTrip) {
  List many;
  // Every fifth row, starting with row 0, has no language, so nil and text are mixed within one
  // array.
  for (int i = 0; i < 2000; ++i) many.rows.push_back({i, i % 3, i % 2 == 0, i % 100, i % 5 ? "ja" : std::optional<std::string>()});
  const std::vector<List> cases = {
      List{},
      List{std::nullopt, {}, {}},
      List{"", {Row{}}, {0}},
      List{"エラー", {Row{1, 2, true, 30, std::nullopt}, Row{-1, 0, false, -5, "en"}}, {1, -2, 2147483647}},
      many,
  };
  for (const List& x : cases) {
    const std::string text = StringFormat::Serialize(x);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(StringFormat::Deserialize<List>(text), x);
  }
}

TEST(StringFormatTest, TextIsPaddedBase64WithoutLineBreaks) {
  List many;
  for (int i = 0; i < 500; ++i) many.rows.push_back({i, i, true, i, std::to_string(i * 7919)});
  const std::string text = StringFormat::Serialize(many);
  // Encoders that wrap Base64 commonly do so at 76 characters, so a shorter text could not reveal
  // a line break.
  EXPECT_GT(text.size(), 76u);
  EXPECT_EQ(text.size() % 4, 0u);
  EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="), std::string::npos);
}

// The vectors of RFC 4648, section 10.
TEST(StringFormatTest, Base64MatchesTheStandardVectors) {
  // The last pair tells this alphabet from the URL-safe one: ff fe splits into the values 63, 63
  // and 56, which are "//4", plus one pad.
  const std::vector<std::pair<std::string, std::string>> vectors = {
      {"", ""},         {"f", "Zg=="},        {"fo", "Zm8="},       {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe", "//4="}};
  for (auto& [plain, coded] : vectors) {
    EXPECT_EQ(string_format_detail::Base64Encode(B(plain)), coded);
    EXPECT_EQ(string_format_detail::Base64Decode(coded), B(plain));
  }
}

TEST(StringFormatTest, EmptyTextIsNoBytesAndNotARecord) {
  // No bytes are not a valid DEFLATE stream, so empty text is a case of its own: it decodes to
  // nothing, and fails only when a record is wanted from it.
  EXPECT_TRUE(StringFormat::StringToBytes("").empty());
  EXPECT_EQ(KindOf([] { StringFormat::Deserialize<List>(""); }), Kind::Record);
}

// Raw DEFLATE written by Python's zlib (level 1, and a stored block), not by us.
TEST(StringFormatTest, DecodesStreamsFromAnotherEncoder) {
  std::string expected;
  for (int i = 0; i < 20; ++i) expected += "AdManager.LastData ";
  EXPECT_EQ(StringFormat::StringToBytes("c0zxTcxLTE8t0vNJLC5xSSxJVHAcFaJPSAAA"), B(expected));
  EXPECT_EQ(StringFormat::StringToBytes("AQYA+f9zdG9yZWQ="), B("stored"));
}

// Deflates with the given settings, flushing a full block every `block` bytes.
Bytes Deflate(const Bytes& in, int level, int strategy, size_t block) {
  z_stream z{};
  // Negative window bits make zlib write raw DEFLATE, without its header and checksum.
  EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, -15, 9, strategy), Z_OK);
  // The loop never grows the buffer, so it must be large enough from the start. deflateBound does
  // not allow for the flushes, hence 64 extra bytes per block: 100 bytes in blocks of 7 add 64 *
  // 15 = 960. A block size of zero would divide by zero.
  Bytes out(deflateBound(&z, in.size()) + 64 * (in.size() / block + 1));
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  // The test for at == 0 lets empty input through once, so that Z_FINISH still writes a final
  // block.
  for (size_t at = 0; at < in.size() || at == 0; at += block) {
    const size_t n = std::min(block, in.size() - at);
    z.next_in = const_cast<Bytef*>(in.data() + at);
    z.avail_in = static_cast<uInt>(n);
    const bool last = at + n >= in.size();
    EXPECT_NE(deflate(&z, last ? Z_FINISH : Z_FULL_FLUSH), Z_STREAM_ERROR);
    if (last) break;
  }
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

TEST(StringFormatTest, AnyLevelAndBlockSplitDecodesTheSame) {
  List x;
  for (int i = 0; i < 300; ++i) x.rows.push_back({i, 1, true, 10, "ja"});
  msgpack::sbuffer packed;
  msgpack::pack(packed, x);
  const Bytes bytes(packed.data(), packed.data() + packed.size());
  struct Setting {
    int level, strategy;
    size_t block;
  };
  // Level 0 stores without compressing, Z_HUFFMAN_ONLY uses no matches, Z_FIXED uses the fixed
  // codes, and 7-byte blocks flush very often. A block of 1 << 20 is larger than the packed
  // record, so it is finished in one call.
  for (Setting s : {Setting{0, Z_DEFAULT_STRATEGY, 1 << 20}, Setting{1, Z_DEFAULT_STRATEGY, 100},
                    Setting{6, Z_FILTERED, 7}, Setting{9, Z_HUFFMAN_ONLY, 1000}, Setting{3, Z_RLE, 1 << 20},
                    Setting{5, Z_FIXED, 333}}) {
    const std::string text = string_format_detail::Base64Encode(Deflate(bytes, s.level, s.strategy, s.block));
    EXPECT_EQ(StringFormat::StringToBytes(text), bytes) << s.level << "/" << s.block;
    EXPECT_EQ(StringFormat::Deserialize<List>(text), x);
  }
}

TEST(StringFormatTest, TextThatIsNotBase64IsRefused) {
  // The last two have valid length and padding but set bits that belong to no byte. "Zh==" would
  // give the same "f" as "Zg==", so accepting it would allow two texts for one value.
  const std::vector<std::string> bad = {
      "Zm9", "Zm9vY", "Zm9!", "Zm 9", "Zm9v\n", "Zm-_", "Zg=", "Z===", "====", "Zg==Zm9v", "Z=g=", "Zh==", "Zm9=",
  };
  for (const std::string& text : bad)
    EXPECT_EQ(KindOf([&] { StringFormat::StringToBytes(text); }), Kind::Base64) << text;
}

TEST(StringFormatTest, BytesThatAreNotAWholeDeflateStreamAreRefused) {
  const Bytes good = string_format_detail::RawDeflate(B(std::string(5000, 'x') + "tail"));
  Bytes cut(good.begin(), good.end() - 2);
  Bytes longer = good;
  longer.push_back(0);
  Bytes unfinished = Deflate(B("no final block"), 6, Z_DEFAULT_STRATEGY, 1 << 20);
  unfinished = Bytes(unfinished.begin(), unfinished.begin() + 3);
  Bytes zlibWrapped(64);
  uLongf n = zlibWrapped.size();
  // n goes in as the buffer's capacity and comes back as the length written, which the resize then
  // uses.
  compress(zlibWrapped.data(), &n, reinterpret_cast<const Bytef*>("with header"), 11);
  zlibWrapped.resize(n);
  // A full-flush without the final block: everything so far, but the stream never ends.
  Bytes flushedOnly;
  {
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    Bytes in = B("half a record"), out(256);
    z.next_in = in.data();
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FULL_FLUSH);
    out.resize(z.total_out);
    deflateEnd(&z);
    flushedOnly = out;
  }
  // The garbage starts with a block type of 3, which DEFLATE reserves.
  const std::vector<std::pair<const char*, Bytes>> bad = {
      {"cut short", cut}, {"trailing byte", longer}, {"unfinished", unfinished},
      {"zlib header", zlibWrapped}, {"no final block", flushedOnly}, {"garbage", Bytes{0xff, 0xff, 0xff, 0xff}},
  };
  for (auto& [name, bytes] : bad) {
    const std::string text = string_format_detail::Base64Encode(bytes);
    EXPECT_EQ(KindOf([&] { StringFormat::StringToBytes(text); }), Kind::Deflate) << name;
  }
}

// Packs any value as valid Base64 and DEFLATE, so that only the record layer can object to it.
template <class T>
std::string Packed(const T& value) {
  msgpack::sbuffer b;
  msgpack::pack(b, value);
  return StringFormat::BytesToString(Bytes(b.data(), b.data() + b.size()));
}

TEST(StringFormatTest, DataOfTheWrongShapeIsRefusedWhole) {
  std::map<std::string, int> aMap{{"error", 1}};
  std::string twoValues = "\x91\xc0\xc0";  // [nil] followed by a stray nil
  // The last two guard resources: 100000 nested arrays could exhaust the stack of a recursive
  // reader, and the five-byte input claims 4294967295 elements, which must not be allocated on
  // trust.
  const std::vector<std::pair<const char*, std::string>> bad = {
      {"a map", Packed(aMap)},
      {"a number", Packed(42)},
      {"text where rows belong", Packed(std::make_tuple(std::string("e"), std::string("rows")))},
      {"a row field of the wrong type", Packed(std::make_tuple(msgpack::type::nil_t(), std::vector<std::tuple<std::string>>{{"x"}}))},
      {"bytes after the value", StringFormat::BytesToString(B(twoValues))},
      {"cut MessagePack", StringFormat::BytesToString(B("\x92\xc0"))},
      {"nested far too deep", StringFormat::BytesToString(B(std::string(100000, '\x91')))},
      {"a length larger than the data", StringFormat::BytesToString(B("\xdd\xff\xff\xff\xff"))},
  };
  for (auto& [name, text] : bad) {
    EXPECT_EQ(KindOf([&] { StringFormat::Deserialize<List>(text); }), Kind::Record) << name;
    std::string why;
    EXPECT_FALSE(StringFormat::TryDeserialize<List>(text, &why)) << name;
    EXPECT_FALSE(why.empty()) << name;
  }
}

// Fewer elements than the record has leave the rest at their defaults; more are skipped, as the
// back-end's records are read.
TEST(StringFormatTest, ShorterAndLongerArraysAreRead) {
  EXPECT_EQ(StringFormat::Deserialize<List>(Packed(std::make_tuple(std::string("e")))), (List{"e", {}, {}}));
  // List has three elements, so 99 and "extra", at indexes 3 and 4, are the ones skipped.
  auto longer = std::make_tuple(msgpack::type::nil_t(), std::vector<Row>{}, std::vector<int>{3}, 99, std::string("extra"));
  EXPECT_EQ(StringFormat::Deserialize<List>(Packed(longer)), (List{std::nullopt, {}, {3}}));
}

}  // namespace

namespace {

// A short text that would inflate to 64 MiB: refused once it passes the cap, as a Deflate error.
TEST(StringFormatTest, ATextThatInflatesWithoutBoundIsRefused) {
  const std::string bomb = StringFormat::BytesToString(Bytes(64u << 20, 0));
  // DEFLATE shrinks by at most about 1032 to 1, so 64 MiB of zeros takes roughly 65 KB, or 87 KB
  // as Base64.
  ASSERT_LT(bomb.size(), 200u * 1024);
  try {
    StringFormat::StringToBytes(bomb);
    FAIL() << "the bomb was inflated";
  } catch (const StringFormatError& e) {
    EXPECT_EQ(e.kind(), Kind::Deflate) << e.what();
  }
  EXPECT_FALSE(StringFormat::TryDeserialize<std::vector<int>>(bomb));
}

}  // namespace
