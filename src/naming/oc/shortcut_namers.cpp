/*
 * Names small species and simple substituents by exact match on element, charge, hydrogen count
 * and bond order, against fixed tables and the rule document. The three namers share no state:
 * each returns true with the text in out, or false with out left untouched. Charged parent atoms
 * are refused with an exception rather than a false.
 */
#include "naming/oc/shortcut_namers.h"

#include "naming/oc/namer_rules.h"
#include "naming/oc/oc_unported.h"

namespace quorvane::naming::oc {
namespace {

// 0 means that the two atoms are not bonded; no case or table row below accepts that order, so an
// unbonded pair is declined without a check of its own.
int bond_order(const Molecule& m, int a, int b) {
  const Molecule::Bond* bond = m.bond_between(a, b);
  return bond ? bond->order : 0;
}

}  // namespace

bool name_single_atom_species(const Molecule& m, const std::set<int>& atoms, std::string& out) {
  if (atoms.size() != 1) return false;
  const Molecule::Atom& a = m.atom(*atoms.begin());
  struct Row {
    const char* symbol;
    int charge, hydrogens;
    const char* name;
  };
  static const Row rows[] = {
      {"O", 0, 2, "water"},     {"O", -1, 1, "hydroxide"}, {"O", -2, 0, "oxide"},       {"N", 1, 4, "ammonium"},
      {"N", 0, 3, "ammonia"},   {"N", -1, 2, "azanide"},   {"S", -2, 0, "sulfide"},     {"S", -1, 1, "sulfanide"},
      {"S", 0, 2, "hydrogen sulfide"}, {"F", 0, 1, "hydrogen fluoride"}, {"Cl", 0, 1, "hydrogen chloride"},
      {"Br", 0, 1, "hydrogen bromide"}, {"I", 0, 1, "hydrogen iodide"},
  };
  // All three fields must agree: O with charge -1 and one hydrogen is hydroxide, while O with
  // charge -1 and none matches no row.
  for (const Row& r : rows)
    if (a.symbol == r.symbol && a.charge == r.charge && a.total_h == r.hydrogens) {
      out = r.name;
      return true;
    }
  // Reached only when no row fits, for a bare atom of charge -1; an element without an entry in
  // the rule map is declined.
  if (a.charge == -1 && a.total_h == 0)
    if (const std::string* anion = rules_text_find(namer_rules().single_atom_anions.map, a.symbol)) {
      out = *anion;
      return true;
    }
  return false;
}

bool name_by_shortcut(const Molecule& m, const std::set<int>& atoms, const SubgraphNamer&, std::string& out) {
  // An oxoacid or its anion: a central atom bonded only to terminal oxygens.
  int central = -1;
  // Exactly one atom may be something other than oxygen; a second one, or a set of oxygens alone,
  // ends the attempt.
  for (const int a : atoms)
    if (m.atom(a).symbol != "O") {
      if (central >= 0) return false;
      central = a;
    }
  if (central < 0) return false;
  const Molecule::Atom& c = m.atom(central);
  if (c.total_h != 0 || c.isotope != 0) return false;
  int single = 0, doubled = 0, hydroxy = 0, charge = c.charge;
  for (const int o : atoms) {
    if (o == central) continue;
    const Molecule::Atom& oa = m.atom(o);
    // The degree test turns away an oxygen that also bonds to something else, as in an ester, so
    // only terminal oxygens are counted.
    if (m.degree(o) != 1 || oa.isotope != 0 || !oa.h_isotopes.empty()) return false;
    const int order = bond_order(m, central, o);
    // Starts from the central atom's own charge, so the sum is the net charge of the whole
    // species.
    charge += oa.charge;
    if (order == 2 && oa.charge == 0 && oa.total_h == 0) {
      ++doubled;
    } else if (order == 1 && ((oa.charge == 0 && oa.total_h == 1) || (oa.charge == -1 && oa.total_h == 0))) {
      ++single;
      hydroxy += oa.total_h;
    } else {
      return false;
    }
  }
  if (int(atoms.size()) != 1 + single + doubled) return false;
  for (const oc_json::Value& spec : namer_rules().parent_groups.replacement_parent_oxoacid_specs->as_array()) {
    const oc_json::Value* want_charge = spec.find("charge");
    // A spec without a charge entry stands for a neutral central atom.
    if (spec.at("central").as_string() != c.symbol || spec.at("single_o").as_int() != single ||
        spec.at("double_o").as_int() != doubled || c.charge != (want_charge ? want_charge->as_int() : 0))
      continue;
    const std::string& acid = spec.at("name").as_string();
    const std::string& anion = spec.at("ester_suffix").as_string();
    // A positive central atom is balanced by one O- per unit of charge, so the acid has that many
    // fewer hydroxy groups. With N+, one =O, one OH and one O-, single is 2 and hydroxy is 2 - 1 =
    // 1, at net charge 0. Without the hydrogen, the charge is -(2 - 1) = -1 and the anion name is
    // taken.
    if (charge == 0 && hydroxy == single - c.charge) {
      out = acid;
    } else if (hydroxy == 0 && charge == -(single - c.charge)) {
      // Partly protonated anions come last: P with one =O, one OH and two O- has hydroxy 1 and
      // charge -2, giving "hydrogen " before the anion name.
      out = anion;
    } else if (hydroxy == 1 && charge < 0) {
      out = "hydrogen " + anion;
    } else if (hydroxy == 2 && charge < 0) {
      out = "dihydrogen " + anion;
    } else {
      return false;
    }
    return true;
  }
  return false;
}

std::string apply_charge_spelling(const std::string& text, const Molecule& m, const std::vector<int>& numbering,
                                  const LocantMap&, const std::string&) {
  // The text passes through unchanged only if every numbered atom is neutral; a single charged one
  // throws OcUnported.
  for (const int a : numbering)
    if (m.atom(a).charge != 0) throw OcUnported("charged parent atoms are not spelled yet");
  return text;
}

std::string anionic_substituent_form(const Molecule&, const NameParts&, const std::vector<int>&, const LocantMap&) {
  return "";
}

bool name_heteroatom_prefix(const Molecule& m, int root, const std::set<int>&, int attachment, const SubgraphNamer&,
                            std::string& out) {
  // A terminal O, N or S on the attachment atom.
  const Molecule::Atom& a = m.atom(root);
  if (m.degree(root) != 1 || a.charge != 0 || a.isotope != 0 || !a.h_isotopes.empty()) return false;
  const int order = bond_order(m, root, attachment);
  struct Row {
    const char* symbol;
    int order, hydrogens;
    const char* prefix;
  };
  static const Row rows[] = {{"O", 1, 1, "hydroxy"}, {"O", 2, 0, "oxo"},         {"N", 1, 2, "amino"},
                             {"N", 2, 1, "imino"},   {"S", 1, 1, "sulfanyl"},    {"S", 2, 0, "sulfanylidene"}};
  // Bond order and hydrogens are matched together, so OH on a single bond is hydroxy and a bare O
  // on a double bond is oxo.
  for (const Row& r : rows)
    if (a.symbol == r.symbol && order == r.order && a.total_h == r.hydrogens) {
      out = r.prefix;
      return true;
    }
  return false;
}

}  // namespace quorvane::naming::oc
