// Shapes of one structure at about a given atom count, as SMILES, for the
// benchmarks of how work grows with a structure: a strip of fused benzene rings
// (ladder), benzene rings joined by single bonds (ringchain), a full binary tree
// of carbons (tree), a peptide of random residues from a fixed seed (peptide) and
// a carbon chain (chain).
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>

namespace qvbench {

enum Shape { kLadder, kRingChain, kTree, kPeptide, kChain };

inline std::string ladder(int n) {
  const int rings = std::max(1, (n - 2) / 4);
  std::string s;
  for (int i = 0; i <= 2 * rings; ++i) {
    s += 'c';
    if (i % 2) continue;
    const int k = i / 2;
    s += "(c";
    if (k > 0) s += std::to_string(1 + (k - 1) % 2);
    if (k < rings) s += "c" + std::to_string(1 + k % 2);
    s += ')';
  }
  return s;
}

inline std::string ring_chain(int n) {
  std::string s;
  for (int k = 1; k < std::max(1, n / 6); ++k) s += "c1ccc(cc1)-";
  return s + "c1ccccc1";
}

// Depth d gives 2^(d+1) - 1 atoms, the nearest such count to n.
inline std::string tree(int n) {
  const int d = std::max(1, int(std::lround(std::log2(n + 1.0))) - 1);
  std::string s = "C";
  for (int i = 0; i < d; ++i) s = "C(" + s + ")" + s;
  return s;
}

inline std::string peptide(int n) {
  static const std::map<char, const char*> side = {
      {'A', "C"}, {'C', "CS"}, {'D', "CC(=O)O"}, {'E', "CCC(=O)O"}, {'F', "Cc2ccccc2"}, {'H', "Cc2c[nH]cn2"},
      {'I', "[C@@H](C)CC"}, {'K', "CCCCN"}, {'L', "CC(C)C"}, {'M', "CCSC"}, {'N', "CC(N)=O"}, {'Q', "CCC(N)=O"},
      {'R', "CCCNC(N)=N"}, {'S', "CO"}, {'T', "[C@@H](C)O"}, {'V', "C(C)C"}, {'W', "Cc2c[nH]c3ccccc23"},
      {'Y', "Cc2ccc(O)cc2"}};
  const std::string letters = "ACDEFGHIKLMNPQRSTVWY";
  std::mt19937 random(7);
  std::string s;
  for (int i = 0; i < std::max(2, n / 8); ++i) {
    const char a = letters[random() % letters.size()];
    if (a == 'G') s += "NCC(=O)";
    else if (a == 'P') s += "N1CCC[C@H]1C(=O)";
    else s += std::string("N[C@@H](") + side.at(a) + ")C(=O)";
  }
  return s + "O";
}

inline std::string shape_smiles(int shape, int n) {
  switch (shape) {
    case kLadder: return ladder(n);
    case kRingChain: return ring_chain(n);
    case kTree: return tree(n);
    case kPeptide: return peptide(n);
    default: return std::string(size_t(n), 'C');
  }
}

}  // namespace qvbench
