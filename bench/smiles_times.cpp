// Per-structure times of SMILES read plus canonical write, for the peer script's
// worst-ratio report (bench/rdkit_smiles_bench.py times RDKit on the same texts
// with the same clock). Reads one text a line from the file given; for each line
// prints the best wall time in seconds over the repeats (read + write), a tab and
// the line's position, or "-" where the text does not read.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: smiles_times FILE [REPEATS]\n");
    return 2;
  }
  const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "smiles_times: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<std::string> texts;
  for (std::string line; std::getline(in, line);) texts.push_back(line.substr(0, line.find_first_of(" \t\r")));
  using Clock = std::chrono::steady_clock;
  for (size_t i = 0; i < texts.size(); ++i) {
    double best = -1;
    for (int r = 0; r < repeats; ++r) {
      const auto t0 = Clock::now();
      try {
        std::string out = quorvane::write_smiles(quorvane::parse_smiles(texts[i]));
        if (out.empty() && !texts[i].empty()) throw std::runtime_error("empty");
      } catch (const std::exception&) {
        best = -1;
        break;
      }
      const double t = std::chrono::duration<double>(Clock::now() - t0).count();
      if (best < 0 || t < best) best = t;
    }
    if (best < 0)
      std::printf("-\t%zu\n", i);
    else
      std::printf("%.9f\t%zu\n", best, i);
  }
  return 0;
}
