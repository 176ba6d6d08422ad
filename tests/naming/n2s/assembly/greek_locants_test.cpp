// Greek locants, judged by RDKit: alpha, beta, gamma ... name the carbons from the
// characteristic group of an acid or nitrile stem and the ring positions of
// naphthalene and picoline; a parent without them refuses the name rather than
// putting the prefix at its default position. Before an amino acyl group they
// name its acid carbon, which only alpha (the group's own) reads.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "chem/smiles_writer.h"
#include "naming/n2s/pipeline/name_entry.h"
#include "naming/n2s/rdkit_compare.h"
#include "support/oracle.h"

namespace quorvane::naming {
namespace {

TEST(GreekLocants, NameTheCarbonsFromTheGroupAndTheRingPositions) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  const std::vector<std::pair<const char*, const char*>> rows = {
      {"beta-hydroxypropionic acid", "OCCC(=O)O"},
      {"alpha-hydroxypropionic acid", "CC(O)C(=O)O"},
      {"beta-aminopropionitrile", "NCCC#N"},
      {"beta-hydroxybutyric acid", "CC(O)CC(=O)O"},
      {"alpha,beta-dibromopropionic acid", "BrCC(Br)C(=O)O"},
      {"gamma-aminobutyric acid", "NCCCC(=O)O"},
      {"gamma-hydroxybutyric acid", "OCCCC(=O)O"},
      {"delta-chlorovaleric acid", "ClCCCCC(=O)O"},
      {"epsilon-aminocaproic acid", "NCCCCCC(=O)O"},
      {"gamma-chlorobutyronitrile", "ClCCCC#N"},
      {"alpha-naphthol", "Oc1cccc2ccccc12"},
      {"beta-naphthol", "Oc1ccc2ccccc2c1"},
      {"beta-naphthylamine", "Nc1ccc2ccccc2c1"},
      {"beta-chloronaphthalene", "Clc1ccc2ccccc2c1"},
      {"beta-naphthyl acetate", "CC(=O)Oc1ccc2ccccc2c1"},
      {"alpha-picoline", "Cc1ccccn1"},
      {"beta-picoline", "Cc1cccnc1"},
      {"gamma-picoline", "Cc1ccncc1"},
      {"methyl L-alpha-aspartyl-L-phenylalaninate", "COC(=O)[C@H](Cc1ccccc1)NC(=O)[C@@H](N)CC(=O)O"},
      {"beta-D-glucopyranose", "OC[C@H]1O[C@@H](O)[C@H](O)[C@@H](O)[C@@H]1O"},
  };
  fixture::expect_names_read_as(rows);
}

TEST(GreekLocants, RefusedWhereNoAtomCarriesThem) {
  // Each read to a wrong structure once: the Greek locant was dropped and the
  // prefix or the acyl group took its default position.
  for (const char* name : {"beta-chlorotoluene", "omega-chloroacetophenone", "L-beta-aspartyl-L-phenylalanine",
                           "gamma-glutamylcysteine", "N-(gamma-glutamyl)cysteine"})
    EXPECT_THROW(parse_name(name), std::exception) << name;
}

}  // namespace
}  // namespace quorvane::naming
