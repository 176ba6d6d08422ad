/*
 * Turns the root atom of a branch, with whatever hangs on it, into one prefix text. Phosphorus and
 * the chalcogens first set aside the oxygens that their own word absorbs; the neighbours left over
 * are named through the caller's namer and joined in front of the root word. For all roots but the
 * halogens, the bond order to the attachment atom decides whether an ending such as "idene" is
 * added. The same excluded set goes to the oxygen lookup, the neighbour search and the class
 * prefix, so that the three agree on what belongs to the branch.
 */
#include "naming/oc/groups/element_centred_prefixes.h"

#include <optional>
#include <vector>

#include "naming/oc/base/name_text.h"
#include "naming/oc/base/namer_rules.h"
#include "naming/oc/base/recursive_naming.h"
#include "naming/oc/base/vocabulary.h"
#include "naming/oc/groups/consumed_oxygens.h"
#include "naming/oc/groups/heteroatom_prefixes.h"
#include "naming/oc/groups/heteroatom_substituent_document.h"

namespace quorvane::naming::oc {
namespace {

// A negative attachment means that the root hangs on nothing; order 0 then selects no ending.
int attachment_order(const Molecule& m, int root, int attachment) {
  return attachment < 0 ? 0 : m.bond_order(root, attachment);
}

// The raw branch names; false when one of them is empty.
bool branch_names(const Molecule& m, const std::vector<int>& subs, std::set<int> excluded,
                  std::initializer_list<int> more, const std::vector<int>& consumed, int centre,
                  const SubstituentNamer& namer, std::vector<std::string>& names) {
  // The set is a copy, so these additions stay local. With the centre and its absorbed oxygens
  // excluded, a branch name can neither run back through the centre nor take in an oxygen that the
  // root word covers.
  excluded.insert(more.begin(), more.end());
  excluded.insert(consumed.begin(), consumed.end());
  names.clear();
  for (const int s : subs) {
    const std::string n = name_branch(namer, m, s, excluded, centre);
    // The list may be partly filled at this point, so callers drop it and return an empty text.
    if (n.empty()) return false;
    names.push_back(n);
  }
  return true;
}

std::string class_prefix(const Molecule& m, int centre, const std::set<int>& excluded) {
  const std::optional<OxoacidCentre> c = oxo_centre_in_branch(m, centre, excluded);
  return c ? central_oxo_class_prefix(*c) : "";
}

}  // namespace

std::string phosphorus_centred_prefix(const Molecule& m, int p, const std::set<int>& excluded,
                                      int attachment, const SubstituentNamer& namer) {
  const int q = attachment_order(m, p, attachment);
  const std::string ending = q == 2 ? "idene" : q == 3 ? "idyne" : "";
  // The same list is passed on as atoms to skip when substituents are collected, which keeps an
  // absorbed oxygen from being cited a second time.
  const std::vector<int> oc = consumed_oxygen_ligands(m, p, excluded);
  const int k = int(oc.size());
  const std::vector<int> subs =
      substituent_neighbours(m, p, excluded, attachment, {oc.begin(), oc.end()});
  const std::string cip = cip_prefix(m.atom(p));
  std::string w = class_prefix(m, p, excluded);
  // Fallbacks run from the most specific word to the most general. With k = 2 and one substituent
  // the ligand-deficient word is tried for 2 oxygens and then for 1, next the unsubstituted word
  // for 2 and then for 1, and finally "phosphoryl". With two substituents the ligand-deficient
  // word is dropped even when found.
  if (w.empty()) {
    std::string d = ligand_deficient_prefix("P", k);
    if (d.empty() && k >= 1) d = ligand_deficient_prefix("P", 1);
    if (!d.empty() && subs.size() >= 2) d.clear();  // only with at most one substituent
    w = d;
    if (w.empty()) w = unsubstituted_prefix("P", k);
    if (w.empty()) w = unsubstituted_prefix("P", k >= 1 ? 1 : 0);
    if (w.empty()) w = k == 0 ? "phosphanyl" : "phosphoryl";
  }
  const std::string base = w + ending;
  // Only a substituted prefix is enclosed in parentheses; the bare word stands alone.
  if (subs.empty()) return cip + base;
  std::vector<std::string> names;
  if (!branch_names(m, subs, excluded, {p}, oc, p, namer, names)) return "";
  return "(" + cip + join_multiplied_prefixes(names) + base + ")";
}

std::string chalcogen_centred_prefix(const Molecule& m, int x, const std::set<int>& excluded,
                                     int attachment, const std::set<std::string>& simple,
                                     const std::string& stem, const std::string& oxo_form,
                                     const SubstituentNamer& namer) {
  const int q = attachment_order(m, x, attachment);
  const std::string idene = q == 2 ? "idene" : "";
  const std::vector<int> oc = consumed_oxygen_ligands(m, x, excluded);
  const std::vector<int> subs =
      substituent_neighbours(m, x, excluded, attachment, {oc.begin(), oc.end()});
  const Molecule::Atom& atom = m.atom(x);
  const std::string cip = cip_prefix(atom);
  std::vector<std::string> names;
  if (oc.empty()) {
    if (subs.empty()) {
      // A double bond to the parent with nothing else on the centre has a word of its own, and
      // this test precedes the charge test, so the bond decides first.
      if (q == 2) return oxo_form;
      if (atom.charge < 0) return cip + (atom.symbol == "Se" ? "selenido" : "tellurido");
      const std::string plain = unsubstituted_prefix(atom.symbol, 0);
      return cip + (plain.empty() ? stem : plain);
    }
    if (!branch_names(m, subs, excluded, {x}, {}, x, namer, names)) return "";
    // Two or more substituents, or a bonding number other than the element's entry, need the
    // lambda form. Only a single substituent at the standard bonding number reaches the shorter
    // compositions below.
    if (subs.size() >= 2) return lambda_prefix(m, x, names, cip, stem + idene);
    const std::string& n = names[0];
    if (element_entry(atom.symbol).bonding_number != bonding_number(m, x))
      return lambda_prefix(m, x, names, cip, stem + idene);
    if (simple.count(n)) return "(" + cip + n + stem + ")";
    return compose_heteroatom_prefix(cip, n, stem, q == 2);
  }
  // This word serves a centre whose only ligands are absorbed oxygens; once there are other
  // substituents, the lambda form built at the end replaces it.
  std::string w = class_prefix(m, x, excluded);
  if (w.empty()) w = unsubstituted_prefix(atom.symbol, int(oc.size()));
  if (w.empty()) w = stem;
  if (subs.empty()) return cip + w;
  if (!branch_names(m, subs, excluded, {x}, oc, x, namer, names)) return "";
  // The lambda form starts from the bare stem, which says nothing of oxygen, so each absorbed
  // oxygen joins the list as a name. One branch and two oxygens give three names.
  for (size_t i = 0; i < oc.size(); ++i) names.push_back("oxo");
  return lambda_prefix(m, x, names, cip, stem + idene);
}

std::string boron_silicon_centred_prefix(const Molecule& m, int x, const std::set<int>& excluded,
                                         int attachment, const SubstituentNamer& namer) {
  const std::string& symbol = m.atom(x).symbol;
  std::string w = unsubstituted_prefix(symbol, 0);
  if (w.empty()) w = symbol == "Si" ? "silyl" : "boryl";
  // Only a double bond changes the ending here; a triple bond leaves the word as it is.
  const std::string base = w + (attachment_order(m, x, attachment) == 2 ? "idene" : "");
  const std::vector<int> subs = substituent_neighbours(m, x, excluded, attachment, {});
  if (subs.empty()) return base;
  std::vector<std::string> names;
  if (!branch_names(m, subs, excluded, {x}, {}, x, namer, names)) return "";
  return "(" + join_multiplied_prefixes(names) + base + ")";
}

std::string halogen_centred_prefix(const Molecule& m, int x, const std::set<int>& excluded,
                                   int attachment, const SubstituentNamer& namer) {
  const Molecule::Atom& atom = m.atom(x);
  const std::vector<int> subs = substituent_neighbours(m, x, excluded, attachment, {});
  const auto& halogens = namer_rules().halogen_prefixes.map;
  const auto h = halogens.find(atom.symbol);
  if (!subs.empty()) {
    std::vector<std::string> names;
    if (!branch_names(m, subs, excluded, {x}, {}, x, namer, names)) return "";
    // The bond to the parent counts as well: an iodine with a single bond to it and two
    // double-bonded oxygens gives 1 + 2 + 2 = 5, written "-lambda^5-".
    int v = 0;  // bond orders alone, hydrogens not counted
    for (const int n : m.neighbors(x)) v += m.bond_order(x, n);
    const auto& suffixes = namer_rules().halogen_lambda_suffixes.map;
    const auto s = suffixes.find(atom.symbol);
    return "(" + join_multiplied_prefixes(names) + "-lambda^" + std::to_string(v) + "-" +
           (s == suffixes.end() ? "" : s->second) + ")";
  }
  if (h == halogens.end()) return "";
  if (atom.isotope != 0) {
    // The mass number is written into the text, so the atom is recorded as cited, unless it also
    // carries hydrogen isotopes, which this text does not mention. Isotope 37 on Cl puts "(37Cl)"
    // before the table's prefix.
    if (atom.h_isotopes.empty()) isotope_cited_atoms().insert(x);
    return "(" + std::to_string(atom.isotope) + atom.symbol + ")" + h->second;
  }
  return h->second;
}

}  // namespace quorvane::naming::oc
