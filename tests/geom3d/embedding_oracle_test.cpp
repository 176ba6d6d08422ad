// Embedded conformers: stereochemistry kept on stereo-rich NCI structures, and
// MMFF94s-minimised bond lengths beside an independent toolkit's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "chem/cip_labels.h"
#include "chem/double_bond_marks.h"
#include "chem/smiles_reader.h"
#include "geom3d/etkdg_embed.h"
#include "geom3d/mmff_minimize.h"
#include "support/oracle.h"
#include "support/sanitized_build.h"

using namespace quorvane;

namespace {

// Both tests embed with these values and read only the first conformer returned. The fixed seed
// keeps the draws the same from run to run.
EtkdgParams feasibility_params() {
  EtkdgParams p;
  p.attempts = 4;
  p.seed = 42;
  p.rms_threshold = 0.5;
  p.min_tries = 10;
  return p;
}

// The graph's CIP labels after its stored configurations are read again from
// the conformer: parities from the signed volumes of their references, double-bond
// marks from the coordinates.
CipLabels labels_from_conformer(const MoleculeGraph& g, const Conformer& c) {
  MoleculeGraph h = g.copy_structure();
  std::vector<int32_t> ids;
  size_t k = 0;
  // Row k of the coordinates belongs to the k-th atom that atom_slots yields, not to slot k, so
  // ids records which atom each row stands for.
  for (int32_t a : h.atom_slots()) {
    ids.push_back(a);
    AtomRecord& r = h.atoms[size_t(a)];
    // perceive_double_bond_mark is given no coordinates and reads them from the atoms, so they
    // must be set before the bond loop. The signed volumes use the double values in c.coords
    // instead.
    r.x = float(c.coords[k][0]);
    r.y = float(c.coords[k][1]);
    r.z = float(c.coords[k][2]);
    ++k;
  }
  for (int32_t a : h.atom_slots()) {
    AtomRecord& r = h.atoms[size_t(a)];
    if (r.chirality == 0) continue;
    const double v = h.reference_signed_volume(ids, c.coords, a);
    // Only the sign decides: a volume above 0 gives 1, anything else 2. Atoms without a stored
    // parity were passed over, so no new centre arises.
    r.chirality = v > 0 ? 1 : 2;
  }
  for (int32_t b : h.bond_slots()) {
    BondRecord& br = h.bonds[size_t(b)];
    if (br.stereo != BS_DB_CONF1 && br.stereo != BS_DB_CONF2) continue;
    const int m = perceive_double_bond_mark(h, b);
    if (m) br.stereo = uint8_t(m);
  }
  return assign_cip_labels(h);
}

}  // namespace

TEST(EmbeddingQuality, StereochemistryKeptOnNciStereoisomers) {
  std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/geom3d/nci_stereo_1000.smi");
  ASSERT_TRUE(in.good());
  int structures = 0, embedded = 0, kept = 0, line = 0;
  // Every structure here; every 20th under the sanitizers (the whole file takes
  // minutes there).
  const int stride = 1000 / test::scaled(1000, 20);
  for (std::string smiles; std::getline(in, smiles);) {
    // Counting from 0 takes the first structure whatever the stride is. A stride of 50 takes 0, 50
    // and so on up to 950, which is 20 of 1000.
    if (line++ % stride != 0) continue;
    const MoleculeGraph g = parse_smiles(smiles);
    ++structures;
    const std::vector<Conformer> cs = etkdg_embed(g, feasibility_params(), nullptr);
    if (cs.empty()) continue;
    ++embedded;
    const CipLabels want = assign_cip_labels(g), got = labels_from_conformer(g, cs[0]);
    // Both label sets must agree; a single difference already fails the test and prints the
    // SMILES.
    if (want.atom_labels == got.atom_labels && want.bond_labels == got.bond_labels) ++kept;
    else ADD_FAILURE() << smiles;
  }
  std::printf("embedded %d of %d stereoisomers; %d of them keep every CIP label\n", embedded, structures, kept);
  EXPECT_EQ(structures, test::scaled(1000, 20));
  // For 1000 structures (1000 + 66) / 67 is 15, so 985 must embed; for 20 it is 1, so 19 must.
  EXPECT_GE(embedded, structures - (structures + 66) / 67);  // at most 1.5 %, rounded up, fail
  EXPECT_GE(kept, int(std::ceil(0.995 * embedded)));
}

// Bond lengths after MMFF94s minimisation from our embeddings, beside the toolkit's
// ETKDG conformers minimised with its MMFF94s: median difference within 0.02 A.
TEST(EmbeddingQuality, MinimisedBondLengthsBesideToolkit) {
  const std::string nci = "/usr/share/RDKit/Data/NCI/first_5K.smi";
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "python3-rdkit");
  QV_NEED_ORACLE(test::run_command("test -r " + nci).status == 0, "rdkit-data");
  // The script passes over structures with several fragments, under 8 heavy atoms or no MMFF94s
  // parameters, then prints the SMILES and one i,j,length field per heavy-atom bond. AddHs puts
  // hydrogens after the existing atoms, so indices from m also fit the conformer of mh.
  const auto r = test::run_python(
      "import sys\n"
      "from rdkit import Chem, RDLogger\n"
      "from rdkit.Chem import AllChem, rdDistGeom\n"
      "RDLogger.DisableLog('rdApp.*')\n"
      "n = 0\n"
      "for line in open(sys.argv[1]):\n"
      "    smi = line.split()[0]\n"
      "    m = Chem.MolFromSmiles(smi)\n"
      "    if m is None or len(Chem.GetMolFrags(m)) != 1 or m.GetNumAtoms() < 8: continue\n"
      "    mh = Chem.AddHs(m)\n"
      "    if AllChem.MMFFGetMoleculeProperties(mh, mmffVariant='MMFF94s') is None: continue\n"
      "    p = rdDistGeom.ETKDGv3(); p.randomSeed = 42\n"
      "    if rdDistGeom.EmbedMolecule(mh, p) != 0: continue\n"
      "    AllChem.MMFFOptimizeMolecule(mh, mmffVariant='MMFF94s', maxIters=2000)\n"
      "    c = mh.GetConformer()\n"
      "    out = []\n"
      "    for b in m.GetBonds():\n"
      "        i, j = b.GetBeginAtomIdx(), b.GetEndAtomIdx()\n"
      "        out.append('%d,%d,%.5f' % (i, j, (c.GetAtomPosition(i) - c.GetAtomPosition(j)).Length()))\n"
      "    print(smi, ' '.join(out))\n"
      "    n += 1\n"
      "    if n >= int(sys.argv[2]): break\n",
      nci + " " + std::to_string(test::scaled(200, 5)));
  ASSERT_EQ(r.status, 0) << r.output;
  std::istringstream lines(r.output);
  std::vector<double> diffs;
  int molecules = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream f(line);
    std::string smiles, token;
    f >> smiles;
    const MoleculeGraph g = parse_smiles(smiles);
    // Heavy atoms by their place in the text, as the toolkit numbers them.
    std::vector<int32_t> heavy;
    for (int32_t a : g.atom_slots()) heavy.push_back(a);
    std::sort(heavy.begin(), heavy.end(), [&](int a, int b) {
      return g.atoms[size_t(a)].input_index < g.atoms[size_t(b)].input_index;
    });
    const std::vector<Conformer> cs = etkdg_embed(g, feasibility_params(), nullptr);
    const MMFF94sTermLists terms = build_mmff94s_terms(g);
    // This check comes before the skip for a missing conformer, so a structure whose terms cannot
    // be built fails the test even if it did not embed.
    ASSERT_TRUE(terms.ok) << smiles;
    if (cs.empty()) continue;
    std::vector<int> ids;
    for (int32_t a : g.atom_slots()) ids.push_back(a);
    // The minimiser works on the atoms of terms, so coordinates are lifted to that set first and
    // projected back afterwards, when row k belongs to ids[k] again.
    std::vector<Vec3> x = mmff94s_lift_coords(terms, ids, cs[0].coords);
    mmff94s_minimize(terms, x, 2000, 1e-4);
    const std::vector<Vec3> p = mmff94s_project_to_caller(terms, ids, x);
    std::map<int32_t, size_t> at;
    for (size_t k = 0; k < ids.size(); ++k) at[ids[k]] = k;
    ++molecules;
    while (f >> token) {
      int i = 0, j = 0;
      double len = 0;
      ASSERT_EQ(std::sscanf(token.c_str(), "%d,%d,%lf", &i, &j, &len), 3);
      // Three steps lead from the toolkit's index to a position: heavy gives the graph's atom, at
      // gives that atom's row, and p holds the coordinates.
      const Vec3& a = p[at[heavy[size_t(i)]]];
      const Vec3& b = p[at[heavy[size_t(j)]]];
      const double ours = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                                    (a[2] - b[2]) * (a[2] - b[2]));
      diffs.push_back(std::fabs(ours - len));
    }
  }
  // An empty list has no element to take as the median, so the test must stop before the indexing
  // below.
  ASSERT_FALSE(diffs.empty());
  std::sort(diffs.begin(), diffs.end());
  // With an even count this is the upper of the two middle values: 10 differences take index 5,
  // the sixth smallest.
  const double median = diffs[diffs.size() / 2];
  std::printf("bond lengths of %d molecules (%zu bonds): median difference %.5f A, 95th percentile %.4f A\n",
              molecules, diffs.size(), median, diffs[diffs.size() * 95 / 100]);
  // Of 200 molecules asked for in a full run, up to 10 may fail to embed. Fewer lines from the
  // script count against the same floor.
  EXPECT_GE(molecules, test::scaled(190, 5));
  EXPECT_LT(median, 0.02);
}
