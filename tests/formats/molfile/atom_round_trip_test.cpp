// Hydrogen counts, charges, radicals and isotopes through every structure writer
// and back: each structure of the table, written as a V2000 molfile, a V3000
// molfile and CDXML, reads back here and in RDKit as the structure it was.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "formats/cdxml/cdxml_reader.h"
#include "formats/cdxml/cdxml_writer.h"
#include "formats/molfile/molfile_writer.h"
#include "formats/molfile/sd_reader.h"
#include "layout2d/coordgen_layout.h"
#include "support/oracle.h"
#include "support/scratch_folder.h"

namespace quorvane {
namespace {

// Carbenes, atomic carbon and nitrogen, radicals, boron and silicon with and
// without their usual count, charges that change the usual count, isotopes and
// atoms beyond their usual valence.
const char* const kAtoms[] = {
    "[CH2]",        "[C]",         "[N]",        "[NH]",          "[CH3]",      "C[CH2]",
    "C[C]C",        "CC(C)[O]",    "[O]",        "[B-]",          "[BH4-]",     "[BH3]",
    "[BH2-]",       "[B]",         "[SiH2]",     "[SiH3]",        "[SiH4]",     "C[Si](C)C",
    "[C+2]",        "[CH3+]",      "[CH3-]",     "[CH-]",         "[NH4+]",     "[NH2-]",
    "[OH3+]",       "C[O-]",       "[13CH4]",    "[2H]C([2H])Cl", "[15NH3]",    "OC([18O])=O",
    "[13CH2]",      "FP(F)(F)(F)F", "[PH3]",     "[PH5]",         "[SH2]",      "CS(C)(=O)=O",
    "[SH4]",        "FI(F)F",      "[Fe+3]",     "[Na+].[Cl-]",   "[AlH3]",     "[GeH2]",
    "[NH3+]C(=O)[O-]", "c1cc[nH]c1", "c1ccccc1[CH2]", "[SnH2]",  "[PbH4]",     "[Se]",
};

MoleculeGraph drawn(const char* smiles) {
  MoleculeGraph g = parse_smiles(smiles);
  layout_2d(g, 1.0f);
  return g;
}

std::string molfile(const MoleculeGraph& g, int version) {
  std::ostringstream out;
  write_molfile(g, out, "", true, nullptr, version);
  return out.str();
}

std::string cdxml(const MoleculeGraph& g) {
  std::ostringstream out;
  write_cdxml_molecule(g, out, "", true);
  return out.str();
}

// The structure our readers make of a file, as canonical SMILES.
std::string read_molfile_back(const std::string& text) {
  int skipped = -1;
  const std::vector<MolfileRecord> records = read_sdf(text, &skipped);
  if (records.size() != 1 || skipped != 0) return "(no record)";
  return write_smiles(records[0].graph);
}

std::string read_cdxml_back(const std::string& text) {
  Document doc;
  if (!parse_cdxml(text, doc)) return "(not read)";
  MoleculeGraph all;
  for (const Sheet& sheet : doc.sheets)
    for (const SheetObject& o : sheet.objects)
      if (const PlacedFragment* f = o.get_if<PlacedFragment>()) {
        if (all.live_atom_count > 0) return "(several structures)";
        all = f->graph;
      }
  return write_smiles(all);
}

TEST(AtomRoundTrip, EveryWriterReadsBackHereAsTheOriginal) {
  for (const char* s : kAtoms) {
    const MoleculeGraph g = drawn(s);
    const std::string want = write_smiles(g);
    EXPECT_EQ(read_molfile_back(molfile(g, 1)), want) << s << " V2000\n" << molfile(g, 1);
    EXPECT_EQ(read_molfile_back(molfile(g, 2)), want) << s << " V3000\n" << molfile(g, 2);
    EXPECT_EQ(read_cdxml_back(cdxml(g)), want) << s << " CDXML\n" << cdxml(g);
  }
}

// RDKit reads each file named on argv[2..] (".mol" as a molfile, ".cdxml" as
// CDXML) and compares its canonical SMILES with RDKit's of the SMILES on line k of
// argv[1], k taken from the file name; prints "BAD ..." for each difference.
const char* const kRdkitReads = R"PY(
import sys
from rdkit import Chem, RDLogger
RDLogger.DisableLog('rdApp.*')
smiles = open(sys.argv[1]).read().splitlines()
n = 0
for path in sys.argv[2:]:
    name = path.split('/')[-1]
    k = int(name.split('-')[0])
    want = Chem.MolToSmiles(Chem.MolFromSmiles(smiles[k]))
    text = open(path).read()
    if name.endswith('.cdxml'):
        mols = Chem.MolsFromCDXML(text)
        m = None
        if len(mols) == 1:
            m = mols[0]
    else:
        m = Chem.MolFromMolBlock(text)
    got = Chem.MolToSmiles(m) if m is not None else None
    n += 1
    if got != want:
        print("BAD", name, smiles[k], got, want)
print("checked", n)
)PY";

TEST(AtomRoundTrip, RdkitReadsEveryWritersFileAsTheOriginal) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  test::ScratchFolder dir;
  std::string smiles, files;
  size_t k = 0;
  for (const char* s : kAtoms) {
    const MoleculeGraph g = drawn(s);
    smiles += std::string(s) + "\n";
    const std::string n = std::to_string(k++);
    files += " " + dir.write(n + "-v2000.mol", molfile(g, 1));
    files += " " + dir.write(n + "-v3000.mol", molfile(g, 2));
    files += " " + dir.write(n + "-doc.cdxml", cdxml(g));
  }
  const std::string list = dir.write("in.smi", smiles);
  const test::CommandResult r = test::run_python(kRdkitReads, list + files);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("BAD"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("checked " + std::to_string(3 * k)), std::string::npos) << r.output;
}

// Mass numbers no nuclide has (1000 and more) are refused with a message wherever a structure is read; the heaviest possible ones
// are written in lines that read back.
TEST(AtomRoundTrip, MassNumbersNoNuclideHasAreRefusedWithAMessage) {
  struct Case {
    const char* smiles;
    const char* message;  // empty: read
  };
  const Case cases[] = {
      {"[1000CH4]", "no nuclide of C has the mass number 1000"},
      {"[32767C]", "no nuclide of C has the mass number 32767"},
      {"[1000*]", "no nuclide has the mass number 1000"},
      {"[999CH4]", ""},
      {"[8O]", ""},
      {"[1H]", ""},
      {"[999*]", ""},
  };
  for (const Case& c : cases) {
    std::string error;
    MoleculeGraph g;
    try {
      g = parse_smiles(c.smiles);
    } catch (const std::exception& e) {
      error = e.what();
    }
    if (*c.message) {
      EXPECT_NE(error.find(c.message), std::string::npos) << c.smiles << ": " << error;
      continue;
    }
    ASSERT_EQ(error, "") << c.smiles;
    layout_2d(g, 1.0f);
    const std::string want = write_smiles(g);
    EXPECT_EQ(write_smiles(parse_smiles(want)), want) << c.smiles;
    for (int version : {1, 2}) EXPECT_EQ(read_molfile_back(molfile(g, version)), want) << c.smiles << " " << version;
  }

  // The same masses in molfiles, as this editor and other programs write them.
  const std::string atom = "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n";
  auto v2000 = [&](const std::string& iso_line) {
    return "methane\n  test\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n" + atom + iso_line + "M  END\n";
  };
  auto v3000 = [](const std::string& mass) {
    return "methane\n  test\n\n  0  0  0     0  0            999 V3000\nM  V30 BEGIN CTAB\n"
           "M  V30 COUNTS 1 0 0 0 0\nM  V30 BEGIN ATOM\nM  V30 1 C 0.0 0.0 0.0 0 MASS=" +
           mass + "\nM  V30 END ATOM\nM  V30 END CTAB\nM  END\n";
  };
  const struct {
    std::string text;
    const char* refusal;  // empty: read as [13CH4]
  } files[] = {
      {v2000("M  ISO  1   1 1000\n"), "line 6: atom 1: no nuclide of C has the mass number 1000"},
      {v3000("1000"), "no nuclide of C has the mass number 1000"},
      {v2000("M  ISO  1   1  13\n"), ""},
      {v3000("13"), ""},
  };
  for (const auto& f : files) {
    int skipped = -1;
    std::string refusal;
    const std::vector<MolfileRecord> records = read_sdf(f.text, &skipped, &refusal);
    if (*f.refusal) {
      EXPECT_EQ(skipped, 1) << f.text;
      EXPECT_NE(refusal.find(f.refusal), std::string::npos) << refusal;
    } else {
      ASSERT_EQ(records.size(), 1u) << f.text << refusal;
      EXPECT_EQ(write_smiles(records[0].graph), "[13CH4]");
    }
  }

  // A stored mass no nuclide has (a document of an older version) is left out of
  // what is written, never written in a line the readers refuse.
  MoleculeGraph stored = parse_smiles("CC");
  stored.atoms[0].iso = 1000;
  layout_2d(stored, 1.0f);
  for (int version : {1, 2}) EXPECT_EQ(read_molfile_back(molfile(stored, version)), "CC") << version;
  EXPECT_EQ(write_smiles(parse_smiles(write_smiles(stored))), "CC");
}

}  // namespace
}  // namespace quorvane
