// A bridged ring (norbornane, pinane, bicyclooctane) whose name gives the
// configuration of one bridgehead and not of the other: the small bridges fix the
// other, but the structure built carries only the stated one and so means the
// mixture of its epimers. Refused rather than written half-specified.
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "naming/n2s/stereo/name_stereo.h"

namespace quorvane::naming {
namespace {

constexpr int kLongestBridge = 3;  // interior atoms; longer bridges allow in/out isomers

// Each path from `from` through `first` of at most kLongestBridge interior atoms,
// ending at an atom other than `from`: its interior atoms then its end.
void walk_bridges(const MoleculeGraph& g, int32_t from, std::vector<int32_t>& path,
                  std::vector<std::vector<int32_t>>& out) {
  const int32_t last = path.back();
  if (path.size() >= 2) out.push_back(path);
  if (int(path.size()) > kLongestBridge) return;
  for (int32_t n : g.neighbors(last)) {
    if (n == from || std::find(path.begin(), path.end(), n) != path.end()) continue;
    path.push_back(n);
    walk_bridges(g, from, path, out);
    path.pop_back();
  }
}

bool disjoint_interiors(const std::vector<int32_t>& a, const std::vector<int32_t>& b) {
  if (a.front() == b.front()) return false;
  for (size_t i = 0; i + 1 < a.size(); ++i)
    for (size_t j = 0; j + 1 < b.size(); ++j)
      if (a[i] == b[j]) return false;
  return true;
}

// The atoms joined to `head` by three short bridges of one or more atoms each.
std::vector<int32_t> partner_bridgeheads(const MoleculeGraph& g, int32_t head) {
  std::vector<std::vector<int32_t>> paths;
  for (int32_t n : g.neighbors(head)) {
    std::vector<int32_t> path{n};
    walk_bridges(g, head, path, paths);
  }
  std::vector<int32_t> partners;
  for (size_t i = 0; i < paths.size(); ++i)
    for (size_t j = i + 1; j < paths.size(); ++j) {
      if (paths[i].back() != paths[j].back() || !disjoint_interiors(paths[i], paths[j])) continue;
      for (size_t k = j + 1; k < paths.size(); ++k)
        if (paths[k].back() == paths[i].back() && disjoint_interiors(paths[i], paths[k]) &&
            disjoint_interiors(paths[j], paths[k]) &&
            std::find(partners.begin(), partners.end(), paths[i].back()) == partners.end())
          partners.push_back(paths[i].back());
    }
  return partners;
}

}  // namespace

void refuse_half_stated_bridgeheads(const MoleculeGraph& g) {
  for (int32_t a : g.atom_slots()) {
    if (g.atoms[size_t(a)].chirality == 0 || g.neighbors(a).size() < 3) continue;
    for (int32_t b : partner_bridgeheads(g, a))
      if (g.atoms[size_t(b)].chirality == 0 && is_stereocentre_candidate(g, b))
        throw std::runtime_error("The name gives the configuration of one bridgehead of a bridged ring but not of the other");
  }
}

}  // namespace quorvane::naming
