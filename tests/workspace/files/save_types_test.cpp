// The chemistry files Save / Export As writes go through one atomic write: a
// writer that refuses the structure, or a path that cannot be written, leaves
// what was there and says so.
#include <gtest/gtest.h>

#include <filesystem>

#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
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

}  // namespace
