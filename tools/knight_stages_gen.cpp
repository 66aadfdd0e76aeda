// Writes the knight's-tour stage file: 2000 stages of each board type (3, 6, 9 moves), one stage
// string a line, from the generator's fixed seeds:
//   knight_stages_gen <output file>
// Run it again only when the generator changes; the file is shipped under assets/knighttour/.
#include <fstream>
#include <iostream>

#include "knighttour/knight_stage_generator.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: knight_stages_gen <output file>\n";
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary);
  if (!out) {
    std::cerr << "cannot write " << argv[1] << "\n";
    return 1;
  }
  const char* names[3] = {"Move3", "Move6", "Move9"};
  try {
    for (int type = 0; type < 3; ++type) {
      out << "# " << names[type] << ": 2000 stages\n";
      for (const std::string& stage : knighttour::BuildStageList(type)) out << stage << "\n";
    }
  } catch (const knighttour::StageSetShort& e) {
    std::cerr << "knight_stages_gen: " << e.what() << "\n";
    return 1;
  }
  out.flush();
  if (!out) {
    std::cerr << "writing " << argv[1] << " failed\n";
    return 1;
  }
  return 0;
}
