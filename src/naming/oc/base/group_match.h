// One characteristic group of a naming molecule as the perception finds it: its
// class, whether it may be cited as a suffix, the atom it is cited at and its
// atoms. The perception (groups/) makes them; the retained-parent matching and
// every later stage read them.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::naming::oc {

struct GroupMatch {
  GroupMatch() = default;
  GroupMatch(std::string kind_, bool principal, int anchor, std::set<int> atoms_)
      : kind(std::move(kind_)), principal_candidate(principal), anchor_atom(anchor), atoms(std::move(atoms_)) {}

  std::string kind;
  bool principal_candidate = false;
  int anchor_atom = -1;  // the atom the group is cited at
  std::set<int> atoms;
  // Provenance only: the pattern variant, the perception family and one note.
  std::string pattern;
  std::string family;
  std::vector<std::string> notes;
};

}  // namespace quorvane::naming::oc
