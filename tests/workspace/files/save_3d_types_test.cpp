// Every 3D row of the Save / Export As table, for a structure with two
// conformers: the file written for the row's variant is read back by Open Babel
// as the row's own format, with every atom (and for an ensemble every conformer).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/crystal/bonds_from_3d.h"
#include "support/oracle.h"
#include "support/scratch_folder.h"
#include "workspace/files/save_types.h"

namespace {

using namespace quorvane;

// Ethanol with its hydrogens, as an XYZ file brings it, and a second conformer.
MoleculeGraph ethanol_with_conformers() {
  std::vector<XyzFrame> frames;
  std::string error;
  const bool read = import_xyz_file(
      "9\nethanol\nC -0.9 0.1 0.0\nC 0.5 -0.4 0.0\nO 1.4 0.6 0.0\nH -1.0 0.8 0.9\nH -1.0 0.8 -0.9\n"
      "H -1.6 -0.7 0.0\nH 0.7 -1.0 0.9\nH 0.7 -1.0 -0.9\nH 2.3 0.2 0.0\n",
      frames, error);
  EXPECT_TRUE(read) << error;
  if (!read) return {};
  MoleculeGraph g = perceive_bonds_from_3d(frames[0]);
  for (int c = 0; c < 2; ++c) {
    Conformer conformer;
    for (const XyzAtom& a : frames[0].atoms) conformer.coords.push_back({a.x, a.y + 0.2 * c, a.z - 0.1 * c});
    conformer.energy = 1.5 * c;
    conformer.population = c ? 0.2 : 0.8;
    g.conformers.push_back(conformer);
  }
  g.active = 0;
  return g;
}

// The atom count of each structure Open Babel reads from the file as the format.
std::vector<int> atoms_read(const std::string& format, const std::string& path) {
  const test::CommandResult r =
      test::run_command("obabel -i" + format + " '" + path + "' -osmi --append atoms 2>/dev/null");
  std::vector<int> counts;
  std::istringstream lines(r.output);
  for (std::string line; std::getline(lines, line);)
    if (const size_t cut = line.find_last_of(" \t"); cut != std::string::npos)
      counts.push_back(std::atoi(line.c_str() + cut + 1));
  return counts;
}

// The coordinate block of an ORCA input ("* xyz charge multiplicity" ... "*") as
// an XYZ file, for a reader of coordinates.
std::string orca_block_as_xyz(const std::string& path, const test::ScratchFolder& folder) {
  std::ifstream in(path);
  std::vector<std::string> atoms;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (!inside) {
      inside = line.rfind("* xyz", 0) == 0;
    } else if (line.rfind("*", 0) == 0) {
      break;
    } else {
      atoms.push_back(line);
    }
  }
  std::string text = std::to_string(atoms.size()) + "\n\n";
  for (const std::string& a : atoms) text += a + "\n";
  return folder.write("orca_block.xyz", text);
}

TEST(Save3dTypes, EachRowWritesAFileItsFormatsReaderReadsWhole) {
  QV_NEED_ORACLE(test::have_program("obabel"), "openbabel");
  const MoleculeGraph g = ethanol_with_conformers();
  ASSERT_EQ(g.live_atom_count, 9);
  const std::vector<int> one = {9}, both = {9, 9};
  int rows = 0;
  for (const FileFormat& row : save_types()) {
    if (row.save != save_3d_type) continue;
    ++rows;
    const test::ScratchFolder folder;
    const std::string path = folder.file(std::string("out.") + row.extension);
    std::string label;
    ASSERT_TRUE(write_3d_kind(g, row.variant, path, "CCO", label)) << row.label;
    const std::string ext = row.extension;
    const bool ensemble = std::string(row.label).find("nsemble") != std::string::npos;
    if (ext == "inp") {
      // ORCA inputs: one for the active conformer, or one per conformer beside the name.
      const bool per_conformer = std::string(row.label).find("per conformer") != std::string::npos;
      std::vector<std::string> files = {path};
      if (per_conformer) files = {folder.file("out_c001.inp"), folder.file("out_c002.inp")};
      for (const std::string& f : files) EXPECT_EQ(atoms_read("xyz", orca_block_as_xyz(f, folder)), one) << row.label;
    } else if (std::string(row.label).find("Chem3D") != std::string::npos) {
      // The Chem3D dialect is Tinker's XYZ, whose count line has no title; Open
      // Babel's reader wants one there.
      std::string text = folder.read(std::string("out.") + ext);
      text.insert(text.find('\r'), " title");
      EXPECT_EQ(atoms_read("txyz", folder.write("titled.xyz", text)), one) << row.label;
    } else {
      EXPECT_EQ(atoms_read(ext, path), ensemble ? both : one) << row.label;
    }
  }
  EXPECT_EQ(rows, 11);
}

}  // namespace
