// One pass of canonical renumbering: the graph rebuilt with its atoms in rank
// order, every stored index and stereo mark carried over to the new ids.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/graph.h"

namespace quorvane::canonical {

// Whether a RenumberingHeld (canonical_renumber.h) lives: graphs keep their order.
bool renumbering_off();

// The fields aromaticity perception sets, per atom and bond slot of a graph:
// kept so that a renumbered copy, or the writer of a graph just read, takes them
// instead of perceiving again.
struct PerceivedFields {
  struct Atom {
    uint8_t aromatic = 0;
    int8_t explicit_h = -1;
  };
  struct Bond {
    uint8_t order = 1;
    uint8_t bond_type = 0;
    uint8_t aromatic = 0;
  };
  std::vector<Atom> atoms;
  std::vector<Bond> bonds;

  // Takes the fields of g (the lists keep their storage).
  void take(const MoleculeGraph& g);
  // Puts them on `copy`, a graph with the same slots.
  void put_on(MoleculeGraph& copy) const;
  // The ranking's copy of `to`, the graph these fields' graph `from` was
  // renumbered into (old -> new ids by slot in amap and bmap).
  MoleculeGraph carried_onto(const MoleculeGraph& from, const std::vector<int32_t>& amap,
                             const std::vector<int32_t>& bmap, const MoleculeGraph& to) const;
};

// What a pass reports besides its result, where the caller asks.
struct PassOutputs {
  // Old -> new atom ids, in new-id order.
  std::unordered_map<int32_t, int32_t>* atom_map = nullptr;
  // Old -> new ids by slot, -1 for dead slots.
  std::vector<int32_t>* atom_ids = nullptr;
  std::vector<int32_t>* bond_ids = nullptr;
  // See rank_slots_from_aromatic_copy.
  bool* structure_alone = nullptr;
  bool* refined_apart = nullptr;
  // The ranking's copy for the result, when the pass moved atoms and another
  // pass may follow, so that ranking the result again perceives nothing.
  MoleculeGraph* next_aromatic = nullptr;
};

// The pass, ranking the graph through `aromatic` (aromatic_rank_copy of the
// graph, used up by the ranking).
MoleculeGraph renumber_pass(const MoleculeGraph& graph, MoleculeGraph& aromatic,
                            const PassOutputs& outputs = {});

}  // namespace quorvane::canonical
