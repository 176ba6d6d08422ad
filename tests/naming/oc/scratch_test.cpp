/*
 * Prints names and read-back results for a person to look at; nothing is asserted, so a test here
 * fails only on an exception that escapes it.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "naming/n2s/structure_comparison.h"
#include "naming/oc/component_driver.h"
#include "naming/oc/fake_name_parser.h"
#include "naming/oc/fused_parent_namer.h"
#include "naming/oc/test_molecules.h"
namespace quorvane::naming::oc {
TEST(Scratch, Names) {
  const char* env = std::getenv("SCRATCH_SMILES");
  // Without the variable the test passes at once, so an ordinary run needs no input file.
  if (!env) return;
  std::ifstream in(env);
  std::string s;
  while (std::getline(in, s)) {
    if (s.empty()) continue;
    std::string name, err;
    // Caught per line: a SMILES that throws leaves name empty, prints its error text, and the loop
    // goes on.
    try {
      const Molecule m = test::molecule_of(s);
      std::vector<NamedComponent> records;
      name = name_molecule_components(m, records, true);
    } catch (const std::exception& e) { err = e.what(); }
    std::printf("%-40s %s %s\n", s.c_str(), name.c_str(), err.c_str());
  }
}
TEST(Scratch, Pyrene) {
  test::FakeNameParser parser;
  parser.add("pyrene", "[cH:1]1[cH:2][cH:3][c:301]2[cH:4][cH:5][c:501]3[cH:6][cH:7][cH:8][c:801]4[cH:9][cH:10][c:1001]1[c:1002]2[c:1003]34");
  // Declared after parser, so it is destroyed first and never outlives it.
  const ScopedNameParser scoped(parser);
  const FusedNameReadBack& r = read_back_fused_name("pyrene");
  std::printf("ok=%d n=%zu smiles=%s\n", r.ok, r.skeleton.elements.size(), write_smiles(r.graph).c_str());
  // Pyrene again, without atom-map numbers, to compare with the graph read back from the name.
  MoleculeGraph g = parse_smiles("c1cc2ccc3cccc4ccc(c1)c2c34");
  std::printf("same=%d\n%s\n%s\n", naming::compare_structures(g, r.graph).same_constitution, naming::canonical_constitution(g).c_str(), naming::canonical_constitution(r.graph).c_str());
}
}
