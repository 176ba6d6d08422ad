/*
 * Labels the atoms of a structure by one of three routes: the locants of its generated name, those
 * of a matched natural-product skeleton, or a plain count in slot order. Each route returns a map
 * from atom slot to label and, if that map is empty, a message saying why, which
 * atom_numbering_status turns into the status line. Labels pass through in_scope, so hydrogens get
 * none. Work that needs the namer is checked against the atom budget first.
 */
#include "naming/oc/adapter/number_atoms.h"

#include <exception>
#include <vector>

#include "naming/oc/adapter/naming_adapter.h"
#include "naming/oc/adapter/read_back.h"
#include "naming/oc/adapter/skeleton_numbering.h"
#include "naming/oc/components/component_driver.h"

namespace quorvane::naming::oc {
namespace {

// Without all_heavy_atoms only carbon passes, so the nitrogen of pyridine gets no label by
// default.
bool in_scope(const MoleculeGraph& g, int32_t atom, const AtomNumberingOptions& o) {
  if (!g.is_atom_live(atom)) return false;
  const int elem = g.atoms[size_t(atom)].elem;
  return elem != 1 && (o.all_heavy_atoms || elem == 6);
}

AtomNumbering by_name(const MoleculeGraph& g, const AtomNumberingOptions& o) {
  AtomNumbering out;
  out.mode = 0;
  if (g.live_atom_count == 0) {
    out.message = "nothing drawn";
    return out;
  }
  out.message = naming_budget_refusal(g);
  if (!out.message.empty()) return out;

  AdaptedMolecule adapted;
  try {
    adapted = to_naming_molecule(g);
  } catch (const std::exception& e) {
    out.message = std::string("cannot be named: ") + e.what();
    return out;
  }
  std::vector<NamedComponent> records;
  try {
    // The molecule adapted above is passed in, so that the atom indices in records match
    // adapted.source_atoms, which the lookup below relies on.
    name_structure(g, adapted, records);
  } catch (const std::exception& e) {
    out.message = std::string("the namer declined this structure: ") + e.what();
    return out;
  }
  const auto source = [&](int index) {
    return index < 0 || size_t(index) >= adapted.source_atoms.size() ? -1 : adapted.source_atoms[size_t(index)];
  };
  const auto label = [&](int index, const std::string& locant) {
    const int32_t atom = source(index);
    // emplace keeps a label that is already there, so the order of the loops below decides which
    // locant wins.
    if (atom >= 0 && in_scope(g, atom, o)) out.labels.emplace(atom, locant);
  };
  // The parent's own locants first; an ester's alkyl words are numbered as the
  // word numbers them, never over a parent atom.
  for (const NamedComponent& r : records) {
    if (!r.has_parts) continue;
    for (const auto& [locant, index] : r.parts.locant_atoms) label(index, locant);
  }
  for (const NamedComponent& r : records) {
    if (!r.has_parts) continue;
    for (const auto& [index, locant] : r.parts.front_modifier_atom_locants) label(index, locant);
    for (const auto& [index, locant] : r.parts.n_locant_nitrogens) {
      const int32_t atom = source(index);
      if (atom < 0) continue;
      // The old label has to go first, since label() would not replace it. An empty locant thus
      // leaves the nitrogen without a label.
      out.labels.erase(atom);
      if (!locant.empty()) label(index, locant);
    }
  }
  if (out.labels.empty()) out.message = "the name carries no locants for these atoms (a one-atom or wholly retained parent)";
  return out;
}

AtomNumbering by_natural_product(const MoleculeGraph& g, const AtomNumberingOptions& o) {
  AtomNumbering out;
  out.mode = 3;
  NpNumbering np;
  if (!number_by_natural_product(g, np)) {
    out.message = "no natural-product skeleton recognised here (steroid, terpene, alkaloid families only)";
    return out;
  }
  for (const auto& [atom, locant] : np.atom_locants)
    if (in_scope(g, atom, o)) out.labels[atom] = locant;
  if (out.labels.empty()) out.message = "the " + np.skeleton_name + " numbering covers no atom in scope";
  return out;
}

}  // namespace

std::string naming_budget_refusal(const MoleculeGraph& g) {
  int heavy = 0;
  // Adds 1 for each atom that is not hydrogen, over all components together, so many small salts
  // can exceed the budget as one large molecule can.
  for (int32_t a : g.atom_slots()) heavy += g.atoms[size_t(a)].elem != 1;
  if (heavy <= kNamingAtomBudget) return "";
  return "too large to name: " + std::to_string(heavy) + " heavy atoms (at most " +
         std::to_string(kNamingAtomBudget) + ")";
}

AtomNumbering number_in_canonical_order(const MoleculeGraph& g, const AtomNumberingOptions& o) {
  AtomNumbering out;
  out.mode = 1;
  int n = o.first_number;
  // The number rises only for atoms in scope: with first_number 5 and slots C, O, C, the carbons
  // get 5 and 6 by default.
  for (int32_t a = 0; a < g.atom_slot_count; ++a)
    if (in_scope(g, a, o)) out.labels[a] = std::to_string(n++);
  if (out.labels.empty()) out.message = o.all_heavy_atoms ? "no atoms to number" : "no carbon atoms to number";
  return out;
}

AtomNumbering number_atoms_by_name(const MoleculeGraph& g, const AtomNumberingOptions& o) {
  if (o.mode == 3) return by_natural_product(g, o);
  // Both modes give the same result, which reports mode 1. A mode other than 1, 2 or 3 falls
  // through to naming.
  if (o.mode == 1 || o.mode == 2) return number_in_canonical_order(g, o);
  return by_name(g, o);
}

std::string atom_numbering_status(const AtomNumbering& r, bool all_heavy_atoms) {
  if (r.labels.empty()) return "Number Atoms: " + (r.message.empty() ? std::string("nothing to number") : r.message);
  const char* scheme = r.mode == 0 ? "IUPAC locants" : r.mode == 3 ? "natural-product numbering" : "canonical order";
  return "numbered " + std::to_string(r.labels.size()) + (all_heavy_atoms ? " atoms (" : " carbons (") + scheme + ")";
}

// An empty string stands for an empty drawing, one over the budget and one the namer declines
// alike, so a caller that needs the reason has to use number_atoms_by_name.
std::string structure_name(const MoleculeGraph& g) {
  if (g.live_atom_count == 0 || !naming_budget_refusal(g).empty()) return "";
  try {
    std::vector<NamedComponent> records;
    return name_structure(g, records);
  } catch (const std::exception&) {
    return "";
  }
}

}  // namespace quorvane::naming::oc
