/*
 * Compares two molecule graphs in two stages, connectivity first and stereochemistry second. Each
 * graph is written out and read back as SMILES, then flattened to a Kekule text without stereo
 * marks, and equal texts count as equal constitution. The stereo stage gathers CIP labels of
 * centres and configurations of double bonds into a sorted signature, keyed by atom classes that
 * are refined on a copy without terminal hydrogens or stereo. Signatures are built only once the
 * constitutions and the stereo element fingerprints agree.
 */
#include "naming/n2s/pipeline/structure_comparison.h"

#include <algorithm>

#include "chem/aromaticity.h"
#include "chem/canonical_ranking.h"
#include "chem/double_bond_marks.h"
#include "chem/kekule_matching.h"
#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "chem/stereo_descriptors.h"
#include "chem/stereo_perception.h"
#include "naming/n2s/stereo/name_stereo.h"

namespace quorvane::naming {
namespace {

// Removed atoms keep their slot, so a plain count up to atom_slot_count would meet dead ones. The
// result is in ascending slot order.
std::vector<int32_t> live_atoms(const MoleculeGraph& g) {
  std::vector<int32_t> out;
  for (int32_t a = 0; a < g.atom_slot_count; ++a)
    if (g.is_atom_live(a)) out.push_back(a);
  return out;
}

}  // namespace

// A graph that cannot be written or reread does not stop the comparison: a std::exception yields a
// plain copy, with its own numbering and hydrogens.
MoleculeGraph normalise_for_comparison(const MoleculeGraph& g) {
  try {
    return parse_smiles(write_smiles(g.copy_structure()));
  } catch (const std::exception&) {
    return g.copy_structure();
  }
}

// Folds a neutral hydrogen with iso 0 or 1 and a single non-hydrogen neighbour into that
// neighbour's count. Deuterium, bridging hydrogens and H2 stay as atoms.
MoleculeGraph fold_terminal_hydrogens(MoleculeGraph g) {
  std::map<int32_t, int> counts;
  std::vector<int32_t> folded;
  for (int32_t a : live_atoms(g)) {
    const AtomRecord& r = g.atoms[size_t(a)];
    if (r.elem != 1 || (r.iso != 0 && r.iso != 1) || r.charge != 0) continue;
    const std::vector<int32_t> n = g.neighbors(a);
    if (n.size() != 1 || g.atoms[size_t(n[0])].elem == 1) continue;
    ++counts[n[0]];
    folded.push_back(a);
  }
  if (folded.empty()) return g;
  // Totals are worked out before any atom goes, while the graph that implicit_hydrogens reads is
  // still whole. A negative explicit_h means no stored count; a stored 1 with two folded hydrogens
  // becomes 3.
  std::map<int32_t, int> new_counts;
  for (const auto& [atom, n] : counts) {
    const int8_t explicit_h = g.atoms[size_t(atom)].explicit_h;
    new_counts[atom] = (explicit_h >= 0 ? explicit_h : g.implicit_hydrogens(atom)) + n;
  }
  for (int32_t h : folded) g.remove_atom(h);
  for (const auto& [atom, n] : new_counts) g.atoms[size_t(atom)].explicit_h = int8_t(n);
  return g;
}

std::string constitution_smiles(MoleculeGraph g) {
  g = fold_terminal_hydrogens(std::move(g));
  perceive_aromaticity(g, RingSet{});
  // The assignment lists the double bonds; the other aromatic bonds are single.
  const std::map<int32_t, int> doubles = rdkit_arom::kekule_assign(g);
  for (int32_t bond = 0; bond < g.bond_slot_count; ++bond) {
    BondRecord& b = g.bonds[size_t(bond)];
    if (!g.is_bond_live(bond) || !is_aromatic_bond(b)) continue;
    const auto it = doubles.find(bond);
    const int order = it == doubles.end() ? 1 : it->second;
    b.order = uint8_t(order);
    b.aromatic = 0;
    b.bond_type = order >= 2 ? 1 : 0;
  }
  // Clearing the marks here and on the atoms below makes the text blind to stereo, so enantiomers
  // share one constitution.
  for (int32_t b = 0; b < g.bond_slot_count; ++b) {
    g.bonds[size_t(b)].aromatic = 0;
    g.bonds[size_t(b)].stereo = 0;
  }
  for (int32_t a = 0; a < g.atom_slot_count; ++a) {
    g.atoms[size_t(a)].aromatic = 0;
    if (g.is_atom_live(a)) g.atoms[size_t(a)].chirality = 0;
  }
  return write_smiles(g);
}

// The second pass writes from the atom order of the first text instead of that of the input graph.
// If the first text cannot be reread, it is itself the result.
std::string canonical_constitution(const MoleculeGraph& g) {
  const std::string t = constitution_smiles(g.copy_structure());
  try {
    return constitution_smiles(parse_smiles(t));
  } catch (const std::exception&) {
    return t;
  }
}

AtomClasses refine_atom_classes(const MoleculeGraph& h) {
  const std::vector<int32_t> atoms = live_atoms(h);
  AtomClasses classes;
  // The seed joins element and degree: a carbon with three bonds starts as 6003.
  for (int32_t a : atoms) classes[a] = h.atoms[size_t(a)].elem * 1000 + int(h.incident_bonds(a).size());
  for (int pass = 0; pass < 120; ++pass) {
    std::map<std::vector<int>, int> seen;
    AtomClasses next;
    for (int32_t a : atoms) {
      std::vector<int> codes;
      for (int32_t b : h.incident_bonds(a)) {
        const int32_t o = h.other_atom(b, a);
        const auto it = classes.find(o);
        // The factor 8 keeps bond order and neighbour class apart: a double bond to class 5 gives
        // 2 + 8 * 5 = 42.
        codes.push_back(h.bonds[size_t(b)].order + 8 * (it == classes.end() ? 0 : it->second));
      }
      // Sorting removes the influence of bond sequence, and the atom's own class in front keeps
      // atoms apart once they have been split.
      std::sort(codes.begin(), codes.end());
      codes.insert(codes.begin(), classes[a]);
      const auto found = seen.find(codes);
      if (found != seen.end()) {
        next[a] = found->second;
      } else {
        const int id = int(seen.size()) + 1;
        seen.emplace(std::move(codes), id);
        next[a] = id;
      }
    }
    // Ids are dealt from 1 in order of first appearance, so once no class splits further, a pass
    // reproduces the previous numbering and ends the loop.
    const bool changed = next != classes;
    classes = std::move(next);
    if (!changed) break;
  }
  return classes;
}

// Finds the highest-ranked neighbour and whether it stands alone at the top; a positive comparison
// means the later candidate outranks the current one. No neighbour gives {-1, false}, a tie
// {choice, false}.
std::pair<int32_t, bool> top_cip_neighbour(const MoleculeGraph& g, int32_t atom, int32_t excluded) {
  std::vector<int32_t> n;
  for (int32_t x : g.neighbors(atom))
    if (x != excluded) n.push_back(x);
  if (n.empty()) return {-1, false};
  int32_t choice = n[0];
  for (size_t i = 1; i < n.size(); ++i)
    if (cip_compare_ligands(g, atom, choice, n[i]) > 0) choice = n[i];
  for (int32_t x : n)
    if (x != choice && cip_compare_ligands(g, atom, choice, x) == 0) return {choice, false};
  return {choice, true};
}

int32_t first_reference_neighbour(const MoleculeGraph& g, int32_t atom, int32_t excluded) {
  const std::vector<int32_t> order = smiles_neighbor_order(g, atom, excluded);
  return order.empty() ? -1 : order[0];
}

int double_bond_cip_configuration(const MoleculeGraph& g, int32_t a, int32_t b) {
  const auto [pa, ua] = top_cip_neighbour(g, a, b);
  const auto [pb, ub] = top_cip_neighbour(g, b, a);
  if (!ua || !ub) return 0;
  const int32_t ra = first_reference_neighbour(g, a, b);
  const int32_t rb = first_reference_neighbour(g, b, a);
  if (ra < 0 || rb < 0) return 0;
  const int32_t bond = g.bond_between(a, b);
  const int m = bond < 0 ? 0 : g.bonds[size_t(bond)].stereo;
  if (m != 6 && m != 7) return 0;
  // The mark relates the two reference neighbours, and each end whose top neighbour is not its
  // reference flips the sense. Mark 6 with both ends matching sums to 3 and gives 1; with one end
  // matching it sums to 2 and gives -1.
  const int odd = (m == 6) + (pb == rb) + (pa == ra);
  return odd % 2 == 1 ? 1 : -1;
}

// A bond lies in a ring when its far end can still be reached with that bond left out. A simple
// ring atom gives 2, a fusion atom of two rings 3, a spiro atom 4.
int ring_bond_count(const MoleculeGraph& g, int32_t atom) {
  int count = 0;
  for (int32_t skip : g.incident_bonds(atom)) {
    const int32_t target = g.other_atom(skip, atom);
    std::vector<char> seen(size_t(g.atom_slot_count), 0);
    std::vector<int32_t> stack{atom};
    seen[size_t(atom)] = 1;
    bool reached = false;
    while (!stack.empty() && !reached) {
      const int32_t x = stack.back();
      stack.pop_back();
      for (int32_t b : g.incident_bonds(x)) {
        if (b == skip) continue;
        const int32_t y = g.other_atom(b, x);
        if (y == target) {
          reached = true;
          break;
        }
        if (!seen[size_t(y)]) {
          seen[size_t(y)] = 1;
          stack.push_back(y);
        }
      }
    }
    if (reached) ++count;
  }
  return count;
}

StereoSignature stereo_signature(MoleculeGraph g) {
  perceive_aromaticity(g, RingSet{});
  bool marked = false;
  for (int32_t b = 0; b < g.bond_slot_count && !marked; ++b)
    marked = g.bonds[size_t(b)].stereo == 6 || g.bonds[size_t(b)].stereo == 7;
  if (!marked) perceive_stereo(g);
  // Removing atoms leaves the other indices unchanged, so classes found on h can be looked up with
  // atoms of g. A folded hydrogen has no class and reads as -1.
  MoleculeGraph h = fold_terminal_hydrogens(g.copy_structure());
  for (int32_t a = 0; a < h.atom_slot_count; ++a)
    if (h.is_atom_live(a)) h.atoms[size_t(a)].chirality = 0;
  for (int32_t b = 0; b < h.bond_slot_count; ++b)
    if (h.is_bond_live(b)) h.bonds[size_t(b)].stereo = 0;
  const AtomClasses classes = refine_atom_classes(h);
  auto class_of = [&](int32_t a) {
    const auto it = classes.find(a);
    return it == classes.end() ? -1 : it->second;
  };
  StereoSignature s;
  for (int32_t j : live_atoms(g)) {
    // Lower-case r and s count only on atoms with fewer than three ring bonds, which leaves out
    // ring fusion and spiro atoms.
    const char label = cip_atom_label(g, j);
    if (label == 'R') s.centres.emplace_back(class_of(j), 0);
    else if (label == 'S') s.centres.emplace_back(class_of(j), 1);
    else if ((label == 'r' || label == 's') && ring_bond_count(g, j) < 3)
      s.centres.emplace_back(class_of(j), label == 'r' ? 2 : 3);
  }
  for (int32_t b = 0; b < g.bond_slot_count; ++b) {
    if (!g.is_bond_live(b) || g.bonds[size_t(b)].order != 2) continue;
    const int32_t a1 = g.bonds[size_t(b)].atom1, a2 = g.bonds[size_t(b)].atom2;
    const int c1 = class_of(a1), c2 = class_of(a2);
    if (c1 < 0 || c2 < 0) continue;
    const int code = double_bond_cip_configuration(g, a1, a2);
    if (code == 0) continue;
    // The smaller class goes first, so the key does not depend on which end is atom1: classes 12
    // and 3 give 3000012.
    s.double_bonds.emplace_back(int64_t(std::min(c1, c2)) * 1000000 + std::max(c1, c2), code == 1 ? 0 : 1);
  }
  std::sort(s.centres.begin(), s.centres.end());
  std::sort(s.double_bonds.begin(), s.double_bonds.end());
  return s;
}

StructureComparison compare_structures(const MoleculeGraph& a, const MoleculeGraph& b) {
  const MoleculeGraph na = normalise_for_comparison(a);
  const MoleculeGraph nb = normalise_for_comparison(b);
  StructureComparison c;
  c.canonical_a = canonical_constitution(na);
  c.canonical_b = canonical_constitution(nb);
  c.same_constitution = c.canonical_a == c.canonical_b;
  // The fingerprints read the graphs as they were passed in, while the signatures below read the
  // normalised ones.
  c.same_stereo_elements = !c.same_constitution || stereo_element_fingerprint(a) == stereo_element_fingerprint(b);
  c.same_stereo = c.same_constitution && c.same_stereo_elements &&
                  stereo_signature(na.copy_structure()) == stereo_signature(nb.copy_structure());
  return c;
}

}  // namespace quorvane::naming
