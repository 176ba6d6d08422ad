// The eight invariants the canonical ranking starts from, per atom: element,
// connections, hydrogens, charge, aromatic flag, isotope, radical and atom map;
// and the first classes they give.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "chem/canonical/rank_context.h"
#include "core/graph.h"

namespace quorvane::canonical {

using AtomInvariants = std::array<int64_t, 8>;

// The invariants of one atom with `degree` connections.
AtomInvariants atom_invariants(const MoleculeGraph& g, int32_t atom, int64_t degree);

// The live atoms and their invariant rows, in arrays a caller keeps per thread
// so that they keep their storage from one ranking to the next.
struct InvariantPool {
  std::vector<int32_t> atoms;
  RankInvariants inv;
  // The same rows as fixed arrays, for the first ordering.
  std::vector<AtomInvariants> rows;

  // The live atoms first, then their rows once the context of those atoms is
  // built: every live atom is listed there, so an atom's arcs are its
  // connection_degree bonds.
  void collect_atoms(const MoleculeGraph& g);
  void collect_rows(const MoleculeGraph& g, const RankContext& c);
  // Dense classes of the rows in row order (equal rows share a class).
  std::vector<int> initial();

 private:
  struct Key {
    uint64_t hi, lo;
    int index;
  };
  std::vector<Key> keys;
  std::vector<int> order;
  static bool pack(const AtomInvariants& v, Key& k);
};

}  // namespace quorvane::canonical
