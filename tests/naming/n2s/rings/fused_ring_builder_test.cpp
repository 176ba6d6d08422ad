// The fused-ring builder on fixture trees of fusion names: the components'
// fragments are fused, merged and numbered, and the structure built from the tree
// is judged by RDKit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "naming/n2s/build_fixture.h"
#include "naming/n2s/rings/fused_ring_builder.h"
#include "naming/n2s/rings/fused_ring_numbering.h"
#include "naming/n2s/tree_fixture.h"

namespace quorvane::naming {
namespace {

// Builds fused ring systems and cyclophanes, first from hand-written parse trees and later from
// whole names, and checks structure, locants, warnings and error texts. The group constants are
// XML pieces that are joined in name order and wrapped into one word. The two build helpers then
// make a fragment per group, run the ring steps on each root, build the molecule and hand back a
// plain record in which an exception has become text. Structures are compared through RDKit's
// canonical SMILES, so those tests first ask for that module, while failure tests compare messages
// only. Between them, smaller tests call the descriptor, prime, implicit-position and atom-fusing
// helpers directly.
const char* kBenzo = R"(<group type="ring" subType="fusionRing" value="c1ccccc1" labels="1/2/3/4/5/6">benzo</group>)";
const char* kFuro = R"(<group type="ring" subType="fusionRing" value="o1cccc1" labels="1/2/3/4/5">furo</group>)";
const char* kFuran = R"(<group type="ring" subType="ring" value="o1cccc1" labels="1/2/3/4/5">furan</group>)";
const char* kPyridine = R"(<group type="ring" subType="ring" value="n1ccccc1" labels="1/2/3/4/5/6">pyridine</group>)";
// Labels go to atoms in the order the SMILES writes them, one for one. Ten atoms take ten labels,
// so the fifth atom, which opens ring 2, is 4a and the tenth, which closes both rings, is 8a.
// Changing the SMILES means reordering the labels with it.
const char* kNaphthalene =
    R"(<group type="ring" subType="ring" value="c1cccc2ccccc12" labels="1/2/3/4/4a/5/6/7/8/8a">naphthalene</group>)";
// Same pairing over fourteen atoms: the sixth is 4b, the eleventh 8a and the last 10a. The bonds
// 4-4a, 4a-4b and 4b-5 are what the letters d, e and f refer to in the [def] case below.
const char* kPhenanthrene =
    R"(<group type="ring" subType="ring" value="c1cccc2c3ccccc3ccc12" labels="1/2/3/4/4a/4b/5/6/7/8/8a/9/10/10a">phenanthrene</group>)";

// The argument is a run of sibling elements, since prefixes, fusion descriptors, multipliers and
// the parent ring sit side by side under one root in the order the name has them.
std::string word(const std::string& root) {
  return "<molecule><wordRule wordRule=\"simple\"><word type=\"full\"><root>" + root +
         "</root></word></wordRule></molecule>";
}

// Outcome of one build. An empty error means that every step ran; after a failure the fields
// filled before the throw keep their values.
struct FusedBuild {
  std::string smiles, error, base_text, base_type;
  std::vector<std::string> locants;  // the fused fragment's atom list, as locants
  size_t groups_left = 0;
};

// Runs the fusion step and then the full build on one tree. Anything derived from std::exception
// that is thrown after parsing ends up in the error field, so callers can compare failures as
// text; a parse failure still escapes.
FusedBuild build_fused(const std::string& xml) {
  FusedBuild out;
  std::unique_ptr<PtNode> root = parse_tree_from_xml(xml);
  BuildState state;
  try {
    fixture::build_group_fragments(state, *root);
    // Fragments must exist before this step, because it fuses the fragments of the groups and not
    // just their tree nodes.
    for (PtNode* r : root->descendants_named("root")) process_fused_ring_components(state, r);
    // Queried again after fusion, since the step merges groups. Their text, type and locants are
    // read before build_molecule, so they show the state that fusion alone left behind.
    const std::vector<PtNode*> groups = root->descendants_named("group");
    out.groups_left = groups.size();
    if (!groups.empty()) {
      // The parent ring is written last in a fusion name, so the last group is the one that
      // survives with the merged name.
      out.base_text = groups.back()->value;
      out.base_type = groups.back()->attribute_or("type", "");
      if (Frag* f = state.frag_of(groups.back()))
        for (int32_t a : f->live_atom_list()) out.locants.push_back(f->first_locant_at(a));
    }
    Frag result = build_molecule(state, root.get());
    out.smiles = write_smiles(result.graph);
  } catch (const std::exception& e) {
    out.error = e.what();
  }
  return out;
}

TEST(FusedRingBuilder, FusionNamesGiveTheirStructures) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit");
  struct Case {
    std::string name, tree, smiles;
  };
  const std::string di = R"(<multiplier type="group" value="2">di</multiplier>)";
  // The letter picks a bond of the parent and the numbers pick the prefix atoms laid on it, in the
  // direction of lettering. In pyridine b runs from C2 to C3: [3,2-b] puts furan C2, the oxygen's
  // neighbour, on C3, while [2,3-b] puts it on C2 beside the nitrogen. In naphthalene b gives the
  // linear three-ring system and a the angular one. [def] shares three bonds and four atoms, so 14
  // + 6 - 4 = 16 carbons remain.
  const std::vector<Case> cases = {
      {"furo[3,2-b]pyridine", std::string(kFuro) + "<fusion>[3,2-b]</fusion>" + kPyridine, "o1ccc2ncccc12"},
      {"furo[2,3-b]pyridine", std::string(kFuro) + "<fusion>[2,3-b]</fusion>" + kPyridine, "o1ccc2cccnc12"},
      {"benzo[b]naphthalene", std::string(kBenzo) + "<fusion>[b]</fusion>" + kNaphthalene, "c1ccc2cc3ccccc3cc2c1"},
      {"benzo[a]naphthalene", std::string(kBenzo) + "<fusion>[a]</fusion>" + kNaphthalene, "c1ccc2c(c1)ccc1ccccc12"},
      {"benzo[def]phenanthrene", std::string(kBenzo) + "<fusion>[def]</fusion>" + kPhenanthrene,
       "c1cc2ccc3cccc4ccc(c1)c2c34"},
      {"dibenzo[b,d]furan", di + kBenzo + "<fusion>[b,d]</fusion>" + kFuran, "c1ccc2c(c1)oc1ccccc12"},
      {"benzo[1,2-c:3,4-c']difuran",
       std::string(kBenzo) + "<fusion>[1,2-c:3,4-c']</fusion>" + R"(<multiplier value="2">di</multiplier>)" + kFuran,
       "c1cc2cocc2c2cocc12"},
      {"benzofuran", std::string(kBenzo) + kFuran, "c1ccc2occc2c1"},
  };
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const Case& c : cases) {
    const FusedBuild b = build_fused(word(c.tree));
    EXPECT_EQ(b.error, "") << c.name;
    EXPECT_EQ(b.groups_left, 1u) << c.name;
    // The surviving group's text is the whole fusion name, with multiplier and brackets included.
    EXPECT_EQ(b.base_text, c.name);
    EXPECT_EQ(b.base_type, "ring") << c.name;
    pairs.push_back({b.smiles, c.smiles});
  }
  // One call for the whole table, so Python and RDKit start once and not once per row.
  fixture::expect_rdkit_equal(pairs);
}

TEST(FusedRingBuilder, FusedSystemIsNumbered) {
  const FusedBuild b = build_fused(word(std::string(kFuro) + "<fusion>[3,2-b]</fusion>" + kPyridine));
  ASSERT_EQ(b.error, "");
  // Five and six ring atoms sharing two leave nine. The list checks the order of atoms as well as
  // the labels: the shared atoms 3a and 7a stand where the numbering passes them.
  EXPECT_EQ(b.locants, (std::vector<std::string>{"1", "2", "3", "3a", "4", "5", "6", "7", "7a"}));
}

TEST(FusedRingBuilder, DescriptorFailures) {
  struct Case {
    std::string tree, error;
  };
  // Prefix shared by the messages of the fusion code itself. The row for locant 9 goes without it,
  // as that text comes from the plain locant lookup.
  const std::string d = "ZODEV port: deferred feature: fused ring: ";
  // Each row breaks one condition: a single numerical locant cannot name a bond; pyridine has six
  // bonds, a to f, so k is out of range; furan's labels stop at 5; the descriptor has two parts
  // for c and c' but the multiplier asks for three parents; propane is a chain, not a ring.
  const std::vector<Case> cases = {
      {std::string(kFuro) + "<fusion>[2-b]</fusion>" + kPyridine, d + "at least two numerical locants are required to perform fusion"},
      {std::string(kFuro) + "<fusion>[2,3-k]</fusion>" + kPyridine, d + "fusion letter locant out of range for the parent ring"},
      {std::string(kFuro) + "<fusion>[3,9-b]</fusion>" + kPyridine, "Unable to find atom with locant: 9"},
      {std::string(kBenzo) + "<fusion>[1,2-c:3,4-c']</fusion>" + R"(<multiplier value="3">tri</multiplier>)" + kFuran,
       d + "number of locants disagrees with number of parents: 1,2-c:3,4-c'"},
      {R"(<group type="chain" subType="alkaneStem" value="CCC" labels="1/2/3">prop</group>)" +
           std::string("<fusion>[b]</fusion>") + kPyridine,
       d + "a fusion component has a non-cyclic atom"},
  };
  // The messages are compared in full, so rewording one in the builder means changing it here.
  for (const Case& c : cases) EXPECT_EQ(build_fused(word(c.tree)).error, c.error) << c.tree;
}

TEST(FusedRingDescriptors, TextHelpers) {
  // The text is split at the hyphen. With no hyphen, letters go to the second half and numbers to
  // the first, and the other half stays empty.
  EXPECT_EQ(split_fusion_descriptor("2,3-b"), (std::pair<std::string, std::string>{"2,3", "b"}));
  EXPECT_EQ(split_fusion_descriptor("b"), (std::pair<std::string, std::string>{"", "b"}));
  EXPECT_EQ(split_fusion_descriptor("1,2"), (std::pair<std::string, std::string>{"1,2", ""}));
  // A colon separates the parts when numbers are present, because commas then belong inside a
  // part. In a letters-only text such as b,d the comma itself separates. A text with a single part
  // gives an empty list, not a list of one.
  EXPECT_EQ(split_multiplied_descriptor("1,2-c:3,4-c'"), (std::vector<std::string>{"1,2-c", "3,4-c'"}));
  EXPECT_EQ(split_multiplied_descriptor("b,d"), (std::vector<std::string>{"b", "d"}));
  EXPECT_TRUE(split_multiplied_descriptor("b").empty());
  EXPECT_EQ(count_terminal_primes("c''"), 2);
  // A lone prime counts as none: there is no locant in front of it.
  EXPECT_EQ(count_terminal_primes("'"), 0);
  EXPECT_EQ(strip_primes("1',2'"), "1,2");
  // Reading the descriptor from the tree drops the brackets and lowers the case, so B and b name
  // the same bond.
  PtNode fusion("fusion", "[3,2-B]");
  EXPECT_EQ(fusion_descriptor_text(fusion), "3,2-b");
}

TEST(FusedRingDescriptors, PrimesAndImplicitPositions) {
  BuildState state;
  Frag* furan = state.build_smiles_fragment("o1cccc1", nullptr, "1/2/3/4/5");
  // A second locant on the same atom shows that priming works per locant and not per atom: 1
  // becomes 1' while the element symbol stays as it is.
  furan->add_locant(furan->atoms[0], "O");
  add_fusion_primes(*furan, 1);
  EXPECT_EQ(furan->locants_at(furan->atoms[0]), (std::vector<std::string>{"1'", "O"}));
  EXPECT_EQ(furan->first_locant_at(furan->atoms[3]), "4'");
  // Mixes label forms that take primes with forms that do not. A number with at most one letter
  // gets two more, so 10b becomes 10b'' and 2' becomes 2'''. The superscript form ^1, the
  // two-letter 4ab and the symbol N are left alone.
  Frag* labelled = state.build_smiles_fragment("c1ccccc1", nullptr, "10b/^1/4ab/2'/N/6");
  add_fusion_primes(*labelled, 2);
  std::vector<std::string> relabelled;
  for (int32_t a : labelled->atoms) relabelled.push_back(labelled->first_locant_at(a));
  EXPECT_EQ(relabelled, (std::vector<std::string>{"10b''", "^1", "4ab", "2'''", "N", "6''"}));
  Frag* f2 = state.build_smiles_fragment("o1cccc1", nullptr, "1/2/3/4/5");
  // Lettering starts at the bond O1-C2, so d is C4-C5, a carbon-carbon bond next to the oxygen.
  // Bond b is its mirror image; the expected value fixes which of the two is picked.
  EXPECT_EQ(implicit_fusion_letters(state, *f2, lettered_periphery(*f2), 1), (std::vector<std::string>{"d"}));
  Frag* benzene = state.build_smiles_fragment("c1ccccc1", nullptr, "1/2/3/4/5/6");
  // The six bonds of benzene are alike, so the first one, 1-2, stands for them.
  EXPECT_EQ(implicit_fusion_locants(state, *benzene, 1), (std::vector<std::string>{"1", "2"}));
  // Opposite atoms of a six-membered ring without a count: the forward path.
  EXPECT_EQ(atoms_for_locants(*benzene, {"1", "4"}, -1).size(), 4u);
}

TEST(FusionContext, FuseAtomsChecksAndCounts) {
  BuildState state;
  Frag* pyridine = state.build_smiles_fragment("n1ccccc1", nullptr, "1/2/3/4/5/6");
  Frag* benzene = state.build_smiles_fragment("c1ccccc1", nullptr, "1/2/3/4/5/6");
  // Pairs a fragment with an atom position looked up by locant; an unknown locant throws here,
  // before any fusing starts.
  const auto ref = [](Frag* f, const char* l) { return AtomRef{f, f->atom_position_by_locant_or_throw(l)}; };
  try {
    // No context is active yet, so the call must refuse rather than lose track of the atoms it
    // would mark for removal.
    fuse_atoms(state, {ref(benzene, "1")}, {ref(pyridine, "2")});
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "ZODEV port: deferred feature: fused ring: internal: fusion outside a fused-ring build");
  }
  FusionContext context;
  // Makes the context the current one for fuse_atoms until the end of the test. It is declared
  // after the context and therefore destroyed before it.
  FusionScope scope(context);
  try {
    // Laying benzene C1 on pyridine N1 would leave it open whether the shared atom is carbon or
    // nitrogen, so the mismatch is an error.
    fuse_atoms(state, {ref(benzene, "1")}, {ref(pyridine, "1")});
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "ZODEV port: deferred feature: fused ring: heteroatom placement is ambiguous (element "
                           "mismatch across the fusion bond)");
  }
  // Assigned in place, so the scope still refers to this same object while the traces of the
  // refused fusion are cleared before anything is counted.
  context = FusionContext{};
  // One atom against two: the lists are matched position by position and must be equally long.
  EXPECT_THROW(fuse_atoms(state, {ref(benzene, "1")}, {ref(pyridine, "2"), ref(pyridine, "3")}), std::runtime_error);
  fuse_atoms(state, {ref(benzene, "1"), ref(benzene, "2")}, {ref(pyridine, "2"), ref(pyridine, "3")});
  // C1 keeps its bonds to C2 and C6 and gains the one to pyridine's N1. The shared bond is counted
  // once, which makes three, not four.
  EXPECT_EQ(fusion_bond_count(state, *benzene, ref(benzene, "1").atom), 3);
  EXPECT_EQ(fusion_bond_count(state, *benzene, ref(benzene, "2").atom), 3);
  // One duplicate for each of the two shared positions: 12 atoms in the two rings minus 2 leave
  // 10. The refused calls before this have added nothing.
  EXPECT_EQ(context.atoms_to_remove.size(), 2u);
}

}  // namespace
}  // namespace quorvane::naming

namespace quorvane::naming {
namespace {

const char* kPhaneBenzene = R"(<group type="ring" subType="ring" value="c1ccccc1" labels="1/2/3/4/5/6">benzena</group>)";
// A simplified skeleton: each of the six nodes is written as one carbon and stands either for
// itself or for a whole ring that the phane step puts in its place.
const char* kSkeleton6 =
    R"(<group type="ring" subType="phane" value="C1CCCCC1" labels="1/2/3/4/5/6">cyclohexaphane</group>)";

// Like the fused record, with the warnings and the number of nodes still under the root, which
// shows whether the prefixes were consumed.
struct PhaneBuild {
  std::string smiles, error;
  std::vector<std::string> warnings;
  size_t children = 0;
};

// The first argument goes inside the root, the second after it within the same word. Fusion runs
// before the phane step on each root, so a ring component that is itself a fusion name would
// already be one group.
PhaneBuild build_phane(const std::string& root_inner, const std::string& extra_word = "") {
  PhaneBuild out;
  std::unique_ptr<PtNode> root = parse_tree_from_xml(
      "<molecule><wordRule wordRule=\"simple\"><word type=\"full\"><root>" + root_inner + "</root>" + extra_word +
      "</word></wordRule></molecule>");
  BuildState state;
  try {
    fixture::build_group_fragments(state, *root);
    for (PtNode* r : root->descendants_named("root")) {
      process_fused_ring_components(state, r);
      process_phane_nomenclature(state, r);
      out.children = r->children.size();
    }
    Frag result = build_molecule(state, root.get());
    out.smiles = write_smiles(result.graph);
  } catch (const std::exception& e) {
    out.error = e.what();
  }
  // Copied outside the try block, so warnings raised before an exception are reported as well.
  out.warnings = state.warnings;
  return out;
}

TEST(PhaneNomenclature, DibenzenacyclohexaphaneIsTheCyclophane) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit");
  // Node 1 becomes a benzene attached through its atoms 1 and 3, node 4 one attached through 1 and
  // 4. Nodes 2, 3, 5 and 6 stay as single carbons, two in each bridge: 6 + 6 + 4 = 16 atoms.
  const PhaneBuild b = build_phane(std::string("<phaneLocants>1(1,3),4(1,4)-</phaneLocants>") +
                                   R"(<multiplier value="2">di</multiplier>)" + kPhaneBenzene + kSkeleton6);
  ASSERT_EQ(b.error, "");
  EXPECT_EQ(b.children, 1u);  // only the skeleton group is left
  fixture::expect_rdkit_equal({{b.smiles, "c1cc2cc(c1)CCc1ccc(cc1)CC2"}});
}

TEST(PhaneNomenclature, SuperatomLocantsAndRefusals) {
  // Nodes listed before one bracket share its attachment locants, so 1,4(1,4) yields two records
  // with the same pair. The second argument is the number of skeleton nodes, the upper limit for a
  // node locant.
  const std::vector<SuperatomRecord> r = parse_superatom_locants("1,4(1,4)-", 6);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1].node, 4);
  EXPECT_EQ(r[1].locants, (std::vector<std::string>{"1", "4"}));
  // Without the trailing hyphen the text parses too, and each node then has its own bracket.
  EXPECT_EQ(parse_superatom_locants("1(1,3),4(1,4)", 6)[0].locants, (std::vector<std::string>{"1", "3"}));
  struct Case {
    std::string inner, error;
  };
  // In order: a node beyond the ring of six; two superatoms for one unmultiplied ring; no
  // superatom locants at all; three attachment atoms where a ring node has two neighbours; both
  // bonds on one aromatic atom, which has room for one; and a multiplier of two with a single
  // superatom, the reverse of the second row.
  const std::vector<Case> cases = {
      {std::string("<phaneLocants>7(1,4)-</phaneLocants>") + kPhaneBenzene + kSkeleton6,
       "Superatom locant 7 exceeds the number of skeleton nodes: 6"},
      {std::string("<phaneLocants>1(1,3),4(1,4)-</phaneLocants>") + kPhaneBenzene + kSkeleton6,
       "Disagreement between the multiplier and the number of superatoms of the amplificant"},
      {std::string(kPhaneBenzene) + kSkeleton6, "Amplificant benzena has no locants indicating the superatoms it replaces"},
      {std::string("<phaneLocants>1(1,2,3)-</phaneLocants>") + kPhaneBenzene + kSkeleton6,
       "Superatom 1 is bonded to 2 skeleton nodes but 3 attachment locants were given"},
      {std::string("<phaneLocants>1(1,1)-</phaneLocants>") + kPhaneBenzene + kSkeleton6,
       "The mancude amplificant atom 1 cannot form the requested number of bonds to the simplified skeleton"},
      {std::string("<phaneLocants>1(1,4)-</phaneLocants>") + R"(<multiplier value="2">di</multiplier>)" + kPhaneBenzene +
           "<phaneLocants>1(1,4)-</phaneLocants>" + kPhaneBenzene + kSkeleton6,
       "Disagreement between the multiplier and the number of superatoms of the amplificant"},
  };
  for (const Case& c : cases) EXPECT_EQ(build_phane(c.inner).error, c.error) << c.inner;
  // No amplification locants: tree and fragments untouched.
  EXPECT_EQ(build_phane(kSkeleton6).children, 1u);
}

TEST(PhaneNomenclature, AmbiguousPlainLocantsWarn) {
  // Fourteen nodes: the plain text 14 (node 1, amplificant atom 4) is also skeleton node 14.
  const std::string skeleton14 = R"(<group type="ring" subType="phane" value="C1CCCCCCCCCCCCC1" )"
                                 R"(labels="1/2/3/4/5/6/7/8/9/10/11/12/13/14">cyclotetradecaphane</group>)";
  const std::string inner = std::string("<phaneLocants>1(1,4)-</phaneLocants>") + kPhaneBenzene + skeleton14;
  // Nothing in the name uses the plain text 14 here, so the possible double meaning is no reason
  // to warn.
  EXPECT_TRUE(build_phane(inner).warnings.empty());
  const PhaneBuild written = build_phane(std::string("<locant>14</locant>") + inner);
  // The index below needs this entry; the build error is printed if the warning is missing.
  ASSERT_EQ(written.warnings.size(), 1u) << written.error;
  EXPECT_EQ(written.warnings[0],
            "The locant 14 could refer to an atom of the simplified skeleton or to an atom of an amplificant "
            "(superscript locants should be written e.g. 1^4)");
  // Once the name writes a superscript locant such as 1^4, a plain 14 next to it is taken as the
  // skeleton node and no warning follows.
  EXPECT_TRUE(build_phane(std::string("<locant>1^4</locant><locant>14</locant>") + inner).warnings.empty());
}

}  // namespace
}  // namespace quorvane::naming

namespace quorvane::naming {
namespace {

}  // namespace
}  // namespace quorvane::naming

namespace quorvane::naming {
namespace {

TEST(FusedRingBuilder, LocantsBeforeBenzoPlaceTheHeteroatoms) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit");
  const char* oxepine = R"(<group type="ring" subType="ring" value="o1cccccc1" labels="1/2/3/4/5/6/7">oxepine</group>)";
  const FusedBuild plain = build_fused(word(std::string(kBenzo) + oxepine));
  // A locant in front of benzo gives the heteroatom's position in the finished system. With 3, the
  // fused bond must lie opposite the oxygen, which leaves a CH=CH on either side of it.
  const FusedBuild placed = build_fused(word(std::string("<locant>3</locant>") + kBenzo + oxepine));
  // Here the locant overrides a default: benzofuran without one has its oxygen next to the shared
  // bond, while 2 moves it between the two CH groups.
  const FusedBuild furan = build_fused(word(std::string("<locant>2</locant>") + kBenzo + kFuran));
  // Without the locant benzo could share any of three bonds of oxepine: 1-, 2- or 3-benzoxepine.
  EXPECT_EQ(plain.error,
            "ZODEV port: deferred feature: fused ring: a fusion name without fusion locants names more than one ring system");
  for (const FusedBuild* b : {&placed, &furan}) EXPECT_EQ(b->error, "");
  fixture::expect_rdkit_equal({{placed.smiles, "c1ccc2c(c1)C=COC=C2"},
                               {furan.smiles, "c1ccc2cocc2c1"}});
  // Two locants for one heteroatom.
  EXPECT_EQ(build_fused(word(std::string("<locant>2,3</locant>") + kBenzo + kFuran)).error,
            "Unable to assign all locants to benzo-fused ring or multiplier was missing");
}

}  // namespace
}  // namespace quorvane::naming

namespace quorvane::naming {
namespace {

TEST(FusedRingBuilder, SeveralPrefixesAndHigherOrderFusion) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit");
  const std::string thieno = R"(<group type="ring" subType="fusionRing" value="s1cccc1" labels="1/2/3/4/5">thieno</group>)";
  const std::string pyrido = R"(<group type="ring" subType="fusionRing" value="n1ccccc1" labels="1/2/3/4/5/6">pyrido</group>)";
  const std::string imidazo =
      R"(<group type="ring" subType="fusionRing" value="[nH]1cncc1" labels="1/2/3/4/5">imidazo</group>)";
  const std::string quinoxaline =
      R"(<group type="ring" subType="ring" value="n1ccnc2ccccc12" labels="1/2/3/4/4a/5/6/7/8/8a">quinoxaline</group>)";
  // Both prefixes are fused to the pyridine itself, at its bonds b and e. Neither touches the
  // other: 5 + 5 + 6 atoms minus two shared pairs make 12.
  const FusedBuild two = build_fused(word(std::string(kFuro) + "<fusion>[3,2-b]</fusion>" + thieno +
                                          "<fusion>[2,3-e]</fusion>" + kPyridine));
  // A chain of fusions: pyrido sits on imidazo, and imidazo on quinoxaline. In [1',2':1,2] the
  // primed numbers belong to the outer ring and the others to the ring it is fused to. Position 1
  // is nitrogen in both, so the shared atom raises no element conflict.
  const FusedBuild higher = build_fused(word(pyrido + "<fusion>[1',2':1,2]</fusion>" + imidazo +
                                             "<fusion>[4,5-b]</fusion>" + quinoxaline));
  EXPECT_EQ(two.error, "");
  EXPECT_EQ(two.base_text, "furo[3,2-b]thieno[2,3-e]pyridine");
  EXPECT_EQ(higher.error, "");
  EXPECT_EQ(higher.base_text, "pyrido[1',2':1,2]imidazo[4,5-b]quinoxaline");
  fixture::expect_rdkit_equal({{two.smiles, "n1c2ccoc2cc2sccc12"}, {higher.smiles, "c1ccc2nc3nc4ccccn4c3nc2c1"}});
}

}  // namespace
}  // namespace quorvane::naming

#include "naming/n2s/pipeline/name_entry.h"

namespace quorvane::naming {
namespace {

TEST(FusedRingNames, WholeNamesGiveTheirStructuresAndLocants) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit");
  // The same kinds of rings as above, now starting from text, so that tokenizing and parsing are
  // covered along with the fusion step.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"naphthalene", "c1ccc2ccccc2c1"},
      {"anthracene", "c1ccc2cc3ccccc3cc2c1"},
      {"phenanthrene", "c1ccc2c(c1)ccc1ccccc12"},
      {"pyrene", "c1cc2ccc3cccc4ccc(c1)c2c34"},
      {"furo[3,2-b]pyridine", "o1ccc2ncccc12"},
      {"benzo[1,2-c:3,4-c']difuran", "c1cc2cocc2c2cocc12"},
      {"dibenzo[b,d]furan", "c1ccc2c(c1)oc1ccccc12"},
      {"naphtho[2,3-b]furan", "c1ccc2cc3occc3cc2c1"},
  };
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto& [name, expected] : cases) {
    std::string ours;
    try {
      ours = write_smiles(parse_name(name).graph);
    } catch (const std::exception& e) {
      ADD_FAILURE() << name << ": " << e.what();
    }
    pairs.push_back({ours, expected});
  }
  fixture::expect_rdkit_equal(pairs);
  // The fusion name's own numbering: O1 and N4 of furo[3,2-b]pyridine.
  const NameParseResult furo = parse_name("furo[3,2-b]pyridine");
  // Maps an atom's first locant to its atomic number: 8 for oxygen, 7 for nitrogen, 6 for carbon.
  std::map<std::string, int> element_of;
  for (const auto& [atom, locants] : furo.atom_locants)
    element_of[locants.front()] = furo.graph.atoms[size_t(atom)].elem;
  EXPECT_EQ(element_of["1"], 8);
  EXPECT_EQ(element_of["4"], 7);
  // Reading an absent key gives 0, so a locant that was not assigned fails here just as a wrong
  // element does.
  for (const char* l : {"2", "3", "3a", "5", "6", "7", "7a"}) EXPECT_EQ(element_of[l], 6) << l;
}

}  // namespace
}  // namespace quorvane::naming

namespace quorvane::naming {
namespace {

// Naphthyridine and phenanthroline are the carbon skeletons with nitrogens at the
// locants written in front (1,8 and 1,10 when none are written).
TEST(FusedRingNames, LocantsInFrontPlaceTheNitrogens) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit");
  // Two rows carry a further locant for a substituent or suffix. In 2-methyl-1,10-phenanthroline
  // the 2 belongs to methyl and only 1,10 places nitrogens; in 1,8-naphthyridin-2-amine the 2
  // belongs to the amine.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1,8-naphthyridine", "c1cnc2ncccc2c1"},
      {"1,5-naphthyridine", "c1cnc2cccnc2c1"},
      {"2,6-naphthyridine", "c1cc2cnccc2cn1"},
      {"naphthyridine", "c1cnc2ncccc2c1"},
      {"1,8-naphthyridin-2-amine", "Nc1ccc2cccnc2n1"},
      {"1,10-phenanthroline", "c1cnc2c(c1)ccc1cccnc12"},
      {"4,7-phenanthroline", "c1cnc2ccc3ncccc3c2c1"},
      {"2-methyl-1,10-phenanthroline", "Cc1ccc2ccc3cccnc3c2n1"},
  };
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto& [name, expected] : cases) {
    std::string ours;
    try {
      ours = write_smiles(parse_name(name).graph);
    } catch (const std::exception& e) {
      ADD_FAILURE() << name << ": " << e.what();
    }
    pairs.push_back({ours, expected});
  }
  fixture::expect_rdkit_equal(pairs);
  // Falling back to the default positions is reported, and the text quotes the stem without its
  // final e. Written locants must leave the list empty.
  EXPECT_EQ(parse_name("naphthyridine").warnings, (std::vector<std::string>{"naphthyridin describes multiple structures"}));
  EXPECT_TRUE(parse_name("1,8-naphthyridine").warnings.empty());
  // The same position twice, a position the naphthalene numbering does not have, and three
  // positions for two nitrogens.
  for (const char* refused : {"1,1-naphthyridine", "1,9-naphthyridine", "1,2,3-naphthyridine"}) {
    try {
      parse_name(refused);
      // Reached only if parse_name returned. It records a failure without leaving the loop, so the
      // remaining names are still tried.
      ADD_FAILURE() << refused << " was read";
    } catch (const std::exception&) {
    }
  }
}

}  // namespace
}  // namespace quorvane::naming

namespace quorvane::naming {
namespace {

TEST(PhaneNames, WholeNamesGiveTheirCyclophanes) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit");
  // The attachment locants follow the ring's own numbering: 2,6 on pyridine puts the nitrogen
  // between the two bridges, and 2,7 joins naphthalene across both of its rings. With one node
  // replaced the rest become the bridge, five carbons for cyclohexaphane and seven for
  // cyclooctaphane. Cyclohexane serves as a ring component too, so aromaticity is not required.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1(1,3),4(1,4)-dibenzenacyclohexaphane", "c1cc2cc(c1)CCc1ccc(cc1)CC2"},
      {"1,4(1,4)-dibenzenacyclohexaphane", "c1cc2ccc1CCc1ccc(cc1)CC2"},
      {"1(2,6)-pyridina-4(1,4)-benzenacyclohexaphane", "c1cc2nc(c1)CCc1ccc(cc1)CC2"},
      {"1(1,4)-benzenacyclohexaphane", "c1cc2ccc1CCCCC2"},
      {"1(2,7)-naphthalenacyclooctaphane", "c1cc2ccc3cc2cc1CCCCCCC3"},
      {"1(1,4)-benzena-4(1,4)-cyclohexanacyclohexaphane", "c1cc2ccc1CCC1CCC(CC2)CC1"},
      {"1,5(1)-dibenzenapentaphane", "c1ccc(cc1)CCCc1ccccc1"},  // a chain skeleton: end nodes take one bond
  };
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto& [name, expected] : cases) {
    std::string ours;
    try {
      ours = write_smiles(parse_name(name).graph);
    } catch (const std::exception& e) {
      ADD_FAILURE() << name << ": " << e.what();
    }
    pairs.push_back({ours, expected});
  }
  fixture::expect_rdkit_equal(pairs);
  // Amplificant atoms carry superscript locants; the remaining skeleton nodes keep theirs.
  const NameParseResult p = parse_name("1(1,3),4(1,4)-dibenzenacyclohexaphane");
  // Unlike the furopyridine check, this one enters every locant of an atom, so a superscript form
  // is found even when it is not the first.
  std::map<std::string, int> element_of;
  for (const auto& [atom, locants] : p.atom_locants)
    for (const std::string& l : locants) element_of[l] = p.graph.atoms[size_t(atom)].elem;
  for (const char* l : {"1^1", "1^3", "4^1", "4^4", "2", "3", "5", "6"}) EXPECT_EQ(element_of.count(l), 1u) << l;
  // Node 1 was replaced by a ring, so its plain locant must be gone; 1^1 and 1^3 now address that
  // ring.
  EXPECT_EQ(element_of.count("1"), 0u);
}

TEST(PhaneNames, RefusedPhaneNames) {
  // A two-node skeleton is refused for its size, and the last row lacks the "di" that its two
  // superatoms call for.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"7(1,4)-benzenacyclohexaphane", "Superatom locant 7 exceeds the number of skeleton nodes: 6"},
      {"1(1,3)-benzenacyclodiphane", "Phane skeleton has too few nodes: 2"},
      {"1(1,3),4(1,4)-benzenacyclohexaphane", "Disagreement between the multiplier and the number of superatoms"},
  };
  for (const auto& [name, error] : cases) {
    try {
      parse_name(name);
      ADD_FAILURE() << name << " was read";
    } catch (const std::exception& e) {
      // Only a part of the message is looked for, so text that name parsing puts around it does
      // not matter.
      EXPECT_NE(std::string(e.what()).find(error), std::string::npos) << name << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace quorvane::naming
