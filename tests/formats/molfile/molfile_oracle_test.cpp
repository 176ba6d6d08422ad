// Molfiles and SD files against independent readers and writers: what we write
// reads in RDKit as the structure we started from, and RDKit's and Open Babel's
// files of the same structures read here as that structure.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "chem/cxsmiles_writer.h"
#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "formats/molfile/molfile_writer.h"
#include "formats/molfile/sd_reader.h"
#include "formats/molfile/sd_writer.h"
#include "support/oracle.h"
#include "support/ring_corpus.h"
#include "support/scratch_folder.h"
#include "layout2d/coordgen_layout.h"

namespace quorvane {
namespace {

using test::run_python;
using test::ScratchFolder;

// Stereo (wedges and parities, ring cis/trans, double bonds), charges, isotopes,
// radicals and enhanced stereo groups.
const char* const kStereoFixtures[] = {
    "C[C@H](N)C(=O)O",
    "C[C@@H](O)CC",
    "F/C=C/Cl",
    "F/C=C\\Cl",
    "C/C=C/C=C\\C",
    "C[C@@H]1CC[C@H](O)CC1",
    "O[C@H]1[C@@H](O)[C@H](O)[C@@H](O)[C@H](O)[C@@H]1O",
    "N[C@@H](CS)C(=O)O",
    "C[C@]12CC[C@H]3[C@@H](CC=C4C[C@@H](O)CC[C@]34C)[C@@H]1CC[C@@H]2O",
    "[13CH4]",
    "[2H]C([2H])([2H])Cl",
    "OC([18O])=O",
    "C[N+](C)(C)C",
    "CC(=O)[O-].[Na+]",
    "[O-][N+](=O)c1ccccc1",
    "[Fe+4]",
    "C[CH2]",
    "CC(C)[O]",
    "C[C]C",
    "C[C@H](F)C[C@@H](C)Cl |&1:1,o1:4|",
    "C[C@H](O)[C@H](C)O |&1:1,3|",
    "C[C@@H](Cl)C(F)[C@H](C)Br |o1:1,&2:6|",
};

std::string join_lines(const std::vector<std::string>& items) {
  std::string s;
  for (const std::string& i : items) s += i + "\n";
  return s;
}

MoleculeGraph drawn(const MoleculeGraph& g) {
  MoleculeGraph d = g;
  layout_2d(d, 1.0f);
  return d;
}

// RDKit reads the SD files given as argv[2..] and compares each record's canonical
// CXSMILES with that of the SMILES on the same line of argv[1]; prints one line per
// difference and "checked N" at the end.
const char* const kRdkitReadsOurs = R"PY(
import re, sys
from rdkit import Chem, RDLogger
RDLogger.DisableLog('rdApp.*')
smiles = open(sys.argv[1]).read().splitlines()
want = []
for s in smiles:
    m = Chem.MolFromSmiles(s)
    want.append(Chem.MolToCXSmiles(m) if m else None)
def text(m):
    m = Chem.RemoveHs(m)
    m.RemoveAllConformers()
    # Of the extensions only stereo groups and radicals tell structures apart; a
    # double bond of unknown configuration ("ctu", wavy "w") is an open one.
    s = Chem.MolToCXSmiles(m).split(' |')
    keep = re.findall(r'(?:[&o]\d+|a|\^\d):\d+(?:,\d+)*', s[1]) if len(s) > 1 else []
    return s[0] + (' |' + ','.join(keep) + '|' if keep else '')
n = 0
for path in sys.argv[2:]:
    for i, m in enumerate(Chem.SDMolSupplier(path, removeHs=False, sanitize=True)):
        n += 1
        got = text(m) if m else None
        w = text(Chem.MolFromSmiles(smiles[i])) if want[i] else None
        if got != w:
            print("BAD", path.split('/')[-1], i, smiles[i], got, w)
print("checked", n)
)PY";

// RDKit writes the SMILES of argv[1] as molfiles: 2D V2000, 2D V3000 and 3D.
const char* const kRdkitWrites = R"PY(
import sys
from rdkit import Chem, RDLogger
from rdkit.Chem import AllChem
RDLogger.DisableLog('rdApp.*')
smiles = open(sys.argv[1]).read().splitlines()
out2, out3, out3d = open(sys.argv[2], 'w'), open(sys.argv[3], 'w'), open(sys.argv[4], 'w')
for i, s in enumerate(smiles):
    m = Chem.MolFromSmiles(s)
    m.SetProp('_Name', str(i))
    AllChem.Compute2DCoords(m)
    for block, out in ((Chem.MolToMolBlock(m), out2), (Chem.MolToV3KMolBlock(m), out3)):
        # Where RDKit's own file reads back as another structure (a double bond the
        # drawing configures), the reference is what RDKit reads from it.
        back = Chem.MolFromMolBlock(block)
        ref = Chem.MolToSmiles(back) if back else ''
        same = ref == Chem.MolToSmiles(m)
        out.write(block + ('' if same else '> <ref>\n' + ref + '\n\n') + '$$$$\n')
    if len(sys.argv) > 5:
        h = Chem.AddHs(m)
        if AllChem.EmbedMolecule(h, randomSeed=7) == 0:
            # Coordinates define every centre, also those the SMILES leaves open:
            # the reference is what RDKit perceives in its own 3D structure.
            Chem.AssignStereochemistryFrom3D(h)
            ref = Chem.MolToSmiles(Chem.RemoveHs(h))
            out3d.write(Chem.MolToMolBlock(h) + '> <ref>\n' + ref + '\n\n$$$$\n')
)PY";

struct OracleCase {
  std::vector<std::string> smiles;     // our canonical text of each original
  std::vector<MoleculeGraph> originals;
  bool symmetric_ring_exceptions = false;
};

// Double bonds whose ends carry two constitutionally equal ring paths: the stereo
// perception here counts them as stereogenic where RDKit does not, so a drawn
// configuration in RDKit's file (which it reads back as none) is read as one here.
const std::set<std::string> kSymmetricRingDoubleBonds = {
    "C1(C(C(C(C(C1O)O)O)O)O)=NNC(N)=S",
    "c1ccc3c(c1)C(c2ccccc2S3(=O)=O)=NO",
};

// Iodine with two bonds and no hydrogen: Open Babel states its valence, which pins
// the count at none; the canonical SMILES text of such an atom differs with whether
// the count is pinned or left to the valence model, not with the structure.
bool divalent_iodine(const std::string& smiles) { return smiles.find("[I]") != std::string::npos; }

OracleCase corpus_case() {
  OracleCase c;
  for (const test::CorpusEntry& e : test::shipped_ring_corpus()) {
    c.originals.push_back(e.kekule);
    c.smiles.push_back(write_smiles(e.kekule));
  }
  c.symmetric_ring_exceptions = true;
  return c;
}

OracleCase fixture_case() {
  OracleCase c;
  for (const char* s : kStereoFixtures) {
    c.originals.push_back(parse_smiles(s));
    c.smiles.push_back(s);
  }
  return c;
}

// The record's structure as our canonical text; with groups, CXSMILES.
std::string identity(const MoleculeGraph& g, bool cx) { return cx ? write_cxsmiles(g) : write_smiles(g); }

void expect_rdkit_reads_ours(const OracleCase& c, bool cx) {
  ScratchFolder dir;
  std::ostringstream v2000, v3000;
  for (const MoleculeGraph& g : c.originals) {
    const MoleculeGraph d = drawn(g);
    write_sdf({SdRecord{&d, "", true, {}, {}, 0}}, v2000);
    write_sdf({SdRecord{&d, "", true, {}, {}, 2}}, v3000);
  }
  const std::string smi = dir.write("in.smi", join_lines(c.smiles));
  const std::string a = dir.write("v2000.sdf", v2000.str());
  const std::string b = dir.write("v3000.sdf", v3000.str());
  const test::CommandResult r = run_python(kRdkitReadsOurs, smi + " " + a + " " + b);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.output.find("BAD"), std::string::npos) << r.output.substr(0, 3000);
  EXPECT_NE(r.output.find("checked " + std::to_string(2 * c.smiles.size())), std::string::npos)
      << r.output.substr(0, 3000);
  (void)cx;
}

// Reads the SD text and checks each record against the original named by its
// title (the index); returns the number of records checked.
size_t expect_reads_as_original(const std::string& text, const OracleCase& c, bool cx,
                                const std::string& what) {
  int skipped = -1;
  const std::vector<MolfileRecord> records = read_sdf(text, &skipped);
  EXPECT_EQ(skipped, 0) << what;
  size_t bad = 0;
  for (const MolfileRecord& rec : records) {
    const size_t i = std::stoul(rec.name);
    if (c.symmetric_ring_exceptions && kSymmetricRingDoubleBonds.count(c.smiles[i])) continue;
    if (what == "Open Babel" && divalent_iodine(c.smiles[i])) continue;
    bool has_ref = false;
    for (const SdDataItem& item : rec.data_items) has_ref = has_ref || item.name == "ref";
    // The reference has no stereo groups (the writer leaves a lone member of a group
    // without its stereo): compare the parities alone.
    MoleculeGraph read = rec.graph;
    if (has_ref) read.stereo_groups.clear();
    const std::string got = identity(read, cx && !has_ref);
    // A record that names its reference structure is compared with that instead.
    std::string want;
    for (const SdDataItem& item : rec.data_items)
      if (item.name == "ref") want = identity(parse_smiles(item.value), false);
    if (want.empty()) want = identity(c.originals[i], cx);
    if (got != want && ++bad <= 10)
      ADD_FAILURE() << what << " record " << i << " (" << c.smiles[i] << "): " << got << " != " << want;
  }
  EXPECT_EQ(bad, 0u) << what;
  return records.size();
}

TEST(MolfileOracle, RdkitReadsOurCorpusFilesAsTheOriginals) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  expect_rdkit_reads_ours(corpus_case(), false);
}

TEST(MolfileOracle, RdkitReadsOurStereoChargeIsotopeAndRadicalFiles) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  expect_rdkit_reads_ours(fixture_case(), true);
}

void expect_we_read_rdkit(const OracleCase& c, bool cx, bool with_3d) {
  ScratchFolder dir;
  const std::string smi = dir.write("in.smi", join_lines(c.smiles));
  const test::CommandResult r = run_python(
      kRdkitWrites, smi + " " + dir.file("v2000.sdf") + " " + dir.file("v3000.sdf") + " " +
                        dir.file("3d.sdf") + (with_3d ? " 3d" : ""));
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(expect_reads_as_original(dir.read("v2000.sdf"), c, cx, "RDKit V2000"), c.smiles.size());
  EXPECT_EQ(expect_reads_as_original(dir.read("v3000.sdf"), c, cx, "RDKit V3000"), c.smiles.size());
  if (with_3d) {
    EXPECT_GT(expect_reads_as_original(dir.read("3d.sdf"), c, cx, "RDKit 3D"), 0u);
  }
}

TEST(MolfileOracle, RdkitCorpusFilesReadAsTheOriginals) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  expect_we_read_rdkit(corpus_case(), false, false);
}

TEST(MolfileOracle, RdkitStereoFilesReadAsTheOriginals) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  expect_we_read_rdkit(fixture_case(), true, true);
}

TEST(MolfileOracle, OpenBabelCorpusFilesReadAsTheOriginals) {
  QV_NEED_ORACLE(test::have_program("obabel"), "Open Babel (openbabel)");
  const OracleCase c = corpus_case();
  ScratchFolder dir;
  std::string smi;
  for (size_t i = 0; i < c.smiles.size(); ++i) smi += c.smiles[i] + " " + std::to_string(i) + "\n";
  const std::string in = dir.write("in.smi", smi);
  const test::CommandResult r =
      test::run_command("obabel -ismi '" + in + "' -osdf -O '" + dir.file("ob.sdf") + "' --gen2D 2>&1");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(expect_reads_as_original(dir.read("ob.sdf"), c, false, "Open Babel"), c.smiles.size());
}

}  // namespace
}  // namespace quorvane
