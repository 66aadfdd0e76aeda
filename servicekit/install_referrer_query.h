// The query part of an install referrer ("utm_source=ads&utm_medium=cpc"): names with their
// values, in the order the names first came.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Tarvo {

// Names keep the order in which they were first added; a name added again gets a further value.
class NameValueCollection {
 public:
  struct Entry {
    std::string name;
    std::vector<std::string> values;
    bool operator==(const Entry&) const = default;
  };

  void Add(const std::string& name, const std::string& value);
  const std::vector<Entry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }
  // The values of name, none when it is absent.
  std::vector<std::string> GetValues(const std::string& name) const;
  // True when some entry has a name that is not empty.
  bool HasNamedEntry() const;
  // Every value as its own name=value pair, in collection order, joined by "&". Reads back to the
  // same collection through ParseQueryString.
  std::string ToQueryText() const;

  bool operator==(const NameValueCollection&) const = default;

 private:
  std::vector<Entry> entries_;
};

// Drops everything up to and including the first "?", splits the rest at every "&" and each piece
// at every "="; a piece of exactly two parts is a name with its value, any other piece a name
// (its first part) with the empty value.
NameValueCollection ParseQueryString(const std::string& s);

// Decodes every percent-escape of two hexadecimal digits; an escape without them stays as written
// and "+" stays a plus (a referrer is no form body).
std::string UnescapeUrl(const std::string& s);

}  // namespace Tarvo
