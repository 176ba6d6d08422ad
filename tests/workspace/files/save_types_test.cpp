// The chemistry files Save / Export As writes go through one atomic write: a
// writer that refuses the structure, or a path that cannot be written, leaves
// what was there and says so.
#include <gtest/gtest.h>

#include <filesystem>

#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "formats/cdxml/cdx_transcode.h"
#include "formats/molfile/sd_reader.h"
#include "support/scratch_folder.h"
#include "support/test_app.h"
#include "workspace/files/save_types.h"

namespace {

using namespace quorvane;

TEST(SaveTypes, MdlFilesSaveAtomicallyAndReportFailures) {
  test::ScratchFolder dir;
  const std::string path = dir.file("out.sdf");
  ASSERT_TRUE(save_sdf_2d_file(parse_smiles("CCO"), path, "e", 1));
  const std::vector<MolfileRecord> read = read_sdf(dir.read("out.sdf"), nullptr);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].graph.live_atom_count, 3);

  // More atoms than V2000's three-column numbers hold: refused, the old file stands.
  MoleculeGraph big;
  for (int i = 0; i < 1000; ++i) big.add_atom(6);
  const std::string old = dir.read("out.sdf");
  EXPECT_FALSE(save_sdf_2d_file(big, path, "", 1));
  EXPECT_EQ(dir.read("out.sdf"), old);

  const std::string missing = dir.file("no/such/folder/out.sdf");
  EXPECT_FALSE(save_sdf_2d_file(parse_smiles("CCO"), missing, "e", 1));
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// The saved record is named by the structure's SMILES.
TEST(SaveTypes, TheSdRecordIsNamedByItsSmiles) {
  test::ScratchFolder dir;
  qvtest::TestApp app;
  app.editor.graph = parse_smiles("OCC(=O)N");
  ASSERT_TRUE(save_sdf_type(app, dir.file("named.sdf"), FileFormat{}, SaveContext{}).ok);
  const std::vector<MolfileRecord> read = read_sdf(dir.read("named.sdf"), nullptr);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].name, write_smiles(app.editor.graph));
}

// A PDB file is text with CR LF line ends; a conformer short of atoms, or a
// folder that is not there, writes nothing.
TEST(SaveTypes, PdbSaverWritesCrlfAndReportsFailures) {
  test::ScratchFolder dir;
  const MoleculeGraph g = parse_smiles("CCO");
  Conformer c;
  c.coords = {{0, 0, 0}, {1.5, 0, 0}, {2.2, 1.2, 0}};
  const std::string path = dir.file("a.pdb");
  ASSERT_TRUE(save_pdb_file(g, c, path, "t"));
  const std::string written = dir.read("a.pdb");
  EXPECT_NE(written.find("END\r\n"), std::string::npos);
  Conformer short_one = c;
  short_one.coords.pop_back();
  EXPECT_FALSE(save_pdb_file(g, short_one, path, "t"));
  EXPECT_EQ(dir.read("a.pdb"), written);
  const std::string missing = dir.file("missing/a.pdb");
  EXPECT_FALSE(save_pdb_file(g, c, missing, "t"));
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// The drawing savers: an empty document writes and reads back; a folder that is
// not there is reported with the path.
TEST(SaveTypes, CdxAndCdxmlSaversReportFailures) {
  test::ScratchFolder dir;
  const Document doc;
  std::string error;
  ASSERT_TRUE(save_cdx_file(doc, dir.file("a.cdx"), error)) << error;
  ASSERT_TRUE(save_cdxml_file(doc, dir.file("a.cdxml"), error)) << error;
  Document back;
  EXPECT_TRUE(import_cdx_file(dir.file("a.cdx"), back));
  for (const char* name : {"missing/a.cdx", "missing/a.cdxml"}) {
    const std::string bad = dir.file(name);
    error.clear();
    const bool cdx = std::string_view(name).ends_with(".cdx");
    EXPECT_FALSE(cdx ? save_cdx_file(doc, bad, error) : save_cdxml_file(doc, bad, error)) << name;
    EXPECT_EQ(error.rfind("could not write " + bad, 0), 0u) << error;
    EXPECT_FALSE(std::filesystem::exists(bad));
  }
}

}  // namespace
