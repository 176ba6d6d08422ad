/*
 * Gives whole-component names without the general naming route. `name_by_shortcuts` offers the
 * component to a series of specialised namers, and the first one that accepts it decides the name.
 * This works because a namer that refuses leaves `out` alone, so the next one starts afresh.
 * Single atoms with their hydrogens have a separate entry, `name_simple_inorganic_species`, which
 * the chain does not call.
 */
#include "naming/oc/ions/shortcut_namers.h"

#include "naming/oc/base/namer_rules.h"
#include "naming/oc/base/oc_unported.h"
#include "naming/oc/base/vocabulary.h"
#include "naming/oc/groups/cation_suffixes.h"
#include "naming/oc/groups/characteristic_groups.h"
#include "naming/oc/ions/homonuclear_chains.h"
#include "naming/oc/ions/organic_oxoacids.h"
#include "naming/oc/ions/oxoacid_names.h"
#include "naming/oc/ions/carbocations.h"
#include "naming/oc/ions/organometallics.h"
#include "naming/oc/ions/parent_hydrides.h"
#include "naming/oc/ions/shortcut_walks.h"
#include "naming/oc/ions/sulfur_oxides.h"
#include "naming/oc/retained/retained_rings.h"

namespace quorvane::naming::oc {

// The sources are tried from the most specific to the general: cation list, anion map, fixed
// table, then the hydride with an ending. Here `out` is cleared first, so it is empty on false
// instead of keeping its old text.
bool name_simple_inorganic_species(const Molecule& m, const std::set<int>& atoms, std::string& out) {
  out.clear();
  if (atoms.size() != 1) return false;
  const Molecule::Atom& a = m.atom(*atoms.begin());
  const NamerRules& rules = namer_rules();
  if (rules.single_atom_cations.count(a.symbol) && a.charge >= 1) {
    out = element_entry(a.symbol).name;
    return true;
  }
  // A negative atom whose element is in this map never reaches the table, whatever its hydrogen
  // count. Adding oxygen to the map would therefore hide the "hydroxide" row.
  if (a.charge < 0)
    if (const std::string* anion = rules_text_find(rules.single_atom_anions.map, a.symbol)) {
      out = *anion;
      return true;
    }
  struct Row {
    const char* symbol;
    int charge, hydrogens;
    const char* name;
  };
  static const Row rows[] = {
      {"N", 1, 4, "ammonium"},          {"N", 0, 3, "ammonia"},           {"O", -1, 1, "hydroxide"},
      {"O", 0, 2, "water"},             {"O", -2, 0, "oxide"},            {"S", -2, 0, "sulfide"},
      {"N", -1, 2, "azanide"},          {"O", 1, 3, "oxonium"},           {"S", -1, 1, "sulfanide"},
      {"P", 1, 4, "phosphanium"},       {"H", 1, 0, "hydron"},            {"H", -1, 0, "hydride"},
      {"Se", -2, 0, "selenide"},        {"F", 0, 1, "hydrogen fluoride"}, {"Cl", 0, 1, "hydrogen chloride"},
      {"Br", 0, 1, "hydrogen bromide"}, {"I", 0, 1, "hydrogen iodide"},
  };
  // Symbol, charge and hydrogen count must all agree. The table comes before the hydride rule so
  // that NH4+ is called "ammonium" and not named from its hydride.
  for (const Row& r : rows)
    if (a.symbol == r.symbol && a.charge == r.charge && a.total_h == r.hydrogens) {
      out = r.name;
      return true;
    }
  // A neutral atom needs its full set of hydrogens: phosphorus with two instead of three is
  // refused.
  if (a.charge == 0 && element_entry(a.symbol).bonding_number != a.total_h) return false;
  const std::string* hydride = rules_text_find(rules.parent_groups.mononuclear_parent_hydrides.map, a.symbol);
  if (!hydride || hydride->empty()) return false;
  if (a.charge != 0 && a.charge != 1 && a.charge != -1) {
    // Other charges are not spelled by a hydride ending: decline rather than
    // write the neutral parent's name for an ion.
    return false;
  }
  out = *hydride;
  if (a.charge == 0) return true;
  const int b = element_entry(a.symbol).bonding_number, h = a.total_h;
  // The hydrogen count tells the two anion types apart. With a bonding number of 3, PH2- has one
  // hydrogen too few and gives "phosphanide", while BH4- has one too many and gives "boranuide".
  // AsH4+ gives "arsanium".
  const char* ending = a.charge == 1 && h == b + 1    ? "ium"
                       : a.charge == -1 && h == b - 1 ? "ide"
                       : a.charge == -1 && h == b + 1 ? "uide"
                                                      : nullptr;
  if (!ending) {
    // `out` already holds the neutral hydride's name at this point and has to be emptied again.
    out.clear();
    return false;
  }
  if (out.size() > 1 && out.back() == 'e') out.pop_back();
  out += ending;
  return true;
}

// Accepts exactly twelve carbon atoms forming two benzene rings with one bond between them, so the
// name needs no substituents.
bool name_biphenyl_assembly(const Molecule& m, const std::set<int>& atoms, std::string& out) {
  if (atoms.size() != 12) return false;
  for (const int a : atoms)
    if (m.atom(a).symbol != "C") return false;
  std::vector<std::pair<int, int>> links;
  for (const int a : atoms)
    for (const int n : m.neighbors(a)) {
      // Looking only at neighbours with a higher number counts each bond once.
      if (!atoms.count(n) || n <= a) continue;
      const Molecule::Bond* bond = m.bond_between(a, n);
      if (bond && !bond->in_small_ring) links.emplace_back(a, n);
    }
  if (links.size() != 1) return false;
  const auto [first, second] = links[0];
  // Each half is collected with the other end of the link blocked, and both must pass.
  // Phenylcyclohexane also has a single link and two halves of six, but its saturated ring is not
  // benzene.
  for (const auto& [end, other] : {std::pair<int, int>{first, second}, std::pair<int, int>{second, first}}) {
    const std::set<int> side = branch_atoms_avoiding(m, atoms, end, {other});
    if (side.size() != 6) return false;
    const std::vector<int> ring = ring_cycle_order(m, side);
    RetainedRingMatch match;
    if (ring.empty() || !get_retained_ring(m, ring, match) || match.name != "benzene") return false;
  }
  out = "1,1'-biphenyl";
  return true;
}

bool name_by_shortcuts(const Molecule& m, const std::set<int>& atoms, const SubstituentNamer& namer,
                       std::string& out) {
  // The fixed order of the chain; the sulfoximine namer must run before the
  // sulfoxide namer, the substituted parent hydride is the last resort.
  // Switching ring assemblies off switches their shortcut off too.
  if (!oc_feature_disabled("ring_assembly") && name_biphenyl_assembly(m, atoms, out)) return true;
  // Esters are tried before free acids; the free-acid namer refuses any centre with an ester
  // oxygen, so the two do not compete.
  if (name_oxoacid_ester(m, atoms, namer, out)) return true;
  if (name_free_oxoacid(m, atoms, out)) return true;
  if (name_phosphinic_acid(m, atoms, namer, out)) return true;
  if (name_phosphonic_acid_or_ester(m, atoms, namer, out)) return true;
  if (name_boronic_or_borinic_acid(m, atoms, namer, out)) return true;
  if (name_sulfoximine(m, atoms, namer, out)) return true;
  if (name_sulfoxide(m, atoms, out)) return true;
  if (name_homonuclear_chain_parent(m, atoms, namer, out)) return true;
  // The carbenium and metal namers come after this one, so they see only what it has refused.
  if (name_substituted_parent_hydride(m, atoms, namer, out)) return true;
  if (name_carbenium_ion(m, atoms, namer, out)) return true;
  if (name_organomercury(m, atoms, namer, out)) return true;
  if (name_fixed_state_organometallic(m, atoms, namer, out)) return true;
  return false;
}

}  // namespace quorvane::naming::oc
