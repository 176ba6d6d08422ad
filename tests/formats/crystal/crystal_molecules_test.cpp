/*
 * Checks how a bonded crystal graph is split into separate molecules for drawing, first on
 * hand-placed atoms and then on whole CIF texts. Hand-placed atoms pass through bond perception
 * and then bond-order and charge assignment before crystal_to_molecules sees them. CIF texts are
 * loaded with read_crystal_block, and the blocks it returns, not the loaded graph, are handed to
 * crystal_molecules_for_drawing. Expected counts follow from the geometry of the inputs, so moving
 * an atom or changing a cell length can change them. The last test builds its own crystal from a
 * SMILES string to follow ring stereo from the file to the drawing.
 */
#include "formats/crystal/crystal_molecules.h"

#include <gtest/gtest.h>

#include "formats/crystal/bonds_from_3d.h"
#include "formats/crystal/crystal_bond_orders.h"
#include "formats/crystal/crystal_fixtures.h"
#include "formats/crystal/crystal_import.h"
#include "formats/crystal/crystal_read.h"
#include "chem/smiles_reader.h"
#include "geom3d/etkdg_embed.h"
#include "geom3d/mmff_minimize.h"
#include <cstdio>

namespace quorvane {
namespace {

using test::Atom3;

// The order is fixed: perceive_crystal_bonds works in place on bonds that must already exist. The
// net charges and complex flags checked below depend on the charges it sets.
MoleculeGraph settled(const std::vector<Atom3>& atoms) {
  MoleculeGraph g = perceive_bonds_from_3d(test::frame_of(atoms, false));
  perceive_crystal_bonds(g);
  return g;
}

TEST(CrystalMolecules, DuplicatesOrderAndIons) {
  // Two copies of acetate and three sodium ions: two molecules, the larger first.
  std::vector<Atom3> atoms = test::acetate_atoms();
  // At x = 6 the sodium is about 4.0 angstrom from both oxygens, too far to be bonded, so it forms
  // a fragment of its own.
  atoms = test::joined(atoms, {{11, 6, 0, 0}});
  atoms = test::joined(atoms, test::shifted(test::acetate_atoms(), 0, 10, 0));
  atoms = test::joined(atoms, {{11, 6, 10, 0}, {11, 6, 20, 0}});
  CrystalDrawReport report;
  const std::vector<CrystalMolecule> out = crystal_to_molecules(settled(atoms), {}, &report);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(report.molecules, 2);
  // Five fragments reduce to two kinds: one repeated acetate and two repeated sodium ions make
  // three duplicates.
  EXPECT_EQ(report.duplicates, 3);
  EXPECT_EQ(out[0].graph.live_atom_count, 4);  // hydrogens folded
  EXPECT_EQ(out[0].net_charge, -1);
  EXPECT_FALSE(out[0].complex);
  EXPECT_EQ(out[1].net_charge, 1);
  EXPECT_FALSE(out[1].complex);  // a metal without neighbours is a plain ion
  for (const CrystalMolecule& m : out)
    for (int32_t a : m.graph.atom_slots()) {
      // The result is a flat drawing: x is a real layout position, while z is NaN rather than a
      // height left over from the crystal.
      EXPECT_TRUE(std::isfinite(m.graph.atoms[size_t(a)].x));
      EXPECT_TRUE(std::isnan(m.graph.atoms[size_t(a)].z));
    }
  CrystalDrawOptions first;
  first.first_only = true;
  EXPECT_EQ(crystal_to_molecules(settled(atoms), first, nullptr).size(), 1u);
}

TEST(CrystalMolecules, ComplexesAndNetworks) {
  const std::vector<CrystalMolecule> out = crystal_to_molecules(settled(test::sandwich_atoms(26)), {}, nullptr);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(out[0].complex);
  EXPECT_EQ(out[0].net_charge, 0);
  // With a ring limit of 2 the sandwich (many metal-carbon rings) is a network.
  CrystalDrawOptions strict;
  // With iron bonded to all ten carbons there are 10 Fe-C, 10 C-C and 10 C-H bonds over 21 atoms,
  // hence 30 - 21 + 1 = 10 independent rings, well above 2. The call before this one shows that
  // the default limit lets the same complex through.
  strict.max_rings = 2;
  CrystalDrawReport report;
  EXPECT_TRUE(crystal_to_molecules(settled(test::sandwich_atoms(26)), strict, &report).empty());
  EXPECT_EQ(report.extended_networks, 1);
  // Atoms flagged as running through the crystal make their fragment a network.
  const MoleculeGraph ethanol = settled(test::ethanol_atoms());
  // The flags are indexed by atom slot, so the vector is sized by slot count rather than by live
  // atoms. The options hold only a pointer to it, so it must outlive the call. Flagging the oxygen
  // alone is enough to reject the whole ethanol fragment.
  std::vector<uint8_t> flags(size_t(ethanol.atom_slot_count), 0);
  flags[2] = 1;
  CrystalDrawOptions flagged;
  flagged.network_atoms = &flags;
  EXPECT_TRUE(crystal_to_molecules(ethanol, flagged, &report).empty());
}

TEST(CrystalMolecules, LooksAndBrackets) {
  Style style;
  CrystalMolecule m;
  apply_crystal_molecule_looks(style, m);
  EXPECT_TRUE(style.charge_circled && style.charge_bold && style.show_charges);
  m.complex = true;
  // The style still has show_charges set from the first call, so this also checks that a complex
  // actively switches it off instead of leaving the old value.
  apply_crystal_molecule_looks(style, m);
  EXPECT_FALSE(style.show_charges);

  Document doc;
  Sheet& sheet = doc.sheets[0];
  // A zero charge takes up no width and adds no objects, so callers need not test for neutral
  // molecules first.
  EXPECT_EQ(add_charge_brackets(doc, sheet, 10, 10, 30, 30, 0, 10), 0.0f);
  EXPECT_TRUE(sheet.objects.empty());
  // Label height in millimetres: 10 points * 25.4 / 72 = 3.53 mm.
  const float h = 10 * 25.4f / 72;
  // The return value is the extra width the label needs: two characters at 0.6 h each plus a gap
  // of 0.15 h, here 1.35 h or about 4.76 mm.
  EXPECT_FLOAT_EQ(add_charge_brackets(doc, sheet, 10, 10, 30, 30, -2, 10), 0.6f * h * 2 + 0.15f * h);
  ASSERT_EQ(sheet.objects.size(), 3u);
  const auto& left = std::get<PlacedGraphic>(sheet.objects[0].value);
  const auto& right = std::get<PlacedGraphic>(sheet.objects[1].value);
  const auto& label = std::get<PlacedText>(sheet.objects[2].value);
  EXPECT_EQ(std::string(graphic_kind_name(left.kind)), "bracket_square");
  // Both brackets carry the same pair number, which ties them together; the next call must use a
  // new one, checked below as 2.
  EXPECT_EQ(left.pair, 1);
  EXPECT_EQ(right.pair, 1);
  // The left bracket starts at the y = 30 edge, and its negative height takes it back to y = 10.
  EXPECT_FLOAT_EQ(left.y, 30);
  EXPECT_FLOAT_EQ(left.h, -20);
  EXPECT_FLOAT_EQ(right.x, 30);
  // The magnitude comes before the sign, and the sign is the Unicode minus U+2212, not a hyphen.
  // For a charge of one the digit is dropped, as the "+" below shows.
  EXPECT_EQ(label.text, "2\u2212");
  EXPECT_FLOAT_EQ(label.x, 30 + 0.15f * h);
  EXPECT_EQ(left.id + 2, label.id);
  // A narrow box: brackets 5 mm apart around its middle, the label at the box's edge.
  add_charge_brackets(doc, sheet, 10, 10, 12, 30, 1, 10);
  const auto& l2 = std::get<PlacedGraphic>(sheet.objects[3].value);
  // The box runs from 10 to 12, so its middle is 11 and the left bracket sits at 11 - 2.5 = 8.5.
  EXPECT_FLOAT_EQ(l2.x, 8.5f);
  EXPECT_EQ(l2.pair, 2);
  EXPECT_EQ(std::get<PlacedText>(sheet.objects[5].value).text, "+");
  EXPECT_FLOAT_EQ(std::get<PlacedText>(sheet.objects[5].value).x, 12 + 0.15f * h);
}

// No symmetry operations are listed, so they have to be derived from the space-group name. The
// text ends in a newline and starts with its own data_ header, which lets other tests append it
// after another block.
const char* kRockSalt =
    "data_NaCl\n_chemical_formula_sum 'Cl Na'\n_space_group_name_H-M_alt 'F m -3 m'\n"
    "_cell_length_a 5.6402\n_cell_length_b 5.6402\n_cell_length_c 5.6402\n"
    "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n_cell_formula_units_Z 4\n"
    "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
    "_atom_site_fract_z\nNa1 Na+ 0 0 0\nCl1 Cl- 0.5 0.5 0.5\n";

TEST(CrystalCommands, RockSalt) {
  const test::CrystalRead im = test::read_crystal_block(kRockSalt);
  ASSERT_TRUE(im.load.ok) << im.load.report;
  // F m -3 m has 48 point operations times 4 lattice centrings. Applied to two sites they give 384
  // positions, which merge into the 4 sodium and 4 chloride ions of the cell.
  EXPECT_EQ(im.load.crystal.operations, 192);
  EXPECT_EQ(im.load.graph.live_atom_count, 8);
  EXPECT_EQ(im.load.report.rfind("unit cell of data_NaCl: 8 atoms, 1 molecules  [F m -3 m]  Z=4  "
                            "(ops from space group 'F m -3 m')  -- bond orders from geometry "
                            "(0 double, 0 triple, 8 charged atoms)",
                            0),
            0u)
      << im.load.report;
  const MoleculeGraph& g = im.load.graph;
  for (int32_t a : g.atom_slots()) {
    if (g.atoms[size_t(a)].elem == 11) {
      // In the crystal each sodium has six chlorides at 5.6402 / 2 = 2.82 angstrom. Only three of
      // them are in this single cell; bonds that would close on a neighbouring cell are not added
      // to the graph.
      EXPECT_EQ(g.neighbors(a).size(), 3u);  // Na-Cl bonded
    }
  }
  EXPECT_EQ(im.load.conformer.coords.size(), 8u);
  EXPECT_EQ(im.load.conformer.label, "NaCl");

  // The rock-salt lattice never ends, so no finite molecule can be cut out. That comes back as ok
  // = false with an explanatory report.
  const CrystalDrawing d = crystal_molecules_for_drawing(im.blocks, 0);
  EXPECT_FALSE(d.ok);
  EXPECT_EQ(d.report, "this crystal is an extended network - no molecules to draw");

  // The last argument counts repeats along each axis, so 2 means 2 * 2 * 2 = 8 cells and 64 atoms.
  const CrystalBlockLoad cells = test::read_crystal_block(kRockSalt, 0, 2).load;
  EXPECT_EQ(cells.report.rfind("8 cells of data_NaCl: 64 atoms, 8 molecules", 0), 0u) << cells.report;
}

TEST(CrystalCommands, BlocksThatCannotBeBuilt) {
  const std::string salt = std::string(kRockSalt);
  // Has fractional coordinates but no cell lengths, so positions cannot be turned into angstrom.
  const std::string no_cell =
      "data_bad\nloop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
      "C1 0 0 0\n";
  // The second block builds (the import shows it, the first skipped); the first
  // is refused with its reason.
  const CrystalBlockLoad im = test::read_crystal_block(no_cell + salt, 1).load;
  ASSERT_TRUE(im.ok);
  // The block index passed in counts from 0, while the report counts from 1.
  EXPECT_NE(im.report.find("  (crystal 2/2)"), std::string::npos);
  const CrystalBlockLoad bad = test::read_crystal_block(no_cell + salt, 0).load;
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.report, "ERROR: data_bad: fractional coordinates without a unit cell");
  EXPECT_EQ(test::read_crystal_block("").load.report,
            "ERROR: no structure block (atom sites + coordinates) in the file");
  // The cell is complete here, so the refusal comes from symmetry alone: the name fits two origin
  // choices and no operations are listed to settle it.
  const std::string fd3m = "data_d\n_space_group_name_H-M_alt 'F d -3 m'\n_cell_length_a 8\n"
                           "_cell_length_b 8\n_cell_length_c 8\nloop_\n_atom_site_label\n"
                           "_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\nC1 0 0 0\n";
  EXPECT_EQ(test::read_crystal_block(fd3m).load.report,
            "ERROR: data_d: space group 'F d -3 m' has two origin choices and the file names neither, "
            "no symmetry-op list \u2014 refusing to guess the cell");
}

TEST(CrystalCommands, MolecularCrystalIsDrawn) {
  // Two acetate ions and two sodium ions in a P 1 cell of 20 angstrom.
  std::string text =
      "data_NaOAc\n_space_group_name_H-M_alt 'P 1'\n_cell_length_a 20\n_cell_length_b 20\n"
      "_cell_length_c 20\nloop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n"
      "_atom_site_fract_z\n";
  // Lives outside the lambda so that labels stay unique across both add calls.
  int k = 0;
  auto add = [&](const std::vector<Atom3>& atoms) {
    // There is no type-symbol column, so the element has to be read from the label, and any
    // element other than C, O or H is written as Na. The offset of 0.1 keeps the fractions
    // positive: the lowest y, -1.0912, becomes 0.045.
    for (const Atom3& a : atoms)
      text += std::string(a.element == 6 ? "C" : a.element == 8 ? "O" : a.element == 1 ? "H" : "Na") +
              std::to_string(++k) + " " + std::to_string(a.x / 20 + 0.1) + " " +
              std::to_string(a.y / 20 + 0.1) + " " + std::to_string(a.z / 20 + 0.1) + "\n";
  };
  add(test::joined(test::acetate_atoms(), {{11, 6, 0, 0}}));
  // Moving the second pair 8 angstrom along y leaves almost 6 angstrom between the two copies, so
  // they stay separate fragments.
  add(test::shifted(test::joined(test::acetate_atoms(), {{11, 6, 0, 0}}), 0, 8, 0));
  const test::CrystalRead im = test::read_crystal_block(text);
  ASSERT_TRUE(im.load.ok) << im.load.report;
  const CrystalDrawing d = crystal_molecules_for_drawing(im.blocks, -1);
  ASSERT_TRUE(d.ok) << d.report;
  EXPECT_EQ(d.report, "drew 2 molecules of data_NaOAc");
  // Four fragments of two kinds: the second acetate and the second sodium are the duplicates.
  EXPECT_EQ(d.counts.duplicates, 2);
}

}  // namespace
}  // namespace quorvane

namespace quorvane {
namespace {

// trans-1,4-Dimethylcyclohexane in a 20 A P1 cell, every hydrogen located, at
// coordinates from our own embedding and MMFF94s minimisation.
std::string dimethylcyclohexane_cif() {
  const MoleculeGraph g = parse_smiles("C[C@H]1CC[C@H](C)CC1");
  EtkdgParams p;
  p.attempts = 1;
  // One attempt is requested, and cs.at(0) below throws if no conformer came back, so a failed
  // embedding ends the test instead of producing an empty crystal.
  const std::vector<Conformer> cs = etkdg_embed(g, p, nullptr);
  const MMFF94sTermLists t = build_mmff94s_terms(g);
  std::vector<int> ids;
  for (int32_t a : g.atom_slots()) ids.push_back(a);
  // The conformer covers the atoms of g, but the force field works on t.graph, which also holds
  // the hydrogens. Lifting gives x one position per atom of t.graph, and the minimiser then
  // refines x in place.
  std::vector<Vec3> x = mmff94s_lift_coords(t, ids, cs.at(0).coords);
  mmff94s_minimize(t, x, 2000, 1e-3);
  std::string cif =
      "data_dmch\n_symmetry_space_group_name_H-M 'P 1'\n_cell_length_a 20\n_cell_length_b 20\n"
      "_cell_length_c 20\n_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\nloop_\n"
      "_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n";
  // Counts live atoms, because x is packed in that order while a is a slot number and may have
  // gaps.
  size_t k = 0;
  for (int32_t a : t.graph.atom_slots()) {
    const char* sym = t.graph.atoms[size_t(a)].elem == 6 ? "C" : "H";
    char line[128];
    // Dividing by the 20 angstrom cell length and adding 0.5 puts the molecule mid-cell, away from
    // the edges. Six decimals resolve 0.00002 angstrom, fine enough for bonds and stereo to be
    // recovered from the text.
    std::snprintf(line, sizeof line, "%s%zu %s %.6f %.6f %.6f\n", sym, k + 1, sym, 0.5 + x[k][0] / 20,
                  0.5 + x[k][1] / 20, 0.5 + x[k][2] / 20);
    cif += line;
    ++k;
  }
  return cif;
}

// Each comparison adds 0 or 1, so the result is the number of live atoms with a parity, whichever
// hand it is.
int parity_count(const MoleculeGraph& g) {
  int n = 0;
  for (int32_t a : g.atom_slots()) n += g.atoms[size_t(a)].chirality != 0;
  return n;
}

}  // namespace

// C1 and C4 of a 1,4-disubstituted cyclohexane have ring neighbours of one class,
// which the graph's own pass skips; the crystal's stereo pass finds them as ring
// centres and keeps both, since their inversion is a different, buildable molecule.
TEST(CrystalStereo, RingCentresOfACutMoleculeKeepTheirParities) {
  const test::CrystalRead im = test::read_crystal_block(dimethylcyclohexane_cif());
  ASSERT_TRUE(im.load.ok) << im.load.report;
  EXPECT_EQ(parity_count(im.load.graph), 2);
  EXPECT_NE(im.load.report.find("  -- stereo from the crystal: 2 centres, 0 double bonds"), std::string::npos)
      << im.load.report;

  // Control run on a copy, leaving the loaded graph as it was. Parities and reference orders are
  // both cleared first, so that anything counted afterwards could only come from the general
  // stereo pass.
  MoleculeGraph plain = im.load.graph.copy_structure();
  for (int32_t a : plain.atom_slots()) {
    plain.atoms[size_t(a)].chirality = 0;
    plain.set_reference_order(a, {});
  }
  plain.perceive_stereo_from_3d();
  EXPECT_EQ(parity_count(plain), 0);

  // Drawing starts again from the blocks, so this checks that both parities also survive cutting
  // the molecule out of the crystal and laying it out flat.
  const CrystalDrawing d = crystal_molecules_for_drawing(im.blocks, 0);
  ASSERT_TRUE(d.ok) << d.report;
  ASSERT_EQ(d.molecules.size(), 1u);
  EXPECT_EQ(parity_count(d.molecules[0].graph), 2);
}

}  // namespace quorvane
