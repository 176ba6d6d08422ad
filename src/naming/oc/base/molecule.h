// The naming graph of the structure-to-name generator: atoms and bonds keyed by
// indices the builder chooses, each atom carrying its hydrogen counts, stereo
// descriptors as text and its aromatic flag, each bond a Kekule order 1, 2 or 3.
// Built from a MoleculeGraph by the naming adapter; namers build small derived
// molecules with the same two insertion operations.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace quorvane::naming {

class Molecule {
 public:
  struct Atom {
    int index = 0;
    std::string symbol;
    int charge = 0;
    int isotope = 0;
    std::string cip_label;  // "R", "S", "r", "s" or empty
    std::string chirality;  // "CW"/"CCW" for a configured centre without a CIP letter
    bool aromatic = false;
    int explicit_h = 0;  // pinned count plus folded hydrogen atoms
    int total_h = 0;     // pinned or implicit count plus folded hydrogen atoms
    std::vector<int> h_isotopes;
    std::string ring_relation;  // "cis", "trans" or empty
    int ring_partner = -1;
  };
  struct Bond {
    int index = 0;
    int a = 0;
    int b = 0;
    int order = 1;
    std::string stereo;  // "E", "Z" or empty
    bool in_small_ring = false;
  };

  std::map<int, Atom> atoms;
  std::map<int, Bond> bonds;
  std::vector<int> atom_indices;
  std::vector<int> bond_indices;
  std::unordered_map<int, std::vector<int>> adjacency;
  std::unordered_map<uint64_t, int> pair_index;
  // Filled by the first cyclic-atom query, dropped by every insertion.
  mutable std::optional<std::set<int>> cyclic_cache;
  // What the namers derive from the molecule as it stands (its characteristic
  // groups, its ring parents), each under a key of its own: every branch of a
  // large structure asks for them again. Dropped by every insertion.
  mutable std::unordered_map<std::string, std::shared_ptr<const void>> derived_cache;

  // index < 0 takes the largest index + 1 (1 in an empty molecule). Throws
  // std::invalid_argument "Atom idx already exists".
  Atom& add_atom(const std::string& symbol, int index, int charge, const std::string& cip_label,
                 const std::string& chirality, bool aromatic, int explicit_h, int total_h, int isotope);
  // Throws std::invalid_argument "Both atoms must exist", "Cannot bond an atom to
  // itself", "Atoms are already bonded" or "Bond idx already exists"; the
  // molecule is unchanged then.
  Bond& add_bond(int a, int b, int order, int index, const std::string& stereo, bool in_small_ring);

  // std::out_of_range for an index that is not in the molecule.
  const Atom& atom(int index) const { return atoms.at(index); }
  const Bond* bond_between(int a, int b) const;
  // The order of the bond joining them, 0 when they are not bonded.
  int bond_order(int a, int b) const {
    const Bond* bond = bond_between(a, b);
    return bond ? bond->order : 0;
  }
  // An index without neighbours gives one shared empty list.
  const std::vector<int>& neighbors(int a) const;
  int degree(int a) const { return int(neighbors(a).size()); }

  // Atoms on cycles, cached until the next insertion; with atoms excluded, those
  // of the rest that still lie on a cycle of the rest.
  std::set<int> cyclic_atoms(const std::set<int>& excluded = {}) const;

  static uint64_t pair_key(int a, int b);

  // The value derived under the key, made by `make` on the first request since the
  // last insertion (a throwing `make` stores nothing).
  template <class T, class Make>
  const T& derived(const std::string& key, Make&& make) const {
    if (const auto it = derived_cache.find(key); it != derived_cache.end())
      return *static_cast<const T*>(it->second.get());
    std::shared_ptr<const T> value = std::make_shared<const T>(make());
    const T& out = *value;
    derived_cache[key] = std::move(value);
    return out;
  }

  // Two of the candidates joined by a path that avoids `a` and both excluded sets
  // (a spiro union at `a`), in list order; the first such pair by index.
  bool find_linked_neighbour_pair(int a, const std::vector<int>& candidates, const std::set<int>& excluded_a,
                                  const std::set<int>& excluded_b, std::array<int, 2>& pair) const;
  // Some atom of the set lies on an aromatic ring inside the set that holds a
  // heteroatom and a double bond.
  bool set_has_heteroaromatic_ring(const std::set<int>& atoms) const;
  // A Cl, Br or I centre singly bonded to a terminal O-: read as oxo, not oxido
  // (defined with the oxoacid centres).
  bool is_halogen_oxo_bond(int centre, int oxygen) const;
};

// Atoms of `allowed` on a cycle made only of atoms of `allowed`.
std::set<int> cyclic_atoms_within(const Molecule& molecule, const std::set<int>& allowed);

int heavy_degree(const Molecule& molecule, int atom);
// The locants (1-based positions in the order) of the order's heteroatoms, one
// ascending group per element in replacement seniority (O, S, Se, Te, N, ...);
// a polycyclic parent with two or more elements first has one group of all of
// them. Throws the vocabulary's error for an unknown element.
std::vector<std::vector<int>> heteroatom_locant_groups(const Molecule& molecule, const std::vector<int>& order,
                                                       bool polycyclic);
// Breadth-first from the start, never entering an excluded atom.
std::set<int> collect_reachable_atoms(const Molecule& molecule, int start, const std::set<int>& excluded);
// Whether the atoms hold an anion not paired on a neighbouring cation (a sulfonate,
// not the oxide of a nitro group): with the whole component of a cation, a
// zwitterion, whose anion is the senior centre.
bool holds_unpaired_anion(const Molecule& molecule, const std::set<int>& atoms);
// A formyl or acyl carbon on the anchor: C bonded singly to it, one =O, at most one
// further neighbour, a carbon.
bool is_acyl_carbon(const Molecule& molecule, int anchor, int atom);
// A carbon with =O and an -O that has no other neighbour.
bool is_carboxyl_carbon(const Molecule& molecule, int atom);

}  // namespace quorvane::naming
