// Every letter key's list, entry by entry, pressed over one atom.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "core/elements.h"
#include "support/test_app.h"
#include "workspace/commands/bond_styles.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/smiles_to_sheet.h"

namespace {

constexpr int kKeyA = 546;  // the stored key numbers of A..Z follow in order

// Entries in cycling order: a symbol; "H@2" an isotope; "C!" the label shown;
// "+n" a group that adds n atoms; "?A" a query.
const struct {
  char key;
  const char* entries;
} kLists[] = {
    {'A', "Al Ag Au As Ar At Ac Am +6"},
    {'B', "B Br Ba Be Bi Bk Bh"},
    {'C', "C C! Cl Ca Cu Cr Co Cd Ce Cs Cf Cm Cn"},
    {'D', "H@2 Dy Db Ds"},
    {'E', "Er Eu Es +2"},
    {'F', "F Fe Fr Fm Fl"},
    {'G', "Ga Ge Gd"},
    {'H', "H He Hg Hf Ho Hs"},
    {'I', "I In Ir"},
    {'K', "K Kr +4"},
    {'L', "Cl Li La Lu Lr Lv"},
    {'M', "Mg Mn Mo Mt Md Mc +1"},
    {'N', "N Na Ni Ne Nb Nd Np No Nh"},
    {'O', "O Os Og"},
    {'P', "P Pd Pt Pb Pr Po Pa Pm Pu"},
    {'Q', "?A ?Q ?X ?M"},
    {'R', "Br Rb Ru Rh Re Rn Ra Rf Rg ?R"},
    {'S', "S Si Sb Se Sn Sr Sc Sm Sg"},
    {'T', "H@3 Ti Ta Tc Te Tb Tm Tl Th Ts"},
    {'U', "U"},
    {'V', "V"},
    {'W', "W"},
    {'Y', "Y Yb"},
    {'Z', "Zn Zr"},
};

TEST(ElementKeys, EveryKeyCyclesThroughItsListOverAnAtom) {
  for (const auto& list : kLists) {
    // Each list gets a fresh carbon, while the presses within a list build on one another, so an
    // entry also has to undo what the one before it set.
    qvtest::TestApp app;
    ASSERT_TRUE(load_smiles_into_editor(app, "C"));
    const quorvane::MoleculeGraph& g = app.editor.graph;
    const int atom = 0;
    ASSERT_TRUE(g.is_atom_live(atom));
    std::istringstream in(list.entries);
    int index = 0;
    for (std::string e; in >> e; ++index) {
      const std::string where = std::string(1, list.key) + " entry " + std::to_string(index) + " " + e;
      // Counted anew before each press, since a group entry is judged by the atoms that this press
      // adds.
      const int atoms_before = g.live_atom_count;
      ASSERT_TRUE(cycle_atom_by_key(app, kKeyA + (list.key - 'A'), atom)) << where;
      // Looked up after the press, because adding atoms can move the atom storage.
      const quorvane::AtomRecord& a = g.atoms[size_t(atom)];
      if (e[0] == '+') {
        EXPECT_EQ(g.live_atom_count - atoms_before, std::stoi(e.substr(1))) << where;
        continue;
      }
      if (e[0] == '?') {
        EXPECT_EQ(g.atom_queries.count(atom), 1u) << where;
        // The status must begin with the letters after the question mark: for "?A" the first
        // character has to be "A".
        EXPECT_EQ(app.status_text.substr(0, e.size() - 1), e.substr(1)) << where;
        continue;
      }
      const size_t at = e.find('@');
      const bool shown = e.back() == '!';
      // The symbol ends at the "@" or before a final "!". "H@2" is cut at 1 and gives "H"; "C!"
      // has no "@", so the minimum is 2 - 1 = 1 and gives "C"; "Cl" keeps both letters.
      const std::string symbol = e.substr(0, std::min(at, e.size() - (shown ? 1 : 0)));
      EXPECT_EQ(a.elem, quorvane::element_number(symbol)) << where;
      // An entry without "@" expects isotope 0, so Dy after H@2 fails if the mass number is left
      // behind.
      EXPECT_EQ(a.iso, at == std::string::npos ? 0 : std::stoi(e.substr(at + 1))) << where;
      // Likewise Cl, which follows "C!", must switch the explicit label off again.
      EXPECT_EQ(a.label_show != 0, shown) << where;
      EXPECT_EQ(g.atom_queries.count(atom), 0u) << where;
      if (at != std::string::npos) {
        EXPECT_EQ(app.status_text, a.iso == 2 ? "deuterium" : "tritium") << where;
      }
      if (shown) {
        EXPECT_EQ(app.status_text, "explicit carbon label") << where;
      }
    }
  }
  // J and X have no list.
  qvtest::TestApp app;
  ASSERT_TRUE(load_smiles_into_editor(app, "C"));
  for (char key : {'J', 'X'}) EXPECT_FALSE(cycle_atom_by_key(app, kKeyA + (key - 'A'), 0)) << key;
}

}  // namespace
