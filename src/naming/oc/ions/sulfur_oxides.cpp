/*
 * Names a component from the neighbours of its single sulfur atom. Both namers first sort those
 * neighbours into oxygen, nitrogen and carbon and give up on anything unexpected, then name the
 * branches and join the pieces. The sulfoximine road takes its branch names from the recursive
 * callback, while the sulfoxide road uses plain alkyl names and so covers fewer branches. The
 * output is written just before success, which lets a caller go on to another namer after a
 * refusal.
 */
#include "naming/oc/ions/sulfur_oxides.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "naming/oc/base/name_text.h"
#include "naming/oc/base/vocabulary.h"
#include "naming/oc/groups/assembly_texts.h"
#include "naming/oc/groups/characteristic_groups.h"
#include "naming/oc/ions/alkyl_prefixes.h"
#include "naming/oc/ions/shortcut_walks.h"

namespace quorvane::naming::oc {
namespace {

// Gives -1 both for no sulfur and for more than one, so the namers treat the two cases alike.
int sole_sulfur(const Molecule& m, const std::set<int>& atoms) {
  int found = -1;
  for (const int a : atoms)
    if (m.atom(a).symbol == "S") {
      if (found >= 0) return -1;
      found = a;
    }
  return found;
}

bool letters_only(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

std::string unwrapped(std::string name) {
  return is_fully_parenthesized(name) ? name.substr(1, name.size() - 2) : name;
}

}  // namespace

bool name_sulfoximine(const Molecule& m, const std::set<int>& atoms, const SubstituentNamer& namer, std::string& out) {
  if (!namer) return false;
  const int s = sole_sulfur(m, atoms);
  if (s < 0) return false;
  const Molecule::Atom& centre = m.atom(s);
  // The finished name has no stereo descriptor, so a labelled centre is refused here. A ring
  // sulfur is refused too, since its carbons are named as separate branches.
  if (centre.charge != 0 || centre.total_h != 0 || !centre.cip_label.empty() || !centre.chirality.empty() ||
      m.cyclic_atoms().count(s))
    return false;
  int oxo = -1, imino = -1;
  std::vector<int> carbons;
  for (const int n : m.neighbors(s)) {
    const Molecule::Bond* bond = m.bond_between(s, n);
    if (!atoms.count(n) || !bond) return false;
    const Molecule::Atom& u = m.atom(n);
    // The first doubly bonded oxygen and nitrogen fill their places; a second of either falls
    // through to the refusal below. Together with the two carbons this fixes the sulfur at four
    // neighbours.
    if (oxo < 0 && u.symbol == "O" && bond->order == 2 && m.degree(n) == 1) {
      oxo = n;
    } else if (imino < 0 && u.symbol == "N" && bond->order == 2 && u.charge == 0) {
      imino = n;
    } else if (u.symbol == "C" && bond->order == 1) {
      carbons.push_back(n);
    } else {
      return false;
    }
  }
  if (oxo < 0 || imino < 0 || carbons.size() != 2) return false;
  // The name built here ends in "sulfanone" and has no room for another principal group, so such
  // components are left to other namers.
  for (const GroupMatch& g : perceive_characteristic_groups(m))
    if (g.principal_candidate && atoms.count(g.anchor_atom)) return false;
  std::vector<std::string> items;
  for (const int c : carbons) {
    bool flag = false;
    const std::string name = namer(m, c, std::set<int>{s}, s, flag);
    // Carbon branches and the imino nitrogen may be joined only through the sulfur; any other link
    // would make a ring that these prefixes cannot express.
    if (name.empty() || collect_reachable_atoms(m, c, {s}).count(imino)) return false;
    items.push_back(unwrapped(name));
  }
  std::string imino_item = "imino";
  for (const int a : m.neighbors(imino)) {
    if (a == s || m.atom(a).symbol == "H") continue;
    // The item differs from "imino" once a substituent has been added, so a second one on the
    // nitrogen ends up here.
    if (imino_item != "imino") return false;
    bool flag = false;
    std::string name = namer(m, a, std::set<int>{s, imino}, imino, flag);
    if (name.empty() || collect_reachable_atoms(m, a, {imino}).count(s)) return false;
    name = unwrapped(name);
    // A name that starts with a letter and has no hyphen is joined directly, as in "methylimino";
    // others are bracketed, as in "(propan-2-yl)imino".
    const bool bare = ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z')) &&
                      name.find('-') == std::string::npos;
    imino_item = bare ? name + "imino" : "(" + name + ")imino";
  }
  items.push_back(imino_item);
  std::map<std::string, int> counts;
  for (const std::string& item : items) ++counts[item];
  std::vector<std::pair<std::string, int>> entries(counts.begin(), counts.end());
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return prefix_sort_key(a.first) < prefix_sort_key(b.first); });
  std::string prefix;
  for (const auto& [text, count] : entries) {
    const std::string piece = count == 1 ? text : simple_multiplier(count) + text;
    // The first entry stays open if it is pure letters, and later ones get brackets to keep them
    // apart. Two methyl and one imino give "imino" and then "(dimethyl)".
    prefix += prefix.empty() && letters_only(text) ? piece : "(" + piece + ")";
  }
  out = prefix + "-lambda6-sulfanone";
  return true;
}

bool name_sulfoxide(const Molecule& m, const std::set<int>& atoms, std::string& out) {
  const int s = sole_sulfur(m, atoms);
  if (s < 0) return false;
  int oxides = 0;
  std::vector<int> carbons;
  for (const int n : m.neighbors(s)) {
    if (!atoms.count(n)) return false;
    const Molecule::Atom& u = m.atom(n);
    const int order = m.bond_order(s, n);
    if (u.symbol == "O" && (order == 2 || (order > 0 && u.charge == -1))) {
      ++oxides;
    } else if (u.symbol == "C" && order == 1) {
      carbons.push_back(n);
    } else {
      return false;
    }
  }
  // A second oxygen, as in a sulfone, is refused here.
  if (oxides != 1 || carbons.size() != 2) return false;
  const std::set<int> first = carbon_branch_atoms(m, atoms, carbons[0], s);
  const std::set<int> second = carbon_branch_atoms(m, atoms, carbons[1], s);
  // Branches that share an atom mean the sulfur is in a ring: in a five-membered ring both walks
  // return the same four carbons. When a walk met another element its set is empty, and
  // alkyl_branch_prefix below decides instead.
  if (!first.empty() && !second.empty() &&
      std::any_of(first.begin(), first.end(), [&](int a) { return second.count(a) > 0; }))
    return false;
  std::vector<std::string> names;
  for (const int c : carbons) {
    const std::string name = alkyl_branch_prefix(m, atoms, c, s);
    if (name.empty()) return false;
    names.push_back(name);
  }
  const std::string& label = m.atom(s).cip_label;
  const std::string stereo = label.empty() ? std::string() : "(" + label + ")-";
  if (names[0] == names[1]) {
    // A complex name is multiplied as bis(...): "bis(propan-2-yl) sulfoxide".
    out = stereo + multiply_prefix(names[0], 2, false) + " sulfoxide";
  } else {
    // Unequal names are cited alphabetically: methyl and ethyl give "ethyl methyl sulfoxide".
    std::sort(names.begin(), names.end());
    out = stereo + names[0] + " " + names[1] + " sulfoxide";
  }
  return true;
}

}  // namespace quorvane::naming::oc
