// MMFF94s typing, charges, energies and gradients against an independent toolkit
// (RDKit's MMFF94s) on the NCI sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <set>
#include <string>

#include "chem/smiles_reader.h"
#include "geom3d/mmff_energy.h"
#include "geom3d/mmff_typing.h"
#include "support/oracle.h"

using namespace quorvane;

namespace {

// Each test runs an embedded Python script over this SMILES file, which prints one line per
// structure, and compares that line with what the code under test computes from the same SMILES
// string. The order of atoms in the SMILES text ties the two sides together: heavy atoms are
// paired by input index, and added hydrogens are reached through their heavy parent. Types and
// charges are compared as formatted text, whereas energies and gradients are compared as numbers
// at coordinates supplied by the script. Both tests also require a minimum number of structures,
// so an almost empty run cannot pass.
const char* const kNci = "/usr/share/RDKit/Data/NCI/first_5K.smi";

// Heavy atoms of the caller's graph in the order of the SMILES text.
std::vector<int32_t> heavy_in_input_order(const MoleculeGraph& g) {
  std::vector<int32_t> heavy;
  for (int32_t a : g.atom_slots())
    if (g.atoms[size_t(a)].elem != 1) heavy.push_back(a);
  // RDKit numbers atoms as the SMILES text lists them, so sorting by input_index makes position i
  // here the same atom as the script's index i.
  std::sort(heavy.begin(), heavy.end(), [&](int a, int b) {
    return g.atoms[size_t(a)].input_index < g.atoms[size_t(b)].input_index;
  });
  return heavy;
}

// A hydrogen counts as appended when its slot is not live in the caller's graph. This relies on
// the expanded graph keeping the caller's slot numbers; a hydrogen already present in the caller's
// graph is left out.
std::vector<int32_t> appended_hydrogens(const MoleculeGraph& expanded, const MoleculeGraph& caller,
                                        int32_t parent) {
  std::vector<int32_t> out;
  for (int32_t n : expanded.neighbors(parent))
    if (expanded.atoms[size_t(n)].elem == 1 && !caller.is_atom_live(n)) out.push_back(n);
  return out;
}

// The sorted heavy-atom types the toolkit gives a structure over reordered SMILES
// texts of it (one line per distinct answer): its typing of a few strained systems
// depends on the atom order.
std::set<std::vector<int>> oracle_typings_over_orders(const std::string& smiles) {
  // The SMILES travels through the environment, so its brackets and backslashes need no quoting
  // inside the script. The final 1 replaces the value left by the previous call.
  setenv("QV_SMILES", smiles.c_str(), 1);
  // Each of the 200 rounds writes the molecule as a random SMILES and reads it back, which
  // renumbers the atoms before typing. Sorting the types removes that numbering, so two rounds
  // differ only when the typing itself does.
  const auto r = test::run_python(
      "import os\n"
      "from rdkit import Chem, RDLogger\n"
      "from rdkit.Chem import AllChem\n"
      "RDLogger.DisableLog('rdApp.*')\n"
      "m = Chem.MolFromSmiles(os.environ['QV_SMILES'])\n"
      "seen = set()\n"
      "for k in range(200):\n"
      "    s = Chem.MolToSmiles(m, doRandom=True, canonical=False)\n"
      "    mh = Chem.AddHs(Chem.MolFromSmiles(s))\n"
      "    p = AllChem.MMFFGetMoleculeProperties(mh, mmffVariant='MMFF94s')\n"
      "    seen.add(tuple(sorted(p.GetMMFFAtomType(a.GetIdx()) for a in mh.GetAtoms() if a.GetAtomicNum() > 1)))\n"
      "for t in seen: print(' '.join(map(str, t)))\n");
  std::set<std::vector<int>> out;
  std::istringstream in(r.output);
  for (std::string line; std::getline(in, line);) {
    std::istringstream f(line);
    std::vector<int> v;
    for (int x; f >> x;) v.push_back(x);
    out.insert(v);
  }
  // With no output the set is empty, which the caller's size() > 1 test treats as no order
  // dependence.
  return out;
}

bool need_oracles() {
  return test::have_python_module("rdkit") && test::run_command(std::string("test -r ") + kNci).status == 0;
}

}  // namespace

// Every atom of the NCI sample's structures that the toolkit types: same type
// and the same partial charge (to the printed 1e-4). A structure whose typing by
// the toolkit itself changes with the atom order counts as agreeing when ours is
// one of the toolkit's answers.
TEST(MmffOracle, TypesAndChargesOnNciSample) {
  QV_NEED_ORACLE(need_oracles(), "python3-rdkit and rdkit-data");
  // AddHs appends hydrogens after the existing atoms, so an index of GetNumAtoms() or more marks
  // an added one. Each heavy atom becomes one token, its own type:charge followed by /type:charge
  // per added hydrogen; methane prints 1:0.0000 and then /5:0.0000 four times. Structures that
  // RDKit cannot parse or type print nothing.
  const auto r = test::run_python(
      "import sys\n"
      "from rdkit import Chem, RDLogger\n"
      "from rdkit.Chem import AllChem\n"
      "RDLogger.DisableLog('rdApp.*')\n"
      "for k, line in enumerate(open(sys.argv[1])):\n"
      "    smi = line.split()[0]\n"
      "    m = Chem.MolFromSmiles(smi)\n"
      "    if m is None: continue\n"
      "    mh = Chem.AddHs(m)\n"
      "    p = AllChem.MMFFGetMoleculeProperties(mh, mmffVariant='MMFF94s')\n"
      "    if p is None: continue\n"
      "    out = []\n"
      "    for a in mh.GetAtoms():\n"
      "        if a.GetIdx() >= m.GetNumAtoms(): continue\n"
      "        i = a.GetIdx()\n"
      "        hs = sorted((p.GetMMFFAtomType(n.GetIdx()), round(p.GetMMFFPartialCharge(n.GetIdx()), 4))\n"
      "                    for n in a.GetNeighbors() if n.GetIdx() >= m.GetNumAtoms())\n"
      "        out.append('%d:%.4f' % (p.GetMMFFAtomType(i), p.GetMMFFPartialCharge(i)) +\n"
      "                   ''.join('/%d:%.4f' % h for h in hs))\n"
      "    print(smi, ' '.join(out))\n",
      kNci);
  ASSERT_EQ(r.status, 0) << r.output;
  std::istringstream in(r.output);
  std::string line;
  int molecules = 0, same = 0, atoms = 0, order_dependent = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string smiles, token;
    fields >> smiles;
    std::vector<std::string> expected;
    while (fields >> token) expected.push_back(token);
    const MoleculeGraph g = parse_smiles(smiles);
    const MMFFTyping t = mmff94s_type_atoms(g);
    const std::vector<int32_t> heavy = heavy_in_input_order(g);
    std::vector<std::string> ours;
    for (int32_t a : heavy) {
      char buf[48];
      std::snprintf(buf, sizeof buf, "%d:%.4f", t.atom_types[size_t(a)], t.partial_charges[size_t(a)]);
      std::string s = buf;
      // Hydrogens on one parent have no shared order between the two sides, so both sort them by
      // type and then by rounded charge. Ties print identical text, so their order does not
      // matter.
      std::vector<std::pair<int, double>> hs;
      for (int32_t h : appended_hydrogens(t.graph, g, a))
        hs.push_back({t.atom_types[size_t(h)], std::round(t.partial_charges[size_t(h)] * 1e4) / 1e4});
      std::sort(hs.begin(), hs.end());
      for (const auto& h : hs) {
        std::snprintf(buf, sizeof buf, "/%d:%.4f", h.first, h.second);
        s += buf;
      }
      ours.push_back(s);
    }
    ++molecules;
    atoms += int(heavy.size());
    // "-0.0000" and "0.0000" are the same charge.
    auto plain = [](std::vector<std::string> v) {
      for (std::string& s : v)
        for (size_t p; (p = s.find("-0.0000")) != std::string::npos;) s.replace(p, 7, "0.0000");
      return v;
    };
    // Comparing the vectors also compares their lengths, so a differing number of heavy atoms is a
    // mismatch too.
    if (plain(ours) == plain(expected)) {
      ++same;
      continue;
    }
    // Reordered SMILES lose the atom correspondence, so this second comparison uses only the
    // sorted heavy-atom types, not the charges. The costly rerun happens only after a mismatch.
    std::vector<int> types;
    for (int32_t a : heavy) types.push_back(t.atom_types[size_t(a)]);
    std::sort(types.begin(), types.end());
    const std::set<std::vector<int>> answers = oracle_typings_over_orders(smiles);
    // More than one answer is required: if the toolkit types every order alike, matching sorted
    // types do not excuse the mismatch, which then lies in the charges, the hydrogens or the
    // placement of the types.
    if (answers.size() > 1 && answers.count(types)) ++order_dependent;
    else ADD_FAILURE() << smiles;
  }
  std::printf("MMFF94s typing and charges: %d of %d structures (%d heavy atoms) as the toolkit; "
              "%d more that the toolkit types by atom order, ours one of its answers\n",
              same, molecules, atoms, order_dependent);
  EXPECT_GE(molecules, 2000);
  EXPECT_EQ(same + order_dependent, molecules);
}

// Energies and gradients at the toolkit's embedded (unminimised, so strained)
// coordinates of one-component NCI structures without cumulated double bonds.
TEST(MmffOracle, EnergiesAndGradientsOnNciSample) {
  QV_NEED_ORACLE(need_oracles(), "python3-rdkit and rdkit-data");
  // The limit of 1000 counts input lines, including skipped ones, and the fixed seed keeps the
  // embedding repeatable. Each heavy atom gives one token of points separated by semicolons,
  // itself first and then its added hydrogens, each point holding x, y, z and the three gradient
  // components. Methane is thus one token with five points.
  const auto r = test::run_python(
      "import sys\n"
      "from rdkit import Chem, RDLogger\n"
      "from rdkit.Chem import AllChem\n"
      "RDLogger.DisableLog('rdApp.*')\n"
      "allene = Chem.MolFromSmarts('*=*=*')\n"
      "for k, line in enumerate(open(sys.argv[1])):\n"
      "    if k >= 1000: break\n"
      "    smi = line.split()[0]\n"
      "    m = Chem.MolFromSmiles(smi)\n"
      "    if m is None or len(Chem.GetMolFrags(m)) != 1 or m.HasSubstructMatch(allene): continue\n"
      "    mh = Chem.AddHs(m)\n"
      "    p = AllChem.MMFFGetMoleculeProperties(mh, mmffVariant='MMFF94s')\n"
      "    if p is None or AllChem.EmbedMolecule(mh, randomSeed=7) != 0: continue\n"
      "    ff = AllChem.MMFFGetMoleculeForceField(mh, p)\n"
      "    x = ff.Positions(); g = ff.CalcGrad()\n"
      "    parts = []\n"
      "    for a in mh.GetAtoms():\n"
      "        if a.GetIdx() >= m.GetNumAtoms(): continue\n"
      "        ids = [a.GetIdx()] + [n.GetIdx() for n in a.GetNeighbors() if n.GetIdx() >= m.GetNumAtoms()]\n"
      "        parts.append(';'.join(','.join('%.12g' % v for v in x[3*i:3*i+3] + g[3*i:3*i+3]) for i in ids))\n"
      "    print(smi, repr(ff.CalcEnergy()), ' '.join(parts))\n",
      kNci);
  ASSERT_EQ(r.status, 0) << r.output;
  std::istringstream in(r.output);
  std::string line;
  int compared = 0, energy_off = 0, gradient_off = 0;
  double worst = 0.0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string smiles, token;
    double expected = 0;
    fields >> smiles >> expected;
    const MoleculeGraph g = parse_smiles(smiles);
    const MMFF94sTermLists t = build_mmff94s_terms(g);
    ASSERT_TRUE(t.ok) << smiles;
    // Coordinates and forces are indexed by position among the live atoms, not by slot. Dead slots
    // keep -1.
    std::vector<int> dense(size_t(t.graph.atom_slot_count), -1);
    int n = 0;
    for (int32_t a : t.graph.atom_slots()) dense[size_t(a)] = n++;
    std::vector<Vec3> x(static_cast<size_t>(n)), grad(static_cast<size_t>(n));
    bool mapped = true;
    for (int32_t a : heavy_in_input_order(g)) {
      if (!(fields >> token)) mapped = false;
      // Which hydrogen of a parent receives which point is not significant when they are typed
      // alike, because position and reference gradient are stored together under the same index.
      std::vector<int32_t> slots = {a};
      for (int32_t h : appended_hydrogens(t.graph, g, a)) slots.push_back(h);
      std::istringstream points(token);
      std::string point;
      size_t k = 0;
      for (; std::getline(points, point, ';'); ++k) {
        if (k >= slots.size()) break;
        double v[6];
        if (std::sscanf(point.c_str(), "%lf,%lf,%lf,%lf,%lf,%lf", v, v + 1, v + 2, v + 3, v + 4, v + 5) != 6)
          mapped = false;
        x[size_t(dense[size_t(slots[k])])] = {v[0], v[1], v[2]};
        grad[size_t(dense[size_t(slots[k])])] = {v[3], v[4], v[5]};
      }
      if (k != slots.size()) mapped = false;
    }
    ASSERT_TRUE(mapped) << smiles;
    // Extra torsions are the twist terms of cumulated double bonds, which the script's *=*=*
    // filter keeps out of the sample.
    ASSERT_TRUE(t.extra_torsions.empty()) << smiles;
    std::vector<Vec3> forces;
    const double ours = mmff94s_energy_gradient(t, x, &forces, MMFF_ALL_TERMS);
    ++compared;
    worst = std::max(worst, std::fabs(ours - expected));
    if (std::fabs(ours - expected) > 1e-3) {
      ++energy_off;
      ADD_FAILURE() << smiles << ": " << ours << " expected " << expected;
    }
    // Forces are the negative gradient, hence the sign change before comparing; gd ends as the
    // largest difference in a single component.
    double gd = 0.0;
    for (size_t i = 0; i < x.size(); ++i)
      for (size_t d = 0; d < 3; ++d) gd = std::max(gd, std::fabs(-forces[i][d] - grad[i][d]));
    // The tolerance is 1e-3 up to an energy of 100 in magnitude and grows in proportion beyond
    // that, so an energy of 500 allows 5e-3.
    if (gd > 1e-3 * std::max(1.0, std::fabs(expected) / 100.0)) {
      ++gradient_off;
      ADD_FAILURE() << smiles << ": gradient differs by " << gd;
    }
  }
  std::printf("MMFF94s energies of %d structures: %d beyond 1e-3 (largest difference %.2g), %d gradients off\n",
              compared, energy_off, worst, gradient_off);
  // At most 1000 lines are read, so this leaves room for about 100 to be filtered out or fail to
  // embed.
  EXPECT_GE(compared, 900);
}
