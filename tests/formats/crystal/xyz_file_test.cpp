/*
 * Checks that .xyz text is read into frames and that molecules are written as text, in a plain
 * layout and in a serial layout with atom types and connections. Reader tests feed literal texts
 * to import_xyz_file, or single lines to parse_xyz_atom_line, and compare the fields or the exact
 * error. Writer tests build a graph from a fixture with graph_of, pass the matching coordinates
 * from coords_of, and mostly import the result again. Graph and coordinates are paired by atom
 * index, so both must come from the same fixture.
 */
#include "formats/crystal/xyz_file.h"

#include <gtest/gtest.h>

#include <sstream>

#include "formats/crystal/bonds_from_3d.h"
#include "formats/crystal/crystal_fixtures.h"
#include "support/oracle.h"
#include "support/scratch_folder.h"

namespace quorvane {
namespace {

using test::frame_of;

TEST(XyzReader, FramesLabelsAndComments) {
  std::vector<XyzFrame> frames;
  std::string error;
  // Two frames separated by blank lines; the second has no comment line and a label.
  const std::string text =
      "3\nwater\nO 0 0 0\nH 0.96 0 0\nH -0.24 0.93 0\n\n\n"
      "2 atoms\n2\nC 0 0 0 # 7\nO 1.2 0 0 # x\n";
  ASSERT_TRUE(import_xyz_file(text, frames, error)) << error;
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].comment, "water");
  EXPECT_EQ(frames[0].atoms.size(), 3u);
  EXPECT_TRUE(frames[0].guess_orders);
  EXPECT_EQ(frames[1].label, "2 atoms");
  EXPECT_EQ(frames[1].comment, "");
  ASSERT_EQ(frames[1].atoms.size(), 2u);
  EXPECT_EQ(frames[1].atoms[0].element, 6);
  // A number after # becomes the tag; other text, like the x of the second atom, leaves -1 without
  // failing the line.
  EXPECT_EQ(frames[1].atoms[0].tag, 7);
  EXPECT_EQ(frames[1].atoms[1].tag, -1);
  EXPECT_DOUBLE_EQ(frames[1].atoms[1].x, 1.2);
  EXPECT_TRUE(error.empty());
}

TEST(XyzReader, ErrorsAndTheirTexts) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"", "empty file"},
      {"  \n\t\n", "empty file"},
      {"2 atoms\n", "structure label without a frame"},
      {"2 atoms\nwater\nO 0 0 0\n", "not an .xyz file (bad atom count)"},
      {"0\n\nC 0 0 0\n", "not an .xyz file (bad atom count)"},
      {"-1\n\n", "structure label without a frame"},
      {"-1\nC 0 0 0\n", "not an .xyz file (bad atom count)"},
      {"5\nc\nC 0 0 0\nC 1 0 0\nC 2 0 0\nC 3 0 0\n", "truncated .xyz"},
      {"1\nc\nCL 0 0 0\n", "bad atom line 1"},
      {"2\nc\nC 0 0 0\n6 1 0 0\n", "bad atom line 2"},
      {"2\nc\nC 0 0 0\n\n", "bad atom line 2"},
      {"1\nc\nC 0 0 zero\n", "bad atom line 1"},
      {"1\nc\nC 1e7 0 0\n", "bad atom line 1"},  // finite, but beyond what is drawn
      // A coordinate that is not finite names the file's line (the comment line
      // may be missing, and a frame may follow a label).
      {"1\nc\nC 0 0 1e400\n", "bad atom line 1 (line 3: 1e400 is not a finite number)"},
      {"2\nc\nC 0 0 0\nO inf 0 0\n", "bad atom line 2 (line 4: inf is not a finite number)"},
      {"water\n\n2\nC 0 0 0\r\nO 0 NaN 0\r\n", "bad atom line 2 (line 5: NaN is not a finite number)"},
  };
  for (const Case& c : cases) {
    std::vector<XyzFrame> frames;
    std::string error;
    EXPECT_FALSE(import_xyz_file(c.text, frames, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  // A broken frame after a good one is ignored.
  std::vector<XyzFrame> frames;
  // Starts with stale text to show that a successful import clears it.
  std::string error = "old";
  EXPECT_TRUE(import_xyz_file("1\na\nC 0 0 0\n5\nb\nC 0 0 0\n", frames, error));
  EXPECT_EQ(frames.size(), 1u);
  EXPECT_EQ(error, "");
}

TEST(XyzReader, DialectLinesDummiesAndConnections) {
  XyzAtom a;
  // Plain layout with a fifth token ignored.
  ASSERT_TRUE(parse_xyz_atom_line("C 0 0 0 5", a));
  EXPECT_TRUE(a.neighbours.empty());
  // Serial dialect: serial 1, carbon, type 1, one connection to serial 2.
  ASSERT_TRUE(parse_xyz_atom_line("1 C 0.0 0.0 0.0 1 2", a));
  EXPECT_EQ(a.element, 6);
  // A line parsed alone keeps the serial as written, counted from 1; import_xyz_file turns serials
  // into indices from 0 once the whole frame is known.
  EXPECT_EQ(a.neighbours, std::vector<int>{2});
  // A dummy's coordinates need not even be numbers; element -1 marks the atom for dropping.
  EXPECT_TRUE(parse_xyz_atom_line("Lp x y z", a));
  EXPECT_EQ(a.element, -1);
  EXPECT_FALSE(parse_xyz_atom_line("C 1 2", a));

  // A lone pair among four atoms: its connection vanishes, later serials shift.
  std::vector<XyzFrame> frames;
  std::string error;
  ASSERT_TRUE(import_xyz_file(
      "4\n\n1 C 0 0 0 1 2 4\n2 Lp 0.5 0 0 0 1\n3 H 0 1 0 5 1\n4 O 1.4 0 0 6 1\n", frames, error))
      << error;
  const XyzFrame& f = frames[0];
  EXPECT_EQ(f.dropped, 1);
  ASSERT_EQ(f.atoms.size(), 3u);
  // Carbon lists serials 2 and 4. Serial 2 is the dropped lone pair, and serial 4, the oxygen, is
  // now the third atom kept, so index 2 remains.
  EXPECT_EQ(f.atoms[0].neighbours, std::vector<int>{2});
  EXPECT_EQ(f.atoms[1].neighbours, std::vector<int>{0});
}

// Reserving room for the announced two billion atoms could exhaust memory over a one-atom text;
// the count may only be compared with the lines found.
TEST(XyzReader, AnnouncedCountDoesNotSizeStorage) {
  std::vector<XyzFrame> frames;
  std::string error;
  EXPECT_FALSE(import_xyz_file("2000000000\n\nC 0 0 0\n", frames, error));
  EXPECT_EQ(error, "truncated .xyz");
}

MoleculeGraph graph_of(const std::vector<test::Atom3>& atoms) {
  return perceive_bonds_from_3d(frame_of(atoms));
}

std::vector<std::array<double, 3>> coords_of(const std::vector<test::Atom3>& atoms) {
  std::vector<std::array<double, 3>> out;
  for (const auto& a : atoms) out.push_back({a.x, a.y, a.z});
  return out;
}

TEST(XyzWriter, PlainFrameReadsBack) {
  const MoleculeGraph g = graph_of(test::ethanol_atoms());
  std::ostringstream out;
  write_xyz(g, coords_of(test::ethanol_atoms()), out, "Quorvane 3D");
  const std::string text = out.str();
  EXPECT_EQ(text.substr(0, 15), "9\nQuorvane 3D\nC");
  EXPECT_NE(text.find("C -0.86280 0.22060 0.20450\n"), std::string::npos);
  std::vector<XyzFrame> frames;
  std::string error;
  ASSERT_TRUE(import_xyz_file(text, frames, error));
  // The plain layout lists no connections, so the bonds are found from distances again: nine atoms
  // without a ring give eight.
  EXPECT_EQ(perceive_bonds_from_3d(frames[0]).live_bond_count, 8);
  // A short coordinate list writes zeros.
  std::ostringstream shortened;
  write_xyz(g, {}, shortened, "");
  EXPECT_NE(shortened.str().find("O 0.00000 0.00000 0.00000\n"), std::string::npos);
}

TEST(XyzWriter, DialectAtomTypes) {
  struct Case {
    std::vector<test::Atom3> atoms;
    std::vector<int> types;
  };
  // The type follows the bonding as well as the element: carbon is 1 in a methyl group, 4 in the
  // nitrile, and 2 when doubly bonded to carbon or oxygen. The double bonds are perceived from the
  // short distances, 1.34 and 1.21.
  const Case cases[] = {
      {test::acetonitrile_atoms(), {1, 4, 10, 5, 5, 5}},
      {{{6, 0, 0, 0}, {6, 1.34, 0, 0}, {1, -0.55, 0.93, 0}, {1, -0.55, -0.93, 0},
        {1, 1.89, 0.93, 0}, {1, 1.89, -0.93, 0}},
       {2, 2, 5, 5, 5, 5}},
      {{{6, 0, 0, 0}, {8, 1.21, 0, 0}, {1, -0.55, 0.93, 0}, {1, -0.55, -0.93, 0}}, {2, 7, 5, 5}},
  };
  for (const Case& c : cases) {
    const MoleculeGraph g = graph_of(c.atoms);
    for (size_t i = 0; i < c.types.size(); ++i) EXPECT_EQ(tinker_atom_type(g, int32_t(i)), c.types[i]) << i;
  }
  // Benzene drawn with aromatic bonds and flags: type 2.
  MoleculeGraph benzene;
  for (int i = 0; i < 6; ++i) benzene.add_atom(6, 0, 0, 0, -1, 0, true, 0, 0, 0);
  // The modulo closes the ring, the last bond joining atoms 5 and 0.
  for (int i = 0; i < 6; ++i) benzene.add_bond(i, (i + 1) % 6, 1, BT_AROMATIC, BS_NONE, true);
  EXPECT_EQ(tinker_atom_type(benzene, 0), 2);

  std::ostringstream out;
  write_tinker_xyz(graph_of(test::acetonitrile_atoms()), coords_of(test::acetonitrile_atoms()), out);
  // After the coordinates come type 1 and the serials of the bonded atoms: 2 for the nitrile
  // carbon, 4 to 6 for the hydrogens.
  EXPECT_EQ(out.str().substr(0, 75),
            " 6\r\n    1  C   -0.485000   -0.036000   -0.001000    1    2    4    5    6\r\n");
  // The dialect frame reads back as the same graph.
  std::vector<XyzFrame> frames;
  std::string error;
  ASSERT_TRUE(import_xyz_file(out.str(), frames, error)) << error;
  const MoleculeGraph back = perceive_bonds_from_3d(frames[0]);
  EXPECT_EQ(back.live_bond_count, 5);
  EXPECT_EQ(back.atoms[2].elem, 7);
}

TEST(XyzWriter, ConformerFramesAndTitles) {
  const MoleculeGraph g = graph_of(test::ethanol_atoms());
  Conformer a;
  a.coords = coords_of(test::ethanol_atoms());
  // NaN stands for an unknown value, and the title then leaves out energy and population.
  a.energy = std::nan("");
  a.population = std::nan("");
  a.label = "gauche";
  Conformer wrong;
  // Three coordinates do not fit nine atoms, so this conformer is skipped and uses up no number:
  // the one after it is titled conformer 2.
  wrong.coords.resize(3);
  Conformer b = a;
  b.label = "";
  b.energy = 0.37;
  b.population = 0.215;
  std::ostringstream out;
  write_xyz_conformers(g, {a, wrong, b}, out);
  const std::string text = out.str();
  EXPECT_NE(text.find("9\ngauche (conformer 1)\nC "), std::string::npos);
  EXPECT_NE(text.find("9\nconformer 2  E_rel +0.37 kcal/mol  pop 21.5%\nC "), std::string::npos);
  std::vector<XyzFrame> frames;
  std::string error;
  ASSERT_TRUE(import_xyz_file(text, frames, error));
  EXPECT_EQ(frames.size(), 2u);
}

// Open Babel reads both layouts as ethanol.
TEST(XyzWriter, OpenBabelReadsBothLayouts) {
  QV_NEED_ORACLE(test::have_program("obabel"), "obabel");
  test::ScratchFolder dir;
  const MoleculeGraph g = graph_of(test::ethanol_atoms());
  std::ostringstream plain, dialect;
  write_xyz(g, coords_of(test::ethanol_atoms()), plain, "Quorvane 3D");
  write_tinker_xyz(g, coords_of(test::ethanol_atoms()), dialect);
  const std::string p1 = dir.write("ethanol.xyz", plain.str());
  // Open Babel's reader of this layout wants a title after the count, which the
  // layout does not have: give it one, the atom lines stay as written.
  std::string titled = dialect.str();
  // The first carriage return ends the count line, so the title lands there; with bare newlines
  // find would return npos and insert would throw.
  titled.insert(titled.find('\r'), " ethanol");
  const std::string p2 = dir.write("ethanol.txyz", titled);
  for (const std::string& cmd : {"obabel -ixyz '" + p1 + "' -ocan 2>/dev/null",
                                 "obabel -itxyz '" + p2 + "' -ocan 2>/dev/null"}) {
    const test::CommandResult r = test::run_command(cmd);
    // The SMILES is followed by a tab and the title, so the text is cut at the first tab or
    // newline. A failed run prints no SMILES and fails here too.
    EXPECT_EQ(r.output.substr(0, r.output.find_first_of("\t\n")), "CCO") << cmd;
  }
}

}  // namespace
}  // namespace quorvane
