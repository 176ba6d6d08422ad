// Our CDXML and CDX against independent readers: xmllint for well-formedness and
// Open Babel for the structures, both ways.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "formats/cdxml/cdx_transcode.h"
#include "formats/cdxml/cdxml_reader.h"
#include "formats/cdxml/cdxml_writer.h"
#include "support/oracle.h"
#include "support/scratch_folder.h"
#include "layout2d/coordgen_layout.h"

namespace quorvane {
namespace {

// Aspirin and a set of ring systems, heteroatoms, charges, isotopes and multiple bonds.
const std::vector<std::string> kStructures = {
    "CC(=O)Oc1ccccc1C(=O)O",
    "c1ccc2ccccc2c1",
    "Cn1cnc2c1c(=O)n(C)c(=O)n2C",
    "CC(C)Cc1ccc(cc1)C(C)C(=O)O",
    "O=[N+]([O-])c1ccc(cc1)N",
    "C#CCN(C)C",
    "C1CCC2(CC1)CCCC2",
    "c1ccncc1",
    "OC(=O)CC(O)(CC(=O)O)C(=O)O",
    "CC(=O)NC",
    "C1=CC=CC=C1/C=C/C(=O)O",
    "c1ccc2[nH]ccc2c1",
    "CS(=O)(=O)N",
    "Clc1ccc(Cl)cc1",
    "C1CC2CCC1C2",
    "O=C1NC(=O)C(N1)(c1ccccc1)c1ccccc1",
    "[Na+].[O-]C(=O)C",
    "FC(F)(F)c1ccccc1",
    "N#Cc1ccccc1",
    "CCOC(=O)C=C",
};

// Returns the canonical SMILES alone: the output is cut at the first tab or line end, behind which
// Open Babel puts the title. When it prints nothing the result is empty, so callers must not let
// two empty results pass as equal.
std::string obabel_canonical(const std::string& format, const std::string& path) {
  const test::CommandResult r = test::run_command("obabel -i" + format + " '" + path + "' -ocan 2>/dev/null");
  std::string s = r.output;
  const size_t cut = s.find_first_of("\t\n");
  return s.substr(0, cut);
}

// Open Babel's CDXML reader gives atoms no implicit hydrogens (it reads its own
// CDXML of methanol as "[C][O]"), and its CDX reader takes the one-byte charge as
// unsigned ("[O+255]"). Bare bracket atoms are unbracketed and such charges
// mended before the text is canonicalised again, so that what is compared is the
// skeleton, the bond orders and the charges.
std::string mend_open_babel(std::string s) {
  // Matches a bracket that holds just the symbol, so "[C]" becomes "C" while "[O-]", "[nH]" and
  // "[N+]" stay as they are.
  static const std::regex bare(R"(\[(Cl|Br|[BCNOPSFI]|[cnops])\])");
  s = std::regex_replace(s, bare, "$1");
  // A charge of -1 read as an unsigned byte is 255, and -2 is 254; "[O+255]" becomes "[O-]".
  s = std::regex_replace(s, std::regex(R"(\+255\])"), "-]");
  s = std::regex_replace(s, std::regex(R"(\+254\])"), "-2]");
  return s;
}

// Each call overwrites the same in.smi, which is fine because the result is back as a string
// before the next call. Sending both sides of a comparison through this one path makes their atom
// order and notation comparable.
std::string canonical_of_smiles(const test::ScratchFolder& dir, const std::string& smiles) {
  return obabel_canonical("smi", dir.write("in.smi", smiles + "\n"));
}

// The layout has bonds of length 1 and the scale makes them 7 mm on the page. Moving the fragment
// to (30, 30) keeps the drawing away from the sheet's corner.
Document document_of(const std::string& smiles) {
  Document doc;
  PlacedFragment pf;
  pf.graph = parse_smiles(smiles);
  layout_2d(pf.graph, 1.0f);
  pf.x = pf.y = 30;
  pf.scale = 7;
  doc.sheets[0].objects.emplace_back(std::move(pf));
  return doc;
}

TEST(CdxmlOracle, OurCdxmlAndCdxReadByOpenBabel) {
  QV_NEED_ORACLE(test::have_program("obabel") && test::have_program("xmllint"), "obabel and xmllint");
  test::ScratchFolder dir;
  for (const std::string& smiles : kStructures) {
    const Document doc = document_of(smiles);
    std::ostringstream text;
    write_cdxml_document(doc, text, "");
    const std::string cdxml = dir.write("m.cdxml", text.str());
    EXPECT_EQ(test::run_command("xmllint --noout '" + cdxml + "' 2>&1").status, 0) << smiles;
    std::ostringstream cdx;
    ASSERT_TRUE(write_cdx_document(doc, cdx, ""));
    const std::string cdx_path = dir.write("m.cdx", cdx.str());
    const std::string want = canonical_of_smiles(dir, smiles);
    // If Open Babel could not read our SMILES, an empty expectation might equal an empty result
    // below and pass without testing anything.
    ASSERT_FALSE(want.empty()) << smiles;
    EXPECT_EQ(canonical_of_smiles(dir, mend_open_babel(obabel_canonical("cdxml", cdxml))), want) << smiles;
    EXPECT_EQ(canonical_of_smiles(dir, mend_open_babel(obabel_canonical("cdx", cdx_path))), want) << smiles;
  }
}

TEST(CdxmlOracle, OpenBabelCdxmlReadHere) {
  QV_NEED_ORACLE(test::have_program("obabel"), "obabel");
  test::ScratchFolder dir;
  for (const std::string& smiles : kStructures) {
    const std::string in = dir.write("in.smi", smiles + "\n");
    // The CDXML is taken from standard output, so messages on standard error are dropped to keep
    // them out of the XML.
    const test::CommandResult r = test::run_command("obabel -ismi '" + in + "' -ocdxml --gen2D 2>/dev/null");
    ASSERT_EQ(r.status, 0);
    Document doc;
    CdxmlImportReport report;
    ASSERT_TRUE(parse_cdxml(r.output, doc, &report)) << smiles;
    std::string ours;
    // A salt such as sodium acetate can arrive as several fragments. They are joined with dots
    // into one SMILES, and canonicalising it afterwards makes their order irrelevant.
    for (const SheetObject& o : doc.sheets[0].objects)
      if (const PlacedFragment* pf = o.as_fragment()) ours += (ours.empty() ? "" : ".") + write_smiles(pf->graph);
    EXPECT_EQ(canonical_of_smiles(dir, ours), canonical_of_smiles(dir, smiles)) << smiles << " read as " << ours;
  }
}

// Each structure gets its own sheet, so sheet i can be matched with structure i after both
// readings. Topology is compared between the first and second reading, and the last part converts
// to CDX, back and again, where the bytes must not change.
TEST(CdxmlOracle, RoundTripsKeepTopologyAndCdxBytes) {
  std::ostringstream text;
  Document doc;
  // A new document brings a sheet of its own, which would shift the numbering by one.
  doc.sheets.clear();
  for (const std::string& smiles : kStructures) doc.sheets.push_back(document_of(smiles).sheets[0]);
  write_cdxml_document(doc, text, "set");
  Document first;
  ASSERT_TRUE(parse_cdxml(text.str(), first));
  std::ostringstream again;
  write_cdxml_document(first, again, "set");
  Document second;
  ASSERT_TRUE(parse_cdxml(again.str(), second));
  ASSERT_EQ(first.sheets.size(), kStructures.size());
  ASSERT_EQ(second.sheets.size(), kStructures.size());
  for (size_t i = 0; i < kStructures.size(); ++i)
    EXPECT_EQ(first.sheets[i].objects[0].get<PlacedFragment>().graph.topology_hash(),
              second.sheets[i].objects[0].get<PlacedFragment>().graph.topology_hash())
        << kStructures[i];
  std::string cdx, cdxml, cdx2;
  ASSERT_TRUE(cdxml_to_cdx(text.str(), cdx));
  ASSERT_TRUE(cdx_to_cdxml(cdx, cdxml));
  ASSERT_TRUE(cdxml_to_cdx(cdxml, cdx2));
  EXPECT_EQ(cdx2, cdx);
}

}  // namespace
}  // namespace quorvane
