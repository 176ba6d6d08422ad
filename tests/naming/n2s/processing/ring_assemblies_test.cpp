// Ring assemblies: joining locants (primed, unprimed, superscript, ortho/meta/para),
// unlocanted joins, radical joins through a gathered "yl", and the refusals.
#include <gtest/gtest.h>

#include <string>

#include "chem/smiles_writer.h"
#include "naming/n2s/base/parse_tree_xml.h"
#include "naming/n2s/processing/component_processing.h"
#include "naming/n2s/name_cases.h"
#include "naming/n2s/rdkit_compare.h"
#include "naming/n2s/tree_fixture.h"

namespace quorvane::naming {
namespace {

// The nitrogen is written first and so has label 1, which puts label 2 right beside it.
const char* kPyridine = "<group type=\"ring\" labels=\"1/2/3/4/5/6\" value=\"n1ccccc1\">pyridin</group>";
const char* kBenzene = "<group type=\"ring\" labels=\"1/2/3/4/5/6\" value=\"c1ccccc1\">phen</group>";
// The value drives the processing and the text becomes the prefix of the merged name. The table
// covers 2 to 4 (0 and 1 give an empty text), so a larger m would need a new entry first.
std::string multiplier(int m) {
  static const char* names[] = {"", "", "bi", "ter", "quater"};
  return "<ringAssemblyMultiplier value=\"" + std::to_string(m) + "\">" + names[m] + "</ringAssemblyMultiplier>";
}

struct Tree {
  BuildState state;
  std::unique_ptr<PtNode> root;
  explicit Tree(const std::string& xml) : root(parse_tree_from_xml(xml)) {
    for (PtNode* g : root->descendants_named("group")) state.build_group_fragment(g);
  }
  PtNode* first(std::string_view name) { return fixture::first_named(*root, name); }
  // Looks the fragment up anew on each call, so after run() it gives the whole assembly, with the
  // later rings' atoms under primed locants.
  Frag* ring() { return state.frag_of(first("group")); }
  void run() { process_ring_assemblies(state, root.get()); }
  // A missing locant throws instead of returning false, so a false result means that both atoms
  // exist but are not bonded.
  bool bonded(const std::string& a, const std::string& b) {
    return ring()->bond_id_between(ring()->atom_position_by_locant_or_throw(a), ring()->atom_position_by_locant_or_throw(b)) >= 0;
  }
};

// Empty string on success, otherwise the message, including one raised while the tree is being
// built.
std::string error_of(const std::string& xml) {
  try {
    Tree t(xml);
    t.run();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(RingAssemblies, JoiningLocants) {
  // Three spellings of one join. In "1^2,2^2" the number before the caret is the ring and the one
  // after it the atom; in "2,2" the order alone tells the rings apart.
  for (const char* locants : {"2,2'", "2,2", "1^2,2^2"}) {
    Tree t(std::string("<root><locant>") + locants + "</locant>" + multiplier(2) + kPyridine + "</root>");
    t.run();
    EXPECT_TRUE(t.bonded("2", "2'")) << locants;
    // Joined atoms answer to both notations whichever one was written, so 2' is also 2^2 and the
    // unprimed 2 is also 1^2.
    EXPECT_TRUE(t.ring()->atom_has_locant(t.ring()->atom_position_by_locant_or_throw("2'"), "2^2"));
    EXPECT_TRUE(t.ring()->atom_has_locant(t.ring()->atom_position_by_locant_or_throw("2"), "1^2"));
    EXPECT_EQ(t.first("locant"), nullptr);
    EXPECT_EQ(t.first("ringAssemblyMultiplier"), nullptr);
    // The multiplier's text is put before the group's, "bi" and "pyridin", because its element is
    // removed.
    EXPECT_EQ(t.first("group")->value, "bipyridin");
  }
  // A colon separates the joins. The second one, 2^4,3^1, is atom 4 of ring two to atom 1 of ring
  // three, the same as 4',1''.
  for (const char* locants : {"1,1':4',1''", "1^1,2^1:2^4,3^1"}) {
    Tree t(std::string("<root><colonOrSemiColonDelimitedLocant>") + locants + "</colonOrSemiColonDelimitedLocant>" +
           multiplier(3) + kBenzene + "</root>");
    t.run();
    EXPECT_TRUE(t.bonded("1", "1'")) << locants;
    EXPECT_TRUE(t.bonded("4'", "1''")) << locants;
  }
  {  // p-terphenyl
    // A single orthoMetaPara locant serves every join: each ring is entered at 1 and left at 4,
    // giving 1 to 1' and 4' to 1''.
    Tree t(std::string("<root><locant type=\"orthoMetaPara\">4</locant>") + multiplier(3) + kBenzene + "</root>");
    t.run();
    EXPECT_TRUE(t.bonded("1", "1'"));
    EXPECT_TRUE(t.bonded("4'", "1''"));
  }
  {  // a single locant is not a joining locant: it stays
    // The assembly is still made, as the twelve atoms show, and the 3 is left for whatever else in
    // the name needs it.
    Tree t(std::string("<root><locant>3</locant>") + multiplier(2) + kPyridine + "</root>");
    t.run();
    ASSERT_NE(t.first("locant"), nullptr);
    EXPECT_EQ(t.ring()->atom_count(), 12);
  }
  // The ring number turns into primes, one fewer than the number: 1^2 becomes 2 and 2^3 becomes
  // 3'.
  EXPECT_EQ(expand_superscript_locants("1^2,2^3"), "2,3'");
  // Colon and semicolon both separate groups, and a trailing separator yields an empty last group
  // instead of being dropped.
  EXPECT_EQ(split_locant_groups("1,1':4';"), (std::vector<std::string>{"1,1'", "4'", ""}));
}

TEST(RingAssemblies, UnlocantedAndRadicalJoins) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit");
  struct Case {
    std::string xml, smiles;
  };
  // Without locants two rings are simply joined once. With a gathered suffix the radical sets the
  // bond order: "yl" gives a single bond and "ylidene" a double one.
  const Case cases[] = {
      {"<root>" + multiplier(2) + kBenzene + "</root>", "c1ccc(cc1)-c1ccccc1"},
      // the gathered "yl" gives the ring its radical; the two radicals join
      {"<root>" + multiplier(2) + "<group type=\"ring\" labels=\"numeric\" value=\"C1CCCCC1\">cyclohex</group>"
       "<suffix type=\"inline\" value=\"yl\">yl</suffix></root>",
       "C1CCC(CC1)C1CCCCC1"},
      {"<root>" + multiplier(2) + "<group type=\"ring\" labels=\"numeric\" value=\"C1CCCCC1\">cyclohex</group>"
       "<suffix type=\"inline\" value=\"ylidene\">ylidene</suffix></root>",
       "C1CCC(CC1)=C1CCCCC1"},
  };
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const Case& c : cases) {
    Tree t(c.xml);
    t.run();
    pairs.push_back({write_smiles(t.ring()->graph), c.smiles});
    // Both radicals are spent on the join; one left over would let the finished assembly bond to
    // something again.
    EXPECT_TRUE(t.ring()->out_atoms.empty()) << c.xml;
    EXPECT_EQ(t.first("suffix"), nullptr) << c.xml;
  }
  fixture::expect_rdkit_equal(pairs);
}

TEST(RingAssemblies, Refusals) {
  // Two groups of locants describe two joins and thus three rings, while a multiplier of 4 needs
  // three joins.
  EXPECT_EQ(error_of(std::string("<root><colonOrSemiColonDelimitedLocant>1,1':4',1''</colonOrSemiColonDelimitedLocant>") +
                     multiplier(4) + kBenzene + "</root>"),
            "Disagreement between number of locants(1,1':4',1'') and ring assembly multiplier: 4");
  // Each join takes exactly two locants, one per ring.
  EXPECT_EQ(error_of(std::string("<root><locant>2,2',3</locant>") + multiplier(2) + kPyridine + "</root>"),
            "missing locant, expected 2 locants: 2,2',3");
  EXPECT_EQ(error_of(std::string("<root><locant>2,9</locant>") + multiplier(2) + kPyridine + "</root>"),
            "Unable to find atom with locant: 9");
  // The multiplier needs a group to copy.
  EXPECT_EQ(error_of("<root>" + multiplier(2) + "</root>"), "ZODEV Bug: ring assembly multiplier with no group");
  {
    Tree t("<root>" + multiplier(2) + std::string(kBenzene) + "</root>");
    // The two radicals are set by hand before the run, since no suffix in this tree would supply
    // them. With two there is no single atom to join through.
    t.ring()->add_out_atom(t.ring()->atom_id_at(1), 1, true);
    t.ring()->add_out_atom(t.ring()->atom_id_at(2), 1, true);
    // The explicit failure after run() is needed because a run that does not throw would otherwise
    // pass unnoticed.
    try {
      t.run();
      ADD_FAILURE();
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Ring assembly fragment should have one or no OutAtoms; not more than one!");
    }
  }
  // Three benzene rings without locants: o-, m- or p-terphenyl.
  EXPECT_EQ(error_of("<root>" + multiplier(3) + kBenzene + "</root>"),
            "an unlocanted assembly of three or more rings does not say where its middle rings join");
  // An ordinary pair describes one join only and is not repeated for the second, unlike the single
  // orthoMetaPara locant.
  EXPECT_EQ(error_of("<root><locant>2,3</locant>" + multiplier(3) + kBenzene + "</root>"),
            "Disagreement between number of locants(2,3) and ring assembly multiplier: 3");
  // Here the locants already fix both joins, so a "yl" with its own locant 4 is not accepted as a
  // joining radical.
  EXPECT_EQ(error_of(std::string("<root><colonOrSemiColonDelimitedLocant>1,1':4',1''</colonOrSemiColonDelimitedLocant>") +
                     multiplier(3) + kBenzene + "<suffix type=\"inline\" value=\"yl\" locant=\"4\">yl</suffix></root>"),
            "Unexpected radical adding suffix on ring assembly");
}

// Whole assembly names. Unlocanted, the middle rings of a chain of three or more
// join at 2 and its mirror across the heteroatom (the terpyridine ligand, the
// oligothiophenes); each ring keeps its own NH (2,2'-biimidazole is not the
// quinoid tautomer).
TEST(RingAssemblyNames, UsualJoinsAndRingHydrogens) {
  // In the six-membered ring the mirror of 2 is 6, so terpyridine equals the 2,2':6',2'' name; in
  // thiophene and pyrrole it is 5. The 2,2':3',2'' isomer is listed to show that written locants
  // override this default: its middle ring is joined at two neighbouring atoms.
  fixture::expect_names_give({
      {"terpyridine", "n1ccccc1-c1cccc(n1)-c1ccccn1"},
      {"terpyridyl", "n1ccccc1-c1cccc(n1)-c1ccccn1"},
      {"2,2':6',2''-terpyridine", "n1ccccc1-c1cccc(n1)-c1ccccn1"},
      {"2,2':3',2''-terpyridine", "n1ccccc1-c1cccnc1-c1ccccn1"},
      {"terthiophene", "s1cccc1-c1ccc(s1)-c1cccs1"},
      {"quaterpyridine", "n1ccccc1-c1cccc(n1)-c1cccc(n1)-c1ccccn1"},
      {"2,2'-biimidazole", "[nH]1ccnc1-c1ncc[nH]1"},
      {"biimidazole", "[nH]1ccnc1-c1ncc[nH]1"},
      {"1H,1'H-2,2'-biimidazole", "[nH]1ccnc1-c1ncc[nH]1"},
      {"terpyrrole", "[nH]1cccc1-c1ccc([nH]1)-c1ccc[nH]1"},
      {"2,2'-bibenzimidazole", "c1ccc2[nH]c(nc2c1)-c1nc2ccccc2[nH]1"},
      {"4,4'-biimidazole", "c1nc(c[nH]1)-c1c[nH]cn1"},
  });
  // Benzene has no heteroatom to fix a position 2 or its mirror, so ortho, meta and para are
  // equally possible and the names are refused.
  fixture::expect_names_refused({"terphenyl", "quaterphenyl"});
}

}  // namespace
}  // namespace quorvane::naming
