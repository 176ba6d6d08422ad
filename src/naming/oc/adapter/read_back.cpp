#include "naming/oc/adapter/read_back.h"

#include <algorithm>
#include <exception>

#include "chem/smiles_writer.h"
#include "core/elements.h"
#include "core/valence_limits.h"
#include "naming/oc/base/name_parser.h"
#include "naming/oc/base/oc_unported.h"
#include "naming/oc/components/component_driver.h"
#include "naming/oc/components/composition.h"

namespace quorvane::naming::oc {
namespace {

// Pins every live atom's hydrogen count, so that moving a charge or a bond order
// below leaves the hydrogens where they were.
void pin_hydrogen_counts(MoleculeGraph& g) {
  for (int32_t a = 0; a < g.atom_slot_count; ++a)
    if (g.is_atom_live(a) && g.atoms[size_t(a)].explicit_h < 0)
      g.atoms[size_t(a)].explicit_h = int8_t(g.implicit_hydrogens(a));
}

bool metal_element(int elem) { return elem > 1 && is_metal_symbol(element_symbol(elem)); }

}  // namespace

void refuse_over_valent_atoms(const AdaptedMolecule& adapted) {
  const Molecule& m = adapted.molecule;
  for (const int i : m.atom_indices) {
    const Molecule::Atom& at = m.atom(i);
    if (is_metal_symbol(at.symbol)) continue;
    int valence = at.total_h;
    for (const int n : m.neighbors(i)) valence += m.bond_order(i, n);
    if (valence > group_valence_limit(element_number(at.symbol)))
      throw OcUnported("a " + at.symbol + " atom of valence " + std::to_string(valence) +
                       ", more than its element takes");
  }
}

std::string read_back_identity(const MoleculeGraph& graph) {
  MoleculeGraph g = graph.copy_structure();
  // Atom maps say which atom of a reaction is which, no part of the structure a
  // name states: a mapped drawing reads back as the same drawing unmapped.
  for (int32_t a : g.atom_slots()) g.atoms[size_t(a)].atom_map = 0;
  normalize_pentavalent_nitrogen(g);
  pin_hydrogen_counts(g);
  // A metal hydride drawn with its hydrogens on the metal is the salt its name
  // states (aluminium hydride: Al3+ and three H-).
  const int32_t slots = g.atom_slot_count;
  for (int32_t a = 0; a < slots; ++a) {
    if (!g.is_atom_live(a) || !metal_element(g.atoms[size_t(a)].elem)) continue;
    for (const int32_t h : g.neighbors(a))
      if (g.atoms[size_t(h)].elem == 1) {
        g.remove_bond(g.bond_between(a, h));
        g.atoms[size_t(h)].charge = int8_t(g.atoms[size_t(h)].charge - 1);
        g.atoms[size_t(a)].charge = int8_t(g.atoms[size_t(a)].charge + 1);
      }
    const int implicit = std::max<int>(0, g.atoms[size_t(a)].explicit_h);
    g.atoms[size_t(a)].explicit_h = 0;
    g.atoms[size_t(a)].charge = int8_t(g.atoms[size_t(a)].charge + implicit);
    for (int i = 0; i < implicit; ++i) g.add_atom(1, 0, -1, 0, 0);
  }
  for (int32_t b = 0; b < g.bond_slot_count; ++b) {
    if (!g.is_bond_live(b)) continue;
    const BondRecord& br = g.bonds[size_t(b)];
    if (br.bond_type == BT_HYDROGEN) continue;
    AtomRecord& x = g.atoms[size_t(br.atom1)];
    AtomRecord& y = g.atoms[size_t(br.atom2)];
    const bool mx = metal_element(x.elem), my = metal_element(y.elem);
    if (mx != my && br.order == 1 && x.elem != 1 && y.elem != 1 && x.elem != 6 && y.elem != 6) {
      // A metal halide, hydroxide or alkoxide drawn bonded is the salt its name states.
      AtomRecord& metal = mx ? x : y;
      AtomRecord& other = mx ? y : x;
      metal.charge = int8_t(metal.charge + 1);
      other.charge = int8_t(other.charge - 1);
      g.remove_bond(b);
      continue;
    }
    if (br.order != 1 || br.aromatic) continue;
    for (const bool first : {true, false}) {
      const int32_t c = first ? br.atom1 : br.atom2, o = first ? br.atom2 : br.atom1;
      AtomRecord& ca = g.atoms[size_t(c)];
      AtomRecord& oa = g.atoms[size_t(o)];
      if (oa.elem != 8 || oa.charge != -1 || ca.charge < 1 || ca.elem == 6 || ca.elem == 1 || ca.aromatic) continue;
      if (g.neighbors(o).size() != 1 || oa.explicit_h > 0) continue;
      g.bonds[size_t(b)].order = 2;
      g.bonds[size_t(b)].bond_type = BT_DOUBLE;
      ca.charge = int8_t(ca.charge - 1);
      oa.charge = 0;
      break;
    }
  }
  return write_smiles(g);
}

std::string name_structure(const MoleculeGraph& graph, std::vector<NamedComponent>& records) {
  return name_structure(graph, to_naming_molecule(graph), records);
}

namespace {
std::string name_adapted(const MoleculeGraph& graph, const AdaptedMolecule& adapted,
                         std::vector<NamedComponent>& records);
}  // namespace

std::string name_structure(const MoleculeGraph& graph, const AdaptedMolecule& adapted,
                           std::vector<NamedComponent>& records) {
  if (adapted.ring_pair_letters.empty()) return name_adapted(graph, adapted, records);
  // A ring pair is cited as cis or trans; where the name cannot say so, its atoms
  // keep their letters ((1r,4r)-...).
  try {
    return name_adapted(graph, adapted, records);
  } catch (const std::exception&) {
    return name_adapted(graph, with_ring_pair_letters(adapted), records);
  }
}

namespace {
std::string name_adapted(const MoleculeGraph& graph, const AdaptedMolecule& adapted,
                         std::vector<NamedComponent>& records) {
  records.clear();
  refuse_over_valent_atoms(adapted);
  std::vector<NamedComponent> named;
  const std::string name = name_molecule_components(adapted.molecule, named, true);
  if (name.empty()) return name;
  // A name the parser cannot build is not given either: nothing would show that it
  // stands for the drawing.
  MoleculeGraph back;
  try {
    back = read_whole_name(name);
  } catch (const std::exception& e) {
    throw OcUnported("the name '" + name + "' does not read back (" + e.what() + ")");
  }
  if (read_back_identity(back) != read_back_identity(graph))
    throw OcUnported("the name '" + name + "' reads back to another structure");
  records = std::move(named);
  return name;
}
}  // namespace

}  // namespace quorvane::naming::oc
