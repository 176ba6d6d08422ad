// Small 3D structures and the RDKit comparison of SMILES shared by the crystal tests.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "chem/smiles_writer.h"
#include "core/graph.h"
#include "formats/crystal/xyz_file.h"
#include "support/oracle.h"

namespace quorvane::test {

// One atom for hand-written structures: atomic number, then Cartesian coordinates in angstrom. It
// is a plain aggregate, so lists can be written as {6, x, y, z}.
struct Atom3 {
  int element;
  double x, y, z;
};

// Copies only element and position; the other fields of each XyzAtom keep their defaults, so bonds
// have to come from the geometry. The crystal tests pass guess_orders as false, as build_crystal
// leaves it, and get bond orders from perceive_crystal_bonds.
inline XyzFrame frame_of(const std::vector<Atom3>& atoms, bool guess_orders = true) {
  XyzFrame f;
  f.guess_orders = guess_orders;
  for (const Atom3& a : atoms) {
    XyzAtom x;
    x.element = a.element;
    x.x = a.x;
    x.y = a.y;
    x.z = a.z;
    f.atoms.push_back(x);
  }
  return f;
}

// Takes the list by value, so shifting a shared static fixture leaves the fixture itself
// unchanged.
inline std::vector<Atom3> shifted(std::vector<Atom3> atoms, double dx, double dy, double dz) {
  for (Atom3& a : atoms) {
    a.x += dx;
    a.y += dy;
    a.z += dz;
  }
  return atoms;
}

// The atoms of b follow those of a, so indices into a stay valid: sodium joined to the seven
// acetate atoms gets index 7.
inline std::vector<Atom3> joined(std::vector<Atom3> a, const std::vector<Atom3>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Heavy atoms come first: carbons 0 and 1, oxygen 2, then six hydrogens. Tests address atoms by
// these indices, so the order matters.
inline const std::vector<Atom3>& ethanol_atoms() {
  static const std::vector<Atom3> atoms{
      {6, -0.8628, 0.2206, 0.2045}, {6, 0.4056, -0.3731, -0.3724}, {8, 1.5279, 0.4019, 0.0236},
      {1, -1.7390, -0.3558, -0.1051}, {1, -0.9869, 1.2576, -0.1241}, {1, -0.8201, 0.2362, 1.2985},
      {1, 0.5497, -1.4015, -0.0277}, {1, 0.3631, -0.3783, -1.4654}, {1, 1.5625, 0.3924, 0.9953}};
  return atoms;
}

inline const std::vector<Atom3>& acetonitrile_atoms() {
  static const std::vector<Atom3> atoms{
      {6, -0.4850, -0.0360, -0.0010}, {6, 0.9729, 0.0721, 0.0021},  {7, 2.1300, 0.1579, 0.0045},
      {1, -0.8008, -1.0235, -0.3502}, {1, -0.8880, 0.1137, 1.0050}, {1, -0.9291, 0.7157, -0.6604}};
  return atoms;
}

// Acetate as in a salt: the two C-O bonds 1.25 and 1.26 angstrom.
inline const std::vector<Atom3>& acetate_atoms() {
  // Atom 1 is the carboxylate carbon; atoms 2 and 3 are its oxygens, at 1.25 and 1.26 angstrom.
  // Tests overwrite those two entries by index to try other bond lengths.
  static const std::vector<Atom3> atoms{
      {6, 0.0, 0.0, 0.0},      {6, 1.52, 0.0, 0.0},      {8, 2.145, 1.0825, 0.0},
      {8, 2.15, -1.0912, 0.0}, {1, -0.36, 1.02, 0.0},    {1, -0.36, -0.51, 0.88},
      {1, -0.36, -0.51, -0.88}};
  return atoms;
}

// Octahedral PF6- with P-F 1.58 angstrom.
inline std::vector<Atom3> hexafluorophosphate_atoms() {
  const double d = 1.58;
  return {{15, 0, 0, 0}, {9, d, 0, 0}, {9, -d, 0, 0}, {9, 0, d, 0},
          {9, 0, -d, 0}, {9, 0, 0, d}, {9, 0, 0, -d}};
}

// A linear azide ion, N-N 1.17 angstrom.
inline std::vector<Atom3> azide_atoms() { return {{7, -1.17, 0, 0}, {7, 0, 0, 0}, {7, 1.17, 0, 0}}; }

// Two cyclopentadienyl rings 1.65 angstrom above and below a metal.
inline std::vector<Atom3> sandwich_atoms(int metal) {
  // The metal is atom 0, the ring carbons 1 to 10 and their hydrogens 11 to 20.
  std::vector<Atom3> atoms{{metal, 0, 0, 0}};
  const double pi = 3.14159265358979323846;
  for (double z : {1.65, -1.65})
    for (int k = 0; k < 5; ++k) {
      // The lower ring is turned by 36 degrees, which staggers the two. A radius of 1.21 gives C-C
      // bonds of 2 * 1.21 * sin(36°) = 1.42 angstrom.
      const double t = 2 * pi * k / 5 + (z < 0 ? pi / 5 : 0.0);
      atoms.push_back({6, 1.21 * std::cos(t), 1.21 * std::sin(t), z});
    }
  for (double z : {1.65, -1.65})
    for (int k = 0; k < 5; ++k) {
      // Must be the same angle as for the carbons, so that each hydrogen lies radially outside its
      // own carbon, about 1.08 angstrom away.
      const double t = 2 * pi * k / 5 + (z < 0 ? pi / 5 : 0.0);
      atoms.push_back({1, 2.29 * std::cos(t), 2.29 * std::sin(t), z * 1.02});
    }
  return atoms;
}

// True when RDKit reads both SMILES as the same structure.
inline ::testing::AssertionResult same_structure(const std::string& ours, const std::string& expected) {
  // Comparing canonical SMILES makes atom order irrelevant. A string RDKit cannot parse yields
  // None and takes the 'differ' branch, so two unreadable inputs do not count as equal.
  const CommandResult r = run_python(
      "import sys\nfrom rdkit import Chem\n"
      "a=Chem.MolFromSmiles(sys.argv[1]); b=Chem.MolFromSmiles(sys.argv[2])\n"
      "print('same' if a and b and Chem.MolToSmiles(a)==Chem.MolToSmiles(b) else "
      "'differ %s %s' % (a and Chem.MolToSmiles(a), b and Chem.MolToSmiles(b)))\n",
      "'" + ours + "' '" + expected + "'");
  if (r.output.rfind("same", 0) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ours << " vs " << expected << ": " << r.output;
}

}  // namespace quorvane::test
