// SMARTS matching: per-molecule atom properties, predicate evaluation and the
// search for unique matches of a compiled SmartsPattern.
//
// A SmartsMatchContext is built once per molecule and serves any number of
// patterns; it owns the recursive-pattern cache, so one context belongs to one
// thread while the compiled patterns themselves may be shared.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "chem/smarts_compiler.h"
#include "core/graph.h"

namespace quorvane {

struct SmartsAtomInfo {
  int32_t degree = 0;        // bonds, hydrogen bonds excluded
  int32_t connectivity = 0;  // degree + implicit hydrogens
  int32_t total_hydrogens = 0;
  int32_t implicit_hydrogens = 0;
  int32_t valence = 0;
  int32_t ring_count = 0;  // rings of the extended ring set holding the atom
  bool in_ring = false;
  std::vector<int32_t> ring_sizes;  // ascending, no repeats
};

struct SmartsAtomProperties {
  std::vector<SmartsAtomInfo> atoms;  // per atom slot; dead slots unfilled
  std::vector<uint8_t> bond_ring;     // per bond slot: 1 for a bond of some ring
  // Per recursive graph (by identity): per atom slot, 1 where it matches on that atom.
  std::unordered_map<const SmartsGraph*, std::vector<uint8_t>> recursive_cache;

  // Search helpers. Per atom slot: (neighbour, bond) in incident-bond order,
  // hydrogen bonds excluded. Per bond slot: the mask bit the bond sets
  // (2 x kind + ring flag), -1 for a bond no SMARTS bond kind describes.
  std::vector<std::vector<std::pair<int32_t, int32_t>>> incident;
  std::vector<int8_t> bond_bit;
};

// Properties of every live atom with ring data (find_sssr, extended ring set);
// a ring perception error passes through.
SmartsAtomProperties compute_smarts_properties(const MoleculeGraph& graph);

// Whether the predicate holds on a live molecule atom. Recursive nodes fill the
// cache in props on first use.
bool evaluate_smarts_pred(const Pred& pred, const MoleculeGraph& graph, int32_t atom,
                          SmartsAtomProperties& props);

class SmartsMatchContext {
 public:
  // The molecule must outlive the context and stay unchanged while it exists.
  explicit SmartsMatchContext(const MoleculeGraph& graph);

  const MoleculeGraph& graph() const { return graph_; }
  SmartsAtomProperties& properties() { return *properties_; }
  const SmartsAtomProperties& properties() const { return *properties_; }

 private:
  const MoleculeGraph& graph_;
  std::unique_ptr<SmartsAtomProperties> properties_;
};

}  // namespace quorvane
