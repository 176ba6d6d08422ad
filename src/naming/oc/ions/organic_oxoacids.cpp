/*
 * Names a component built around one boron, phosphorus or arsenic atom as an organic acid, and for
 * some phosphorus and arsenic centres as an ester or diamide. Each routine sorts the centre's
 * neighbours into oxygen, carbon and, where allowed, nitrogen roles, and gives up on a neighbour
 * that fits none. The counts then pick the acid class, a check for senior groups follows, and the
 * carbon groups are named with the acid atoms excluded. The output is set once every part has a
 * name, so a failed try for phosphorus can be followed by one for arsenic.
 */
#include "naming/oc/ions/organic_oxoacids.h"

#include <algorithm>
#include <map>
#include <vector>

#include "naming/oc/base/name_text.h"
#include "naming/oc/base/namer_rules.h"
#include "naming/oc/groups/characteristic_groups.h"
#include "naming/oc/ions/alkyl_prefixes.h"

namespace quorvane::naming::oc {
namespace {

// The one atom of the element in the component, or -1.
int sole_atom_of(const Molecule& m, const std::set<int>& atoms, const char* symbol) {
  int found = -1;
  for (const int a : atoms)
    if (m.atom(a).symbol == symbol) {
      // Two atoms of the element give the same -1 as none: with two candidate centres these
      // one-centre names do not apply.
      if (found >= 0) return -1;
      found = a;
    }
  return found;
}

// A carboxylic or sulfonic acid (or a group above them) elsewhere in the component
// is senior to these acids and leaves the component to the general road; amides,
// amines, alcohols and the other groups below the acids become prefixes of the
// carbon group ("(4-aminophenyl)arsonic acid").
bool senior_principal_group(const Molecule& m, const std::set<int>& atoms, int centre) {
  const FunctionalGroupTable& table = namer_rules().functional_groups;
  // A lower number is more senior. The anhydride's number marks the end of the acids: a group at
  // or beyond it may become a prefix, one below it blocks the name.
  const int32_t acids_end = table.at("anhydride").seniority;
  for (const GroupMatch& g : perceive_characteristic_groups(m)) {
    // Groups that contain or are anchored on the centre are the acid being named, so they cannot
    // outrank it.
    if (!g.principal_candidate || !atoms.count(g.anchor_atom) || g.atoms.count(centre) || g.anchor_atom == centre)
      continue;
    const FunctionalGroupSpec* spec = table.find(g.kind);
    // A group without a known rank counts as senior, which leaves the component to general naming
    // instead of guessing.
    if (!spec || !spec->has_seniority || spec->seniority < acids_end) return true;
  }
  return false;
}

// Counts neighbours only. Callers add bond order and charge to tell a hydroxy oxygen from an oxido
// one.
bool is_terminal(const Molecule& m, int atom) { return m.degree(atom) == 1; }

}  // namespace

// Tries the plain alkyl name first and asks the namer when that yields nothing; without a namer
// the result is then empty. The text comes back without its outer parentheses, and the enclosed
// flag, if requested, reports that the namer had put them there, so the caller can restore them.
std::string substituent_prefix_alkyl_first(const Molecule& m, const std::set<int>& component, int root,
                                           int attachment, const std::set<int>& avoid, const SubstituentNamer& namer,
                                           bool* enclosed) {
  if (enclosed) *enclosed = false;
  std::string text = alkyl_branch_prefix(m, component, root, attachment);
  if (!text.empty() || !namer) return text;
  std::set<int> excluded = avoid;
  // Atoms outside the component are barred as well, so the namer cannot wander into another part
  // of the molecule.
  for (const int a : m.atom_indices)
    if (!component.count(a)) excluded.insert(a);
  bool flag = false;
  text = namer(m, root, excluded, attachment, flag);
  if (enclosed) *enclosed = is_fully_parenthesized(text);
  return text.empty() ? text : strip_outer_parentheses(text);
}

namespace {

// The prefix of the carbon group on an acid centre, enclosed when it is compound
// or complex: "(4-aminophenyl)", "(aminomethyl)", but "phenyl".
std::string carbon_prefix(const Molecule& m, const std::set<int>& atoms, int carbon, int centre,
                          const std::set<int>& excluded, const SubstituentNamer& namer) {
  bool enclosed = false;
  const std::string name = substituent_prefix_alkyl_first(m, atoms, carbon, centre, excluded, namer, &enclosed);
  if (name.empty()) return name;
  // A digit, hyphen or any other non-letter marks a complex prefix: "4-methylphenyl" gets
  // parentheses and "phenyl" does not. "aminomethyl" has letters only, so it depends on the flag
  // from the namer.
  const bool complex = enclosed || std::any_of(name.begin(), name.end(), [](char ch) {
                         return !((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'));
                       });
  return complex ? "(" + name + ")" : name;
}

// Substituent prefixes of the carbon neighbours of an acid centre, ordered and
// multiplied as "diphenyl", "ethylmethyl", "bis(4-methylphenyl)".
std::string carbon_prefixes(const Molecule& m, const std::set<int>& atoms, const std::vector<int>& carbons, int centre,
                            const std::set<int>& excluded, const SubstituentNamer& namer) {
  std::vector<std::string> names;
  for (const int c : carbons) {
    std::string name = carbon_prefix(m, atoms, c, centre, excluded, namer);
    // One unnamed carbon group empties the whole text, which callers take as failure; a partial
    // list would drop atoms from the name.
    if (name.empty()) return "";
    names.push_back(std::move(name));
  }
  std::stable_sort(names.begin(), names.end(), prefix_name_less);
  // Two equal names become one multiplied prefix. The parentheses come off first so that the
  // multiplier is applied to the bare name, as in "bis(4-methylphenyl)".
  if (names.size() == 2 && names[0] == names[1]) return multiply_prefix(strip_outer_parentheses(names[0]), 2, true);
  std::string text;
  for (const std::string& n : names) text += n;
  return text;
}

}  // namespace

bool name_boronic_or_borinic_acid(const Molecule& m, const std::set<int>& atoms, const SubstituentNamer& namer,
                                  std::string& out) {
  const int boron = sole_atom_of(m, atoms, "B");
  if (boron < 0) return false;
  const Molecule::Atom& b = m.atom(boron);
  // A charge, a hydrogen on boron or a ring through boron has no place in these two names, so each
  // ends the attempt.
  if (b.charge != 0 || b.total_h != 0 || m.cyclic_atoms().count(boron)) return false;
  std::vector<int> hydroxy, carbons;
  for (const int n : m.neighbors(boron)) {
    const Molecule::Atom& u = m.atom(n);
    if (!atoms.count(n) || m.bond_order(boron, n) != 1) return false;
    if (u.symbol == "O" && u.charge == 0 && is_terminal(m, n)) {
      hydroxy.push_back(n);
    } else if (u.symbol == "C") {
      carbons.push_back(n);
    } else {
      return false;
    }
  }
  // Boron has three single bonds to share out: two hydroxy and one carbon give a boronic acid, one
  // hydroxy and two carbons a borinic acid.
  const bool boronic = hydroxy.size() == 2 && carbons.size() == 1;
  const bool borinic = hydroxy.size() == 1 && carbons.size() == 2;
  // The shape first: perceiving the groups of the whole molecule costs more.
  if ((!boronic && !borinic) || senior_principal_group(m, atoms, boron)) return false;
  // The centre and its hydroxy oxygens are barred so that naming a carbon group cannot turn back
  // into the acid.
  std::set<int> excluded(hydroxy.begin(), hydroxy.end());
  excluded.insert(boron);
  const std::string text = carbon_prefixes(m, atoms, carbons, boron, excluded, namer);
  if (text.empty()) return false;
  out = text + (boronic ? "boronic acid" : "borinic acid");
  return true;
}

namespace {

// R(H)P(=O)OH and R2P(=O)OH, and their arsenic analogues.
bool name_inic_acid(const Molecule& m, const std::set<int>& atoms, const SubstituentNamer& namer, const char* symbol,
                    const char* acid, std::string& out) {
  const int p = sole_atom_of(m, atoms, symbol);
  if (p < 0) return false;
  const Molecule::Atom& a = m.atom(p);
  // The text built here has no stereo descriptor, so a labelled centre is refused instead of
  // losing its label.
  if (a.charge != 0 || m.cyclic_atoms().count(p) || !a.cip_label.empty() || !a.chirality.empty()) return false;
  // The explicit hydrogen count stands in when the total reads zero, so a hydrogen on the centre
  // still enters the sum below.
  const int h = a.total_h != 0 ? a.total_h : a.explicit_h;
  std::vector<int> oxo, hydroxy, carbons;
  for (const int n : m.neighbors(p)) {
    if (!atoms.count(n)) return false;
    const Molecule::Atom& u = m.atom(n);
    const int order = m.bond_order(p, n);
    if (u.symbol == "O" && order == 2 && u.charge == 0) {
      oxo.push_back(n);
    } else if (u.symbol == "O" && u.charge == 0 && order == 1 && is_terminal(m, n)) {
      hydroxy.push_back(n);
    } else if (u.symbol == "C" && order == 1) {
      carbons.push_back(n);
    } else {
      return false;
    }
  }
  // Carbons and hydrogens must fill two places: one carbon with one hydrogen, or two carbons with
  // none. Two hydrogens also make two, but the carbon test rejects them because there would be no
  // prefix to write.
  if (oxo.size() != 1 || hydroxy.size() != 1 || carbons.size() + h != 2 || carbons.empty()) return false;
  if (senior_principal_group(m, atoms, p)) return false;
  std::set<int> excluded{p, oxo[0], hydroxy[0]};
  const std::string text = carbon_prefixes(m, atoms, carbons, p, excluded, namer);
  if (text.empty()) return false;
  out = text + acid;
  return true;
}

}  // namespace

bool name_phosphinic_acid(const Molecule& m, const std::set<int>& atoms, const SubstituentNamer& namer,
                          std::string& out) {
  return name_inic_acid(m, atoms, namer, "P", "phosphinic acid", out) ||
         name_inic_acid(m, atoms, namer, "As", "arsinic acid", out);
}

namespace {

// Handles centres with one carbon group and one oxo oxygen. Two hydroxy groups give the acid, two
// amino groups the diamide, and one or two ester oxygens the ester, all from the same stem:
// "phosphon" leads to "phosphonic acid", "phosphonic diamide" and "phosphonate".
bool name_onic_acid_or_ester(const Molecule& m, const std::set<int>& atoms, const SubstituentNamer& namer,
                             const char* symbol, const std::string& stem, std::string& out) {
  const int p = sole_atom_of(m, atoms, symbol);
  if (p < 0) return false;
  const Molecule::Atom& a = m.atom(p);
  if (a.total_h != 0 || m.cyclic_atoms().count(p) || !a.cip_label.empty() || !a.chirality.empty()) return false;
  std::vector<int> oxo, hydroxy, esters, carbons, amides;
  bool oxido = false;
  for (const int n : m.neighbors(p)) {
    if (!atoms.count(n)) return false;
    const Molecule::Atom& u = m.atom(n);
    const int order = m.bond_order(p, n);
    if (u.symbol == "O" && order == 2) {
      oxo.push_back(n);
    } else if (u.symbol == "O" && order == 1 && u.charge == -1 && is_terminal(m, n)) {
      // The charge-separated form, with O- on a positive centre, fills the same role as a
      // double-bonded oxygen, and the flag lets the charge test further down accept it.
      oxo.push_back(n);
      oxido = true;
    } else if (u.symbol == "O" && order == 1 && u.charge == 0 && is_terminal(m, n)) {
      hydroxy.push_back(n);
    } else if (u.symbol == "O" && order == 1 && u.charge == 0 && m.degree(n) == 2) {
      esters.push_back(n);
    } else if (u.symbol == "C" && order == 1) {
      carbons.push_back(n);
    } else if (u.symbol == "N" && order == 1 && u.charge == 0 && is_terminal(m, n) && u.total_h == 2) {
      amides.push_back(n);
    } else {
      return false;
    }
  }
  // Both hydroxy groups replaced by amino groups: the diamide.
  if (amides.size() == 2 && hydroxy.empty() && esters.empty()) {
    // This branch takes a neutral centre only, so the charge-separated form with its +1 is not
    // named as a diamide.
    if (oxo.size() != 1 || carbons.size() != 1 || a.charge != 0 || senior_principal_group(m, atoms, p)) return false;
    std::set<int> excluded{p, oxo[0], amides[0], amides[1]};
    const std::string r = carbon_prefix(m, atoms, carbons[0], p, excluded, namer);
    if (r.empty()) return false;
    out = r + stem + "ic diamide";
    return true;
  }
  // One amide, or an amide mixed with hydroxy or ester groups, ends here. The two remaining places
  // may be two hydroxy groups, two esters or one of each.
  if (!amides.empty() || oxo.size() != 1 || carbons.size() != 1 || hydroxy.size() + esters.size() != 2) return false;
  // A charge on the centre is accepted when it is +1 and an O- neighbour was seen; any other
  // charge would go unmentioned in the name.
  if (a.charge != 0 && !(a.charge == 1 && oxido)) return false;
  if (senior_principal_group(m, atoms, p)) return false;
  std::set<int> excluded{p};
  for (const auto* list : {&oxo, &hydroxy, &esters}) excluded.insert(list->begin(), list->end());
  const std::string r = carbon_prefix(m, atoms, carbons[0], p, excluded, namer);
  if (r.empty()) return false;
  if (esters.empty()) {
    out = r + stem + "ic acid";
    return true;
  }
  // Equal ester groups are counted together and the map keeps different ones in alphabetical
  // order: two ethyls give "diethyl", an ethyl and a methyl give "ethyl methyl".
  std::map<std::string, int> counts;
  for (const int o : esters) {
    // An ester oxygen has exactly two neighbours, so the one that is not the centre is the root of
    // the ester group.
    int x = -1;
    for (const int n : m.neighbors(o))
      if (n != p) x = n;
    const std::string name = substituent_prefix_via_callback(m, atoms, x, o, excluded, namer);
    if (name.empty()) return false;
    ++counts[name];
  }
  std::string text;
  for (const auto& [name, count] : counts)
    text += (text.empty() ? "" : " ") + (count == 1 ? name : multiply_prefix(name, count, true));
  // With an ester present at most one hydroxy group is left, so "hydrogen" needs no multiplier:
  // "ethyl hydrogen phenylphosphonate".
  if (!hydroxy.empty()) text += " hydrogen";
  out = text + " " + r + stem + "ate";
  return true;
}

}  // namespace

// Phosphorus is tried first, and arsenic follows when that attempt gives no name.
bool name_phosphonic_acid_or_ester(const Molecule& m, const std::set<int>& atoms, const SubstituentNamer& namer,
                                   std::string& out) {
  return name_onic_acid_or_ester(m, atoms, namer, "P", "phosphon", out) ||
         name_onic_acid_or_ester(m, atoms, namer, "As", "arson", out);
}

}  // namespace quorvane::naming::oc
