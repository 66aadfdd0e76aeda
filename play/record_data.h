#pragma once

#include <string>

// One computer level's tally of the match log.
struct RecordData {
  int level = 0;
  int win = 0;
  int lose = 0;
  int draw = 0;
  int rate = 0;  // not used: the rows work their rate out from win and lose
};

// A rate in the statistics' "0.000" form; "0.000" when there is nothing to divide by.
std::string RecordRateText(int num, int total);
