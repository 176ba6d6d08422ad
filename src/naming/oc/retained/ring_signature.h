// Small helpers over ring atoms that the retained-ring recognition and the ring-record
// matchers share: element and bond counts, cumulated and exocyclic multiple bonds,
// the split of a two-ring fused system into its rings, heteroatom distance and gap
// signatures, record rows as records, locant helpers; the smallest-ring profile and
// the ordering of candidate numberings; and the records of a recognition.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/oc_json.h"
#include "naming/oc/base/locant_map.h"
#include "naming/oc/base/molecule.h"

namespace quorvane::naming::oc {

struct RetainedRingSpec {
  std::string name;
  int size = 0;
  int double_bonds = 0;
  std::vector<std::string> symbols;  // one per ring position, "C" for carbon
};

struct RetainedRingMatch {
  std::string name;
  std::vector<LocantList> numberings;
  bool numbered = false;  // false: a name only, the caller numbers the ring
};

struct RingSignature {
  int size = 0;
  int total_bonds = 0;
  int double_bonds = 0;
  std::vector<int> degrees;  // ring degree of every atom, ascending
};

bool all_carbon(const Molecule& molecule, const std::vector<int>& atoms);
std::vector<int> atoms_with_element(const Molecule& molecule, const std::vector<int>& atoms, const std::string& symbol);
int first_atom_with_element(const Molecule& molecule, const std::vector<int>& atoms, const std::string& symbol);
int count_internal_bonds(const Molecule& molecule, const std::vector<int>& atoms);
int count_cycle_double_bonds(const Molecule& molecule, const std::vector<int>& cycle);
bool no_cumulated_double_bonds(const Molecule& molecule, const std::vector<int>& atoms);
bool has_exocyclic_multiple_bond(const Molecule& molecule, int atom, const std::set<int>& set);
bool uncharged_without_exocyclic_multiple_bonds(const Molecule& molecule, const std::vector<int>& atoms,
                                                const std::set<int>& set);
std::map<int, int> ring_degree_map(const Molecule& molecule, const std::vector<int>& atoms, const std::set<int>& set);
// The ring of k atoms through the first two fusion atoms and the other ring, each a
// walk from the first fusion atom to the second.
bool split_fused_bicycle(const Molecule& molecule, const std::vector<int>& fusion_atoms, const std::set<int>& set, int k,
                         std::vector<int>& ring_k, std::vector<int>& other);
std::vector<int> hetero_distance_multiset(const Molecule& molecule, const std::vector<int>& cycle);
std::vector<int> hetero_gap_multiset(const Molecule& molecule, const std::vector<int>& cycle);
std::vector<int> read_degree_counts(const oc_json::Value& object);
RetainedRingSpec read_retained_monocycle_spec(const oc_json::Value& row);
bool json_int_multiset_equals(const oc_json::Value& array, const std::vector<int>& sorted);
bool json_bool_or(const oc_json::Value* value, bool fallback);
// The i-th atom of the walk takes the i-th text, for i below n.
LocantList zip_locants(const std::vector<int>& walk, const std::vector<std::string>& locants, size_t n);
int locant_leading_number(const std::string& locant);
// The lowest locant among the C and N atoms whose bonds inside the set sum to 2.
std::pair<int, std::string> lowest_indicated_hydrogen_locant(const Molecule& molecule, const LocantList& list,
                                                            const std::set<int>& set);
bool list_contains(const std::vector<int>& atoms, int atom);
size_t position_in(const std::vector<int>& atoms, int atom);

// For every atom of the list, the size of the smallest cycle through it inside the
// set; sorted.
std::vector<int> smallest_ring_sizes(const Molecule& molecule, const std::vector<int>& atoms, const std::set<int>& set);
std::vector<int> expand_value_counts(const std::vector<std::pair<int, int>>& counts);
// Stable, by the lowest indicated-hydrogen locant of each numbering.
void sort_numberings_by_key(const Molecule& molecule, std::vector<LocantList>& numberings, const std::set<int>& set);
std::vector<int> rotate_ring_to(const std::vector<int>& ring, size_t k);
std::vector<int> reverse_ring_keep_first(const std::vector<int>& ring);
int ring_position_distance(const std::vector<int>& atoms, int a, int b, int n);
std::vector<int> ring_neighbours_in_set(const Molecule& molecule, int atom, const std::set<int>& set);
bool fusion_atoms_bonded(const std::vector<int>& fusion_atoms, const Molecule& molecule);
bool set_numbered_match(RetainedRingMatch& match, const std::string& name, std::vector<LocantList> numberings);
bool set_named_match(RetainedRingMatch& match, const std::string& name);

}  // namespace quorvane::naming::oc
