/*
 * Recognises a component by comparing it with a table of complete small molecules and returns the
 * row's name. The table is built on the first call, partly from literals and partly by a loop for
 * the halogen oxoanions, and is shared by later calls. Matching tries the heavy atoms in every
 * order against each row of the same size, with hydrogens folded into counts on their heavy atoms.
 */
#include "naming/oc/ions/small_molecules.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace quorvane::naming::oc {
namespace {

struct TableAtom {
  const char* symbol;
  int charge;
  int hydrogens;
};

// a and b are zero-based positions in the row's atom list; an order of 0 does not occur, as
// unbonded pairs are simply left out.
struct TableBond {
  int a, b, order;
};

struct SmallMolecule {
  std::string name;
  std::vector<TableAtom> atoms;
  std::vector<TableBond> bonds;
};

// A row stands for one drawn form with fixed charges and bond orders: carbon monoxide is found as
// C- and O+ with a triple bond, not as a neutral C=O pair.
const std::vector<SmallMolecule>& small_molecules() {
  static std::vector<SmallMolecule> table = {
      {"carbon monoxide", {{"C", -1, 0}, {"O", 1, 0}}, {{0, 1, 3}}},
      {"carbon dioxide", {{"C", 0, 0}, {"O", 0, 0}, {"O", 0, 0}}, {{0, 1, 2}, {0, 2, 2}}},
      {"carbon disulfide", {{"C", 0, 0}, {"S", 0, 0}, {"S", 0, 0}}, {{0, 1, 2}, {0, 2, 2}}},
      {"carbonyl sulfide", {{"C", 0, 0}, {"O", 0, 0}, {"S", 0, 0}}, {{0, 1, 2}, {0, 2, 2}}},
      {"carbonyl dichloride",
       {{"C", 0, 0}, {"O", 0, 0}, {"Cl", 0, 0}, {"Cl", 0, 0}},
       {{0, 1, 2}, {0, 2, 1}, {0, 3, 1}}},
      {"sulfur dioxide", {{"S", 0, 0}, {"O", 0, 0}, {"O", 0, 0}}, {{0, 1, 2}, {0, 2, 2}}},
      {"sulfur trioxide", {{"S", 0, 0}, {"O", 0, 0}, {"O", 0, 0}, {"O", 0, 0}}, {{0, 1, 2}, {0, 2, 2}, {0, 3, 2}}},
      {"thionyl chloride", {{"S", 0, 0}, {"O", 0, 0}, {"Cl", 0, 0}, {"Cl", 0, 0}}, {{0, 1, 2}, {0, 2, 1}, {0, 3, 1}}},
      {"sulfuryl chloride",
       {{"S", 0, 0}, {"O", 0, 0}, {"O", 0, 0}, {"Cl", 0, 0}, {"Cl", 0, 0}},
       {{0, 1, 2}, {0, 2, 2}, {0, 3, 1}, {0, 4, 1}}},
      {"hydrogen peroxide", {{"O", 0, 1}, {"O", 0, 1}}, {{0, 1, 1}}},
      {"hydroxylamine", {{"N", 0, 2}, {"O", 0, 1}}, {{0, 1, 1}}},
      // Anions that no parent hydride names (a salt's counter-ions).
      {"azide", {{"N", -1, 0}, {"N", 1, 0}, {"N", -1, 0}}, {{0, 1, 2}, {1, 2, 2}}},
  };
  // The static initialiser makes the rows get appended once; as plain code they would be added
  // again on each call.
  static const bool halogen_oxoanions = [] {
    // The oxoanions of chlorine, bromine and iodine, drawn with X=O double bonds
    // and one O-: hypochlorite, chlorite, chlorate, perchlorate.
    static const char* const stems[][2] = {{"Cl", "chlor"}, {"Br", "brom"}, {"I", "iod"}};
    // Indexed by the number of double-bonded oxygens. Two of them on chlorine take {"", "ate"} and
    // give "chlorate".
    static const char* const forms[][2] = {{"hypo", "ite"}, {"", "ite"}, {"", "ate"}, {"per", "ate"}};
    for (const auto& [symbol, stem] : stems)
      for (int doubles = 0; doubles < 4; ++doubles) {
        SmallMolecule row;
        row.name = std::string(forms[doubles][0]) + stem + forms[doubles][1];
        row.atoms = {{symbol, 0, 0}, {"O", -1, 0}};
        // Atom 0 is the halogen and atom 1 the O-, so the double-bonded oxygens start at index 2.
        row.bonds = {{0, 1, 1}};
        for (int k = 0; k < doubles; ++k) {
          row.atoms.push_back({"O", 0, 0});
          row.bonds.push_back({0, 2 + k, 2});
        }
        table.push_back(std::move(row));
      }
    return true;
  }();
  (void)halogen_oxoanions;
  return table;
}

// Hydrogen atoms are left out of the heavy list, so those drawn as neighbours are added here to
// the atom's total_h to keep them in the comparison.
int hydrogens_of(const Molecule& m, int a) {
  int h = m.atom(a).total_h;
  for (const int n : m.neighbors(a))
    if (m.atom(n).symbol == "H") ++h;
  return h;
}

}  // namespace

bool name_fixed_small_molecule(const Molecule& m, const std::set<int>& atoms, std::string& out) {
  out.clear();
  std::vector<int> heavy;
  for (const int a : atoms) {
    const Molecule::Atom& at = m.atom(a);
    // Tested before hydrogens are skipped, so a labelled hydrogen atom also stops the match.
    if (at.isotope != 0 || !at.h_isotopes.empty()) return false;
    if (at.symbol != "H") heavy.push_back(a);
  }
  // The largest rows, perchlorate and its kin and sulfuryl chloride, have five heavy atoms. A
  // larger row needs a higher limit here, and the number of orders grows as a factorial.
  if (heavy.empty() || heavy.size() > 5) return false;
  for (const SmallMolecule& row : small_molecules()) {
    if (row.atoms.size() != heavy.size()) continue;
    // Every assignment of the component's atoms to the row's (at most 5! of them).
    std::vector<int> perm = heavy;
    // next_permutation ends when it wraps round to ascending order, so the search has to start
    // there to cover all orders.
    std::sort(perm.begin(), perm.end());
    // perm[i] plays the part of the row's atom i. For carbon dioxide with O 3, C 5 and O 8, the
    // orders starting with 3 fail on the element, and 5, 3, 8 fits.
    do {
      bool same = true;
      for (size_t i = 0; same && i < perm.size(); ++i) {
        const Molecule::Atom& at = m.atom(perm[i]);
        same = at.symbol == row.atoms[i].symbol && at.charge == row.atoms[i].charge &&
               hydrogens_of(m, perm[i]) == row.atoms[i].hydrogens;
      }
      int bonds = 0;
      for (size_t i = 0; same && i < perm.size(); ++i)
        for (size_t j = i + 1; j < perm.size(); ++j) {
          const int order = m.bond_order(perm[i], perm[j]);
          bonds += order > 0;
          const auto it = std::find_if(row.bonds.begin(), row.bonds.end(), [&](const TableBond& b) {
            return (size_t(b.a) == i && size_t(b.b) == j) || (size_t(b.a) == j && size_t(b.b) == i);
          });
          // A pair the row does not list must be unbonded, so an extra bond rules out the match as
          // surely as a wrong order.
          if ((it == row.bonds.end() ? 0 : it->order) != order) same = false;
        }
      if (same && size_t(bonds) == row.bonds.size()) {
        out = row.name;
        return true;
      }
    } while (std::next_permutation(perm.begin(), perm.end()));
  }
  return false;
}

}  // namespace quorvane::naming::oc
