/*
 * Turns a branch of the molecule graph into prefix text. The branch is gathered and refused unless
 * it is a singly bonded tree, a main chain through the attachment atom is chosen, and what hangs
 * off that chain is named by the same route again. No state is kept between calls, and one side
 * branch without a name leaves the whole branch without one.
 */
#include "naming/oc/ions/alkyl_prefixes.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "naming/oc/base/name_text.h"
#include "naming/oc/base/vocabulary.h"
#include "naming/oc/ions/shortcut_walks.h"

namespace quorvane::naming::oc {

std::string alkyl_branch_prefix(const Molecule& m, const std::set<int>& atoms, int start, int attachment) {
  const std::set<int> branch = carbon_branch_atoms(m, atoms, start, attachment);
  if (branch.empty()) return "";
  int bonds = 0;
  for (const int a : branch)
    for (const int n : m.neighbors(a)) {
      if (!branch.count(n)) continue;
      if (m.bond_order(a, n) != 1) return "";
      ++bonds;
    }
  // Both ends of a bond count it, hence the halving. Three carbons in a ring give 6 / 2 = 3 bonds
  // where a tree has 2, so they get no name.
  if (bonds / 2 != int(branch.size()) - 1) return "";
  return alkyl_prefix_from_branch(m, branch, start);
}

std::string alkyl_prefix_from_branch(const Molecule& m, const std::set<int>& branch, int attachment) {
  if (branch.size() == 1) return "methyl";
  const std::vector<int> chain = alkyl_main_chain(m, branch, attachment);
  if (chain.empty()) return "";
  // A chain that is not empty holds the attachment atom, so k is a valid index. In
  // "2-methylpropan-2-yl" the chain has three atoms and k is 1, which gives "an-2-yl".
  const size_t k = size_t(std::find(chain.begin(), chain.end(), attachment) - chain.begin());
  std::string sides;
  if (!alkyl_side_prefixes(m, branch, chain, std::set<int>(chain.begin(), chain.end()), sides)) return "";
  const std::string& stem = alkane_stem(int32_t(chain.size()));
  if (k == 0) return sides + stem + "yl";
  return sides + stem + "an-" + std::to_string(k + 1) + "-yl";
}

std::vector<int> branch_positions_on_chain(const Molecule& m, const std::set<int>& branch,
                                           const std::vector<int>& chain) {
  const std::set<int> on_chain(chain.begin(), chain.end());
  std::vector<int> positions;
  for (size_t p = 0; p < chain.size(); ++p)
    for (const int n : m.neighbors(chain[p]))
      if (branch.count(n) && !on_chain.count(n)) {
        // The break lists a chain atom once even when it carries two side branches.
        positions.push_back(int(p) + 1);
        break;
      }
  return positions;
}

std::vector<int> alkyl_main_chain(const Molecule& m, const std::set<int>& branch, int attachment) {
  using Key = std::tuple<int, int, std::vector<int>, std::vector<int>>;
  const std::vector<int> atoms(branch.begin(), branch.end());
  bool have = false;
  Key best;
  std::vector<int> best_chain;
  for (size_t i = 0; i < atoms.size(); ++i)
    for (size_t j = i; j < atoms.size(); ++j) {
      std::vector<int> path = shortest_path_within(m, branch, atoms[i], atoms[j]);
      if (path.empty() || std::find(path.begin(), path.end(), attachment) == path.end()) continue;
      for (int turn = 0; turn < 2; ++turn) {
        if (turn == 1) std::reverse(path.begin(), path.end());
        const int position = int(std::find(path.begin(), path.end(), attachment) - path.begin()) + 1;
        // The smallest key wins, so the length is negated to put the longest path first. Both
        // directions compete: the second atom of a four-atom path scores 2 one way and 3 the
        // other.
        Key key{-int(path.size()), position, branch_positions_on_chain(m, branch, path), path};
        if (!have || key < best) {
          have = true;
          best = std::move(key);
          best_chain = path;
        }
      }
    }
  return best_chain;
}

// Leaves out untouched when it returns false.
bool alkyl_side_prefixes(const Molecule& m, const std::set<int>& branch, const std::vector<int>& chain,
                         const std::set<int>& chain_atoms, std::string& out) {
  std::vector<std::pair<int, std::string>> records;
  for (size_t p = 0; p < chain.size(); ++p) {
    const int c = chain[p];
    for (const int g : m.neighbors(c)) {
      if (!branch.count(g) || chain_atoms.count(g)) continue;
      const std::set<int> side = carbon_branch_atoms(m, branch, g, c);
      const std::string name = side.empty() ? std::string() : alkyl_branch_prefix(m, side, g, c);
      if (name.empty()) return false;
      records.emplace_back(int(p) + 1, name);
    }
  }
  if (records.empty()) {
    out.clear();
    return true;
  }
  // The map orders by the bare name, before a multiplier is added: ethyl at 3 comes ahead of
  // methyl at 2 and 2. Locants stay ascending because the records follow the chain.
  std::map<std::string, std::vector<int>> groups;
  for (const auto& [locant, name] : records) groups[name].push_back(locant);
  out.clear();
  for (const auto& [name, locants] : groups) {
    std::string text;
    for (const int l : locants) text += (text.empty() ? "" : ",") + std::to_string(l);
    text += "-" + multiply_prefix(name, int32_t(locants.size()), false);
    out += (out.empty() ? "" : "-") + text;
  }
  return true;
}

std::string alkoxy_prefix(const Molecule& m, const std::set<int>& atoms, int atom, int attachment) {
  std::vector<int> others;
  for (const int n : m.neighbors(atom))
    if (atoms.count(n) && n != attachment) others.push_back(n);
  if (others.size() != 1 || m.atom(atom).charge != 0) return "";
  const std::string name = alkyl_branch_prefix(m, atoms, others[0], atom);
  return name.empty() ? name : oxy_prefix_of(name);
}

}  // namespace quorvane::naming::oc
