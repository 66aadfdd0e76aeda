/*
 * Checks that a mask shows at most the last four characters, counted as characters and not bytes,
 * and hides strings of one to four entirely.
 */
#include "servicekit/secret_mask.h"

#include <gtest/gtest.h>

namespace {

TEST(SecretMaskTest, KeepsOnlyTheLastFourCharacters) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {"abc", "****"},
      {"abcd", "****"},
      {"abcde", "****bcde"},
      {"0123456789abcdef0123456789abcdef", "****cdef"},
      {"あいうえお", "****いうえお"},
  };
  for (const auto& c : cases) EXPECT_EQ(Tarvo::MaskSecret(c.in), c.out) << c.in;
}

}  // namespace
