/*
 * Builds small molecules by hand and checks the text and colours worked out for their atoms, bonds
 * and hydrogens. Atoms and bonds are addressed by the order in which they were added, counting
 * from 0. The tests edit their graphs and styles step by step, so later expectations depend on
 * earlier edits until a fresh Style restores the defaults.
 */
#include "depict/atom_labels.h"

#include <gtest/gtest.h>

#include "support/structure_fixtures.h"

namespace quorvane {
namespace {

using testing::add_fixture_atom;

TEST(AtomLabels, HydrogensCarbonsAndFlips) {
  MoleculeGraph g;
  add_fixture_atom(g, "C", 0, 0);
  add_fixture_atom(g, "O", 1, 0);
  g.add_bond(0, 1);
  Style st;
  EXPECT_EQ(atom_label_text(g, 0, st), "");
  st.show_carbons = true;
  EXPECT_EQ(atom_label_text(g, 0, st), "H3C");  // its bond leaves to the right
  EXPECT_EQ(atom_base_label(g, 0, st), "CH3");
  st.show_hydrogens = false;
  EXPECT_EQ(atom_label_text(g, 0, st), "C");
  st = Style{};
  EXPECT_EQ(atom_label_text(g, 1, st), "OH");  // its neighbour lies to the left
  g.atoms[1].x = -1;
  EXPECT_EQ(atom_label_text(g, 1, st), "HO");
  st.label_flip = false;
  EXPECT_EQ(atom_label_text(g, 1, st), "OH");
  // The style was reset above, so carbons are hidden again; the atom's own label_show overrides
  // that.
  g.atoms[0].label_show = 1;
  EXPECT_EQ(atom_base_label(g, 0, st), "CH3");
  MoleculeGraph d;
  add_fixture_atom(d, "H", 0, 0);
  d.atoms[0].iso = 2;
  d.atoms[0].aromatic = 1;
  st.aromatic_lowercase = true;
  EXPECT_EQ(atom_symbol_text(d.atoms[0], st), "D");
  // Mass 2 has its own symbol, D, which wins over aromatic lower case; mass 4 has none, so the
  // lower-cased element letter is left.
  d.atoms[0].iso = 4;
  EXPECT_EQ(atom_symbol_text(d.atoms[0], st), "h");
}

TEST(AtomLabels, NhGoesAboveOrBelow) {
  MoleculeGraph g;
  add_fixture_atom(g, "N", 0, 0);
  add_fixture_atom(g, "C", -0.866f, -0.5f);
  add_fixture_atom(g, "C", 0.866f, -0.5f);
  g.add_bond(0, 1);
  g.add_bond(0, 2);
  Style st;
  EXPECT_EQ(g.nh_vertical_side(0, st), 1);
  EXPECT_EQ(atom_label_text(g, 0, st), "N");
  // At y -0.5 both neighbours lay on one side and left the other free, so the label was a bare N.
  // Level with the nitrogen, they put the hydrogen back into the text.
  g.atoms[1].y = g.atoms[2].y = 0;
  EXPECT_EQ(atom_label_text(g, 0, st), "NH");
}

TEST(AtomLabels, ChargesMapsAndNumbers) {
  MoleculeGraph g;
  add_fixture_atom(g, "N", 0, 0, 1);
  add_fixture_atom(g, "O", 1, 0, -2);
  add_fixture_atom(g, "Fe", 2, 0, 3);
  add_fixture_atom(g, "H", 3, 0);
  Style st;
  EXPECT_EQ(atom_charge_label(g, 0, st), "+");
  EXPECT_EQ(atom_charge_label(g, 1, st), "2-");
  EXPECT_EQ(atom_charge_label(g, 2, st), "3+");
  g.contractions.push_back({0, "X", {1}, 0});
  EXPECT_EQ(atom_charge_label(g, 0, st), "-");  // +1 and -2 under the contraction
  st.show_charges = false;
  EXPECT_EQ(atom_charge_label(g, 2, st), "");
  st = Style{};
  g.atoms[3].atom_map = 5;
  g.atoms[2].atom_map = 0;
  st.atom_map_mode = 1;
  EXPECT_EQ(atom_map_label(g, 3, st), "");
  EXPECT_EQ(atom_map_label(g, 2, st), "");
  g.atoms[2].atom_map = 7;
  EXPECT_EQ(atom_map_label(g, 2, st), "7");

  MoleculeGraph c;
  add_fixture_atom(c, "C", 0, 0);
  add_fixture_atom(c, "C", 1, 0);
  c.add_bond(0, 1);
  c.atom_numbers[0] = "3";
  EXPECT_EQ(atom_number_label(c, 0, st), "");
  st.atom_number_mode = 1;
  EXPECT_EQ(atom_number_label(c, 0, st), "3");
  st.atom_number_mode = 2;
  EXPECT_EQ(atom_number_label(c, 0, st), "H3");  // three hydrogens
  // This mode numbers the hydrogens: two explicit ones add a letter each, and zero leaves nothing
  // to label.
  c.atoms[0].explicit_h = 2;
  EXPECT_EQ(atom_number_label(c, 0, st), "H3a,b");
  c.atoms[0].explicit_h = 0;
  EXPECT_EQ(atom_number_label(c, 0, st), "");
}

TEST(AtomLabels, ElementColours) {
  MoleculeGraph g;
  add_fixture_atom(g, "N", 0, 0);
  add_fixture_atom(g, "C", -1, 0);
  g.add_bond(0, 1);
  Style st;
  st.element_color[7] = "#3050F8";
  std::string colour;
  const std::string label = atom_label_text(g, 0, st);
  ASSERT_EQ(label, "NH2");
  // Only the symbol is wrapped in its element's colour. The rest takes the base colour returned
  // through the last argument, here the bond colour because hydrogen has none set.
  EXPECT_EQ(atom_label_color_markup(g, 0, st, label, colour), "\\c3050F8{N}H2");
  EXPECT_EQ(colour, st.bond_color);
  st.element_color[1] = "#AAAAAA";
  atom_label_color_markup(g, 0, st, label, colour);
  EXPECT_EQ(colour, "#AAAAAA");
  // Without hydrogens in the text no second colour is needed, so the nitrogen's own colour becomes
  // the base and no markup is added.
  EXPECT_EQ(atom_label_color_markup(g, 0, st, "N", colour), "N");
  EXPECT_EQ(colour, "#3050F8");
  // The markup holds bare hex digits, so a colour name is not wrapped around the symbol and
  // becomes the base colour instead.
  st.element_color[7] = "blue";
  EXPECT_EQ(atom_label_color_markup(g, 0, st, label, colour), "NH2");
  EXPECT_EQ(colour, "blue");
  g.atoms[0].color = 0xFF0000;
  EXPECT_EQ(atom_label_color_markup(g, 0, st, label, colour), "NH2");
  EXPECT_EQ(colour, "#FF0000");
  EXPECT_EQ(nh_hydrogen_color(g, 0, st), "#FF0000");
  g.bonds[0].color = 0x00FF00;
  EXPECT_EQ(bond_color_text(g, 0, st), "#00FF00");
  EXPECT_EQ(bond_color_text(g, 7, st), st.bond_color);
  EXPECT_EQ(wrap_label_color("OMe", "#112233", 1, 9), "O\\c112233{Me}");
}

TEST(AtomLabels, QueryAndDummyAtoms) {
  MoleculeGraph g;
  add_fixture_atom(g, "*", 0, 0);
  add_fixture_atom(g, "C", 1, 0);
  g.add_bond(0, 1);
  Style st;
  EXPECT_EQ(atom_label_text(g, 0, st), "*");
  AtomQuery q;
  q.kind = 1;
  q.r_numbers = {1, 2};
  g.atom_queries[0] = q;
  EXPECT_EQ(atom_label_text(g, 0, st), "R1,R2");
  q.kind = 3;
  q.elements = {7, 8};
  q.negated = 1;
  g.atom_queries[0] = q;
  EXPECT_EQ(atom_base_label(g, 0, st), "[NOT N,O]");
  // The open end of a bond leaving a polymer bracket has no label.
  g.atom_queries.clear();
  // Only atom 1 is inside the bracket, which makes the dummy atom 0 bonded to it the outside end.
  PolymerSGroup sg;
  sg.atoms = {1};
  g.polymer_sgroups.push_back(sg);
  EXPECT_EQ(atom_base_label(g, 0, st), "");
}

}  // namespace
}  // namespace quorvane
