/*
 * Divides in double and rounds to three decimals, so 1 of 3 gives "0.333".
 */
#include "play/record_data.h"

#include <cstdio>

std::string RecordRateText(int num, int total) {
  if (total <= 0) return "0.000";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(num) / static_cast<double>(total));
  return buffer;
}
