// Retained rings and fused parents: recognition with the retained numberings, the
// template document's reading and validation, template fitting and ranking, the
// derivative gate, ring assemblies, and the verified systematic fused parent with
// its read-back through a fake parser.
#include "naming/oc/retained/retained_rings.h"

#include <gtest/gtest.h>

#include "chem/smiles_reader.h"
#include "naming/oc/adapter/read_back.h"
#include "naming/oc/base/name_text.h"
#include "naming/oc/fake_name_parser.h"
#include "naming/oc/named_read_back.h"
#include "naming/oc/numbering/ring_assembly.h"
#include "naming/oc/retained/fused_parent_namer.h"
#include "naming/oc/retained/retained_fused_matching.h"
#include "naming/oc/retained/retained_fused_templates.h"
#include "naming/oc/ring_systems/ring_candidates.h"
#include "naming/oc/test_molecules.h"
#include "support/thread_with_stack.h"

namespace quorvane::naming::oc {
namespace {

using test::molecule_of;

// Takes the first path of the first ring candidate. The calls to at() throw for a molecule without
// a ring candidate, so a bad SMILES in a test fails there instead of reading past the end.
std::vector<int> ring_of(const Molecule& m) { return ring_parent_candidates(m, {}).at(0).numbering_paths.at(0); }

// The locant of the first atom of that element in a numbering.
std::string locant_of_element(const Molecule& m, const LocantList& list, const std::string& symbol) {
  // The order of the list matters where the element occurs twice: quinazoline has N at 1 and 3,
  // and the expected "1" is found only if that entry comes first. An empty result means the
  // element is absent.
  for (const AtomLocant& e : list)
    if (m.atom(e.atom).symbol == symbol) return e.locant;
  return "";
}

TEST(RetainedRings, NamesAndNumberings) {
  struct Case {
    const char* smiles;
    const char* name;
    int numberings;  // -1: a name only
    const char* hetero_locant;  // locant of the first atom of `symbol` in the first numbering
    const char* symbol = "N";
  };
  // The number of numberings follows the symmetry of the ring system. Quinoline has one,
  // naphthalene has four equivalent ones, and cubane has 48: 8 corners for locant 1, times the 6
  // ways to arrange its three neighbours. Benzimidazole has two because both directions round the
  // ring are kept, whichever nitrogen bears the hydrogen.
  const Case cases[] = {
      {"c1ccccc1", "benzene", -1, ""},
      {"c1ccncc1", "pyridine", -1, ""},
      {"c1cnccn1", "pyrazine", -1, ""},
      {"c1ncncn1", "1,3,5-triazine", -1, ""},
      {"c1cnncn1", "1,2,4-triazine", -1, ""},
      {"c1cnnnc1", "1,2,3-triazine", -1, ""},
      {"c1nnn[nH]1", "tetrazole", -1, ""},
      {"c1cc[se]c1", "selenophene", -1, ""},
      {"c1cc[te]c1", "tellurophene", -1, ""},
      {"C1CCNCC1", "piperidine", -1, ""},
      {"C1COCCN1", "morpholine", -1, ""},
      {"C1CNCCN1", "piperazine", -1, ""},
      {"C1CNNC1", "pyrazolidine", -1, ""},
      {"C1CNCN1", "imidazolidine", -1, ""},
      {"c1ccc2ccccc2c1", "naphthalene", 4, ""},
      {"c1ccc2ncccc2c1", "quinoline", 1, "1"},
      {"c1ccc2cnccc2c1", "isoquinoline", 1, "2"},
      {"c1ccc2ncncc2c1", "quinazoline", 1, "1"},
      {"c1ccc2nccnc2c1", "quinoxaline", 1, "1"},
      {"c1ccc2nnccc2c1", "cinnoline", 1, "1"},
      {"c1ccc2[nH]ccc2c1", "indole", 1, "1"},
      {"c1ccc2[nH]cnc2c1", "benzimidazole", 2, "1"},
      {"c1ccc2[nH]ncc2c1", "indazole", 1, "1"},
      {"c1ccc2occc2c1", "1-benzofuran", 1, "1", "O"},
      {"c1ccc2sccc2c1", "1-benzothiophene", 1, "1", "S"},
      {"c1ccc2scnc2c1", "1,3-benzothiazole", 1, "3"},
      {"C1Cc2ccccc2C1", "indane", 2, ""},
      {"C1Cc2ccccc2N1", "indoline", 1, "1"},
      {"C1CCc2ccccc2C1", "1,2,3,4-tetrahydronaphthalene", 2, ""},
      {"c1ccc2cc3ccccc3cc2c1", "anthracene", -1, ""},
      {"c1ccc2c(c1)ccc1ccccc12", "phenanthrene", -1, ""},
      // A name found by its ring signature holds where its template numbers the ring.
      {"c1ccc2cc3cc4cc5ccccc5cc4cc3cc2c1", "pentacene", 4, ""},
      {"c1ccc2c(c1)ccc1cc3c(ccc4ccccc43)cc21", "dibenzo[a,h]anthracene", 2, ""},
      {"c1cc2ccc3cccc4ccc(c1)c2c34", "pyrene", -1, ""},
      {"C1C2CC3CC1CC(C2)C3", "adamantane", 24, ""},
      {"C12C3C4C1C5C2C3C45", "cubane", 48, ""},
      {"c1ccc2c(c1)oc1ccccc12", "dibenzofuran", 2, "5", "O"},
  };
  for (const Case& c : cases) {
    const Molecule m = molecule_of(c.smiles);
    RetainedRingMatch r;
    // A failure here ends the whole test, since the checks below would read a match that was not
    // filled in.
    ASSERT_TRUE(get_retained_ring(m, ring_of(m), r)) << c.smiles;
    EXPECT_EQ(r.name, c.name) << c.smiles;
    EXPECT_EQ(r.numbered, c.numberings >= 0) << c.smiles;
    if (c.numberings < 0) {
      EXPECT_TRUE(r.numberings.empty());
      continue;
    }
    EXPECT_EQ(int(r.numberings.size()), c.numberings) << c.smiles;
    // An empty locant marks a row with no heteroatom to check, as for naphthalene or cubane.
    if (*c.hetero_locant) {
      EXPECT_EQ(locant_of_element(m, r.numberings[0], c.symbol), c.hetero_locant) << c.smiles;
    }
  }
}

TEST(RetainedRings, TheRetainedLocantsLieWhereTheNameSaysThey) {
  const Molecule naphthalene = molecule_of("c1ccc2ccccc2c1");
  RetainedRingMatch r;
  ASSERT_TRUE(get_retained_ring(naphthalene, ring_of(naphthalene), r));
  for (const LocantList& l : r.numberings)
    for (const AtomLocant& e : l) {
      int ring_neighbours = 0;
      for (const int n : naphthalene.neighbors(e.atom)) ring_neighbours += naphthalene.atom(n).symbol == "C";
      // Comparing two truth values checks both directions: a carbon with three carbon neighbours
      // must be 4a or 8a, and an atom with either locant must have three such neighbours.
      EXPECT_EQ(ring_neighbours == 3, e.locant == "4a" || e.locant == "8a");
    }
  // Benzimidazole: the numbering that gives the NH the locant 1 comes first.
  const Molecule benzimidazole = molecule_of("c1ccc2[nH]cnc2c1");
  ASSERT_TRUE(get_retained_ring(benzimidazole, ring_of(benzimidazole), r));
  for (const AtomLocant& e : r.numberings[0])
    if (e.locant == "1") {
      EXPECT_GT(benzimidazole.atom(e.atom).total_h, 0);
    }
  // Adamantane's bridgeheads are 1, 3, 5, 7; cubane's corner opposite 1 is 4.
  const Molecule adamantane = molecule_of("C1C2CC3CC1CC(C2)C3");
  ASSERT_TRUE(get_retained_ring(adamantane, ring_of(adamantane), r));
  // Hydrogen counts tell the positions apart: a bridgehead CH has one hydrogen and a bridge CH2
  // has two, so the odd locants up to 7 must fall on the CH atoms in every numbering.
  for (const LocantList& l : r.numberings)
    for (const AtomLocant& e : l)
      EXPECT_EQ(adamantane.atom(e.atom).total_h == 1, e.locant == "1" || e.locant == "3" || e.locant == "5" || e.locant == "7");
  const Molecule cubane = molecule_of("C12C3C4C1C5C2C3C45");
  ASSERT_TRUE(get_retained_ring(cubane, ring_of(cubane), r));
  for (const LocantList& l : r.numberings) {
    int one = -1, four = -1;
    for (const AtomLocant& e : l) {
      if (e.locant == "1") one = e.atom;
      if (e.locant == "4") four = e.atom;
    }
    ASSERT_GE(one, 0);
    // On a cube each corner has three others at one bond, three at two bonds and one at three
    // bonds. Ruling out a bond here and a shared neighbour below leaves only the corner diagonally
    // opposite.
    EXPECT_EQ(cubane.bond_between(one, four), nullptr);
    for (const int n : cubane.neighbors(one))
      for (const int x : cubane.neighbors(n)) EXPECT_NE(x, four) << "opposite, not beside";
  }
  // Tetrahydronaphthalene: 1 to 4 round the saturated ring.
  const Molecule thn = molecule_of("C1CCc2ccccc2C1");
  ASSERT_TRUE(get_retained_ring(thn, ring_of(thn), r));
  // The four CH2 groups are the only atoms with two hydrogens, so this ties locants 1 to 4 to the
  // saturated ring and keeps them off the benzene ring.
  for (const AtomLocant& e : r.numberings[0])
    EXPECT_EQ(thn.atom(e.atom).total_h == 2, e.locant == "1" || e.locant == "2" || e.locant == "3" || e.locant == "4");
}

// Dibenz[a,j]anthracene and benzo[b]chrysene have dibenz[a,h]anthracene's ring
// signature (22 carbons, five rings, six bonds between fusion atoms) but not its
// shape: they were taken for it and then declined for want of its numbering.
TEST(RetainedRings, ASignatureIsomerIsNotTheRetainedParent) {
  for (const char* smiles : {"c1ccc2c(c1)ccc1cc3ccc4ccccc4c3cc21", "c1ccc2cc3c(cc2c1)ccc1c3ccc2ccccc21"}) {
    const Molecule m = molecule_of(smiles);
    RetainedRingMatch r;
    EXPECT_FALSE(get_retained_ring(m, ring_of(m), r)) << smiles << " taken for " << r.name;
  }
}

// Picene, perylene, aceanthrylene and acephenanthrylene are numbered clockwise
// from the upper right ring, its free atoms first (1-4 of picene, 1-3 of
// perylene): the bay positions are 1 and 14 of picene and 1 and 12 of perylene,
// the peri positions 3 and 4 of perylene lie across 3a, and the five-membered
// ring holds 1,2 of aceanthrylene (3 beside it) and 4,5 of acephenanthrylene.
// Each name is read back by the parser before it is given.
TEST(RetainedRings, PeriAndBayLocantsFollowTheOrientationRules) {
  // Methyl at 1 and at 4 of picene sits at opposite ends of the same terminal ring. Numbering that
  // ring in the wrong direction would exchange the two names, so both are listed.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Cc1cccc2ccc3c4ccc5ccccc5c4ccc3c12", "1-methylpicene"},
      {"Cc1cccc2c1ccc1c2ccc2c3ccccc3ccc21", "4-methylpicene"},
      {"O=C1C(=O)c2c3ccccc3ccc2-c2ccc3ccccc3c21", "picene-13,14-dione"},
      {"Cc1ccc2c4cccc5cccc(c3cccc1c23)c45", "3-methylperylene"},
      {"OC(=O)c1ccc2c3ccc(C(O)=O)c4c(C(O)=O)ccc(c5ccc(C(O)=O)c1c25)c34", "perylene-3,4,9,10-tetracarboxylic acid"},
      {"Cc1ccc2cc3ccccc3c4C=Cc1c24", "3-methylaceanthrylene"},
      {"CC1=Cc2cc3ccccc3c3cccc1c23", "4-methylacephenanthrylene"},
  };
  for (const auto& [smiles, name] : cases) {
    std::vector<NamedComponent> records;
    EXPECT_EQ(name_structure(parse_smiles(smiles), records), name) << smiles;
  }
}

// Both SMILES have the same four-ring carbon skeleton; only the second marks its six ring-fusion
// centres. The name therefore depends on stereochemistry as well as on the ring signature and
// shape.
TEST(RetainedRings, GonaneNeedsItsStereocentres) {
  const Molecule plain = molecule_of("C1CCC2C(C1)CCC1C2CCC2CCCC12");
  RetainedRingMatch r;
  EXPECT_FALSE(get_retained_ring(plain, ring_of(plain), r));
  const Molecule steroid = molecule_of("C1CC[C@H]2[C@H](C1)CC[C@@H]1[C@@H]2CC[C@H]2CCC[C@H]12");
  ASSERT_TRUE(get_retained_ring(steroid, ring_of(steroid), r));
  EXPECT_EQ(r.name, "gonane");
  EXPECT_TRUE(r.numbered);
  EXPECT_FALSE(r.numberings.empty());
}

TEST(RetainedRings, CheckedRecognition) {
  // Tin rings get Hantzsch-Widman names, but tin is no retained-ring element.
  const Molecule stannole = molecule_of("C1=C[SnH2]C=C1");
  RetainedRingMatch r;
  // The two recognisers differ on purpose here: the plain one accepts tin, the checked one refuses
  // it for the same ring.
  EXPECT_TRUE(is_retained_ring(stannole, ring_of(stannole)));
  EXPECT_FALSE(match_retained_ring_checked(stannole, ring_of(stannole), true, false, false, r)) << "Sn is no retained-ring element";
  const Molecule silole = molecule_of("C1=C[SiH2]C=C1");
  // Silole has the shape of the stannole above and is called with the same flags, so the element
  // alone accounts for the different answer.
  EXPECT_TRUE(match_retained_ring_checked(silole, ring_of(silole), true, false, false, r)) << "Si is a retained-ring element";
  const Molecule pyridine = molecule_of("c1ccncc1");
  EXPECT_FALSE(match_retained_ring_checked(pyridine, ring_of(pyridine), false, false, false, r)) << "no ring parent in play";
  EXPECT_TRUE(match_retained_ring_checked(pyridine, ring_of(pyridine), true, false, false, r));
  const Molecule quinolizine = molecule_of("C1=CC2=CC=CCN2C=C1");
  EXPECT_TRUE(is_retained_ring(quinolizine, ring_of(quinolizine)));
}

// This is a printf format, so a literal percent sign added to it would have to be doubled. The
// slot lies inside the "parents" array, so the inserted text may hold several objects separated by
// commas. The base template "tri" is there for parents that refer to a template instead of
// spelling one out.
const char* const kTemplatesFixture = R"({
  "base_templates": {"tri": {"locants": ["1", "2", "3"], "bonds": [{"locants": ["1", "2"]}, {"locants": ["2", "3"]},
                                                                   {"locants": ["1", "3"]}], "enabled": true}},
  "parents": [%s]
})";

// Returns the text of the exception, or an empty string when the document loads. Parsing happens
// inside the try block, so malformed JSON is reported here too. The buffer holds 2047 characters;
// snprintf cuts longer text short, which would spoil the JSON.
std::string load_error(const std::string& parent) {
  char text[2048];
  std::snprintf(text, sizeof text, kTemplatesFixture, parent.c_str());
  try {
    load_retained_fused_templates_from(oc_json::parse(text), nullptr, true);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// Lets exceptions escape, so a template that should load but does not fails the calling test with
// the loader's own message.
std::vector<RetainedFusedTemplate> loaded(const std::string& parent) {
  char text[2048];
  std::snprintf(text, sizeof text, kTemplatesFixture, parent.c_str());
  return load_retained_fused_templates_from(oc_json::parse(text), nullptr, true);
}

TEST(RetainedFusedTemplates, ReadingAndValidation) {
  EXPECT_EQ(load_error(R"({"name": "x"})"), "oc_retained_fused: retained fused parent has no graph template");
  EXPECT_EQ(load_error(R"({"name": "x", "template": {"base_template": "none"}})"),
            "oc_retained_fused: unknown retained fused base template none");
  EXPECT_EQ(load_error(R"({"name": "x", "template": {"locants": ["1", "2"], "bonds": [{"locants": ["1"]}]}})"),
            "oc_retained_fused: retained fused bond template requires a locants list");
  // Bonds have no direction: 1-2 and 2-1 are the same bond, so the second one counts as a
  // duplicate.
  EXPECT_EQ(load_error(R"({"name": "x", "template": {"locants": ["1", "2"], "bonds": [{"locants": ["1", "2"]}, {"locants": ["2", "1"]}]}})"),
            "oc_retained_fused: template x has a duplicate bond");
  // A bond must join two different locants; this one runs from 1 back to itself.
  EXPECT_EQ(load_error(R"({"name": "x", "template": {"locants": ["1", "2"], "bonds": [{"locants": ["1", "1"]}]}})"),
            "oc_retained_fused: invalid bond locants in template x");
  EXPECT_EQ(load_error(R"({"name": "x", "template": {"locants": ["1", "1"]}})"), "oc_retained_fused: template x has duplicate locants");
  EXPECT_EQ(load_error(R"({"name": "x", "template": {"locants": []}})"), "oc_retained_fused: retained fused template x has no locants");
  EXPECT_EQ(load_error(R"({"name": "x", "template": {"locants": ["1", "2", "3"], "rings": [["1", "2"]]}})"),
            "oc_retained_fused: template x has a ring with fewer than 3 atoms");

  // The first parent borrows the base template, the second brings its own. Between them they cover
  // wrong types, nulls, and fields given at both levels.
  const std::vector<RetainedFusedTemplate> t = loaded(
      R"({"name": "a", "priority": "5", "attached_prefix": null, "fusion_prefix": "f", "template_enabled": true,
          "template": {"base_template": "tri", "mancude_double_bonds": null}},
         {"name": "b", "priority": 7, "template": {"priority": 3, "locants": ["1", "2", "3"], "enabled": false,
          "heteroatoms": [{"symbol": "N", "locant": "1"}], "bonds": [{"locants": ["1", "2", "3"]}]}})");
  ASSERT_EQ(t.size(), 2u);
  // The text "5" is not converted to a number; the priority falls back to 1000.
  EXPECT_EQ(t[0].priority, 1000) << "a string priority";
  EXPECT_FALSE(t[0].has_attached_prefix) << "null does not fall back";
  EXPECT_TRUE(t[0].enabled) << "the base template's own flag";
  EXPECT_FALSE(t[0].has_mancude_double_bonds);
  // The summary turns an absent count into 0, so a 0 there does not show that the template gave a
  // count. The flag on the template tells the two apart.
  EXPECT_EQ(summary_of(t[0]).mancude_double_bonds, 0);
  EXPECT_EQ(t[1].priority, 7) << "the entry wins over its template";
  EXPECT_EQ(t[1].atoms[0].symbol, "N");
  // Atom 2 has no entry of its own in the document, so this is the default for an atom that is
  // merely listed as a locant.
  EXPECT_TRUE(t[1].atoms[1].aromatic);
  // The bond entry lists three locants, and the second end is still "2": the extra locant does not
  // replace it.
  EXPECT_EQ(t[1].bonds[0].second, "2");
  EXPECT_FALSE(t[1].enabled);

  RetainedFusedTemplateSummary s;
  EXPECT_FALSE(lookup_retained_fused_template("indole", s)) << "aliases are not searched";
  ASSERT_TRUE(lookup_retained_fused_template("1H-indole", s));
  EXPECT_EQ(s.hydrogen_position_count, 1);
  ASSERT_TRUE(lookup_retained_fused_template("indane", s));
  EXPECT_EQ(s.hydrogen_position_count, 3);
  // The three positions are the CH2 groups of the five-membered ring, in locant order.
  EXPECT_EQ(s.default_indicated_h, (std::vector<std::string>{"1", "2", "3"}));
  // The count covers the real template table, so adding or removing a template means changing this
  // number. The next check pins which template comes first.
  EXPECT_EQ(retained_fused_templates(true).size(), 231u);
  EXPECT_EQ(retained_fused_templates(true).front().name, "naphthalene");
}

TEST(RetainedFusedTemplates, FittingAndRanking) {
  // Counts the assignments of one named template among the candidates, so a symmetric ring counts
  // once for each way it fits: naphthalene fits its own template in 4 ways.
  const auto fits = [](const std::string& smiles, bool relaxed, const std::string& name) {
    const Molecule m = molecule_of(smiles);
    const std::vector<int> ring = ring_of(m);
    int n = 0;
    for (const RetainedFusedCandidate& c : match_retained_fused_templates(m, {ring.begin(), ring.end()}, true, relaxed))
      n += c.tmpl->name == name;
    return n;
  };
  EXPECT_EQ(fits("c1ccc2ccccc2c1", false, "naphthalene"), 4);
  // The strict fit respects saturation, so cyclohexane is not benzene; the relaxed fit, asked
  // next, lets the same six-membered carbon ring through.
  EXPECT_EQ(fits("C1CCCCC1", false, "benzene"), 0);
  EXPECT_GT(fits("C1CCCCC1", true, "benzene"), 0);
  EXPECT_GT(fits("C1CCNCC1", false, "piperidine"), 0);
  // Saturation counts the other way as well: pyridine has the atoms of piperidine but not its
  // hydrogens.
  EXPECT_EQ(fits("c1ccncc1", false, "piperidine"), 0);
  const Molecule indole = molecule_of("c1ccc2[nH]ccc2c1");
  const std::vector<int> ring = ring_of(indole);
  const std::vector<RetainedFusedCandidate> c =
      match_retained_fused_templates(indole, {ring.begin(), ring.end()}, true, false);
  ASSERT_FALSE(c.empty());
  // Candidates come ranked, best first, so callers may take the front one.
  EXPECT_EQ(c.front().tmpl->name, "1H-indole");
  EXPECT_EQ(c.front().indicated_h, std::vector<std::string>{"1"});
  EXPECT_LT(template_locant_key("4"), template_locant_key("4a"));
  EXPECT_LT(template_locant_key("4a"), template_locant_key("5"));
  // The number is compared as a number. As plain text "10" would sort before "9".
  EXPECT_LT(template_locant_key("9"), template_locant_key("10"));
  // A locant without a leading number gets 10000, which places it after the numbered positions.
  EXPECT_EQ(template_locant_key("N").first, 10000);
}

// The kind is taken as given and not checked against the atoms, which lets a test pair one oxygen
// with several kinds. The anchor is the ring atom that bears the group; the set holds the atoms of
// the group itself.
GroupMatch group(const std::string& kind, int anchor, std::set<int> atoms) { return GroupMatch{kind, true, anchor, std::move(atoms)}; }

TEST(RetainedFusedTemplates, AssignmentSearchStopsAt256) {
  // Two cubes as one template and as one atom set: 48 * 48 * 2 assignments fit.
  std::string bonds;
  // One cube: the ring 1-4, the ring 5-8, and four bonds between them. Adding 8 to every locant
  // yields the second cube, with no bond between the two.
  const int cube[12][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 6}, {6, 7}, {7, 8}, {8, 5}, {1, 5}, {2, 6}, {3, 7}, {4, 8}};
  for (int offset : {0, 8})
    for (const auto& b : cube)
      bonds += std::string(bonds.empty() ? "" : ",") + "{\"locants\": [\"" + std::to_string(b[0] + offset) + "\", \"" +
               std::to_string(b[1] + offset) + "\"]}";
  std::string locants;
  for (int i = 1; i <= 16; ++i) locants += std::string(i > 1 ? "," : "") + "\"" + std::to_string(i) + "\"";
  const std::vector<RetainedFusedTemplate> t = loaded(R"({"name": "dicube", "template": {"locants": [)" + locants +
                                                      R"(], "bonds": [)" + bonds + R"(], "atoms": [], "enabled": true}})");
  ASSERT_EQ(t.size(), 1u);
  const Molecule m = molecule_of("C12C3C4C1C5C2C3C45.C12C3C4C1C5C2C3C45");
  const std::set<int> all(m.atom_indices.begin(), m.atom_indices.end());
  // The result must be exactly the cap: 48 * 48 * 2 is 4608, so the search has to stop early and
  // still return what it found.
  EXPECT_EQ(match_retained_fused_template(m, all, t[0], true).size(), size_t(kTemplateAssignmentCap));
  // The skeleton isomorphism search of the fused-parent namer ends with its budget.
  SkeletonGraph ring;
  for (int i = 0; i < 12; ++i) {
    ring.elements.push_back(6);
    ring.neighbours.push_back({(i + 11) % 12, (i + 1) % 12});
    // Wrapping round leaves the lists of atoms 0 and 11 out of order, for example 11, 1 for atom
    // 0, so each list is sorted.
    std::sort(ring.neighbours.back().begin(), ring.neighbours.back().end());
  }
  long budget = kFusedIsomorphismBudget;
  // A ring of 12 like atoms maps onto itself in 24 ways, 12 rotations in two directions, so here
  // the limit ends the search and not the budget.
  EXPECT_EQ(skeleton_isomorphisms(ring, ring, kFusedIsomorphismLimit, budget).size(), size_t(kFusedIsomorphismLimit));
  // The budget is passed by reference and used up by the search. Five steps cannot place 12 atoms,
  // so the search stops with next to nothing found and the budget at or below zero.
  budget = 5;
  EXPECT_LT(skeleton_isomorphisms(ring, ring, kFusedIsomorphismLimit, budget).size(), 2u);
  EXPECT_LE(budget, 0);
}

TEST(RetainedFusedTemplates, TheDerivativeGate) {
  const RetainedFusedDerivativeGate& gate = retained_fused_derivative_gate_instance();
  EXPECT_EQ(gate.production_parent_names.size(), 129u);
  EXPECT_TRUE(gate.allows_no_principal_group);
  // Anthracene has a retained name in the recognition table above, yet the gate keeps it out as a
  // parent for derivatives. The match on anthracene below is refused accordingly.
  EXPECT_FALSE(gate.production_parent_names.count("anthracene"));
  // Quinolin-2-ol: the alcohol at the carbon next to the nitrogen.
  const Molecule m = molecule_of("Oc1ccc2ccccc2n1");
  // Only the ring atoms are offered as the parent; the hydroxyl oxygen belongs to the group.
  const std::vector<int> atoms = [&] {
    std::vector<int> out;
    for (const int a : m.atom_indices)
      if (m.atom(a).symbol != "O") out.push_back(a);
    return out;
  }();
  const int oxygen = test::atoms_with(m, "O").front();
  const int carbon = m.neighbors(oxygen).front();
  const std::set<int> all(m.atom_indices.begin(), m.atom_indices.end());
  RetainedFusedMatch match;
  ASSERT_TRUE(match_retained_fused_parent(m, atoms, all, {group("alcohol", carbon, {oxygen})}, "alcohol", true, {}, match, -1));
  EXPECT_EQ(match.name, "quinoline");
  // Every numbering returned must agree on the carbon's locant, since a later choice among them
  // must not move the principal group.
  for (const LocantList& l : match.numberings)
    for (const AtomLocant& e : l)
      if (e.atom == carbon) {
        EXPECT_EQ(e.locant, "2");
      }
  // The atoms are still those of the alcohol and only the kind has changed, so the gate's list of
  // kinds is what refuses it.
  EXPECT_FALSE(match_retained_fused_parent(m, atoms, all, {group("thiol", carbon, {oxygen})}, "thiol", true, {}, match, -1))
      << "a principal group the gate does not allow";
  EXPECT_FALSE(match_retained_fused_parent(m, atoms, all, {group("nitro", carbon, {oxygen})}, "", false, {}, match, -1))
      << "a group the gate does not allow on the ring";
  const Molecule anthracene = molecule_of("c1ccc2cc3ccccc3cc2c1");
  const std::set<int> a_all(anthracene.atom_indices.begin(), anthracene.atom_indices.end());
  EXPECT_FALSE(match_retained_fused_parent(anthracene, anthracene.atom_indices, a_all, {}, "", false, {}, match, -1));
  const Molecule indole = molecule_of("c1ccc2[nH]ccc2c1");
  const std::set<int> i_all(indole.atom_indices.begin(), indole.atom_indices.end());
  ASSERT_TRUE(match_retained_fused_parent(indole, indole.atom_indices, i_all, {}, "", false, {}, match, -1));
  EXPECT_EQ(match.summary.default_indicated_h, std::vector<std::string>{"1"});
  // A substituent on a fusion atom leaves no numbering.
  int fusion = -1;
  // Heavy-atom degree 3 singles out the two fusion carbons of indole. The loop keeps the last one;
  // either would serve, as neither may bear a substituent.
  for (const int a : indole.atom_indices)
    if (indole.degree(a) == 3) fusion = a;
  EXPECT_FALSE(match_retained_fused_parent(indole, indole.atom_indices, i_all, {}, "", false, {{fusion, {"methyl"}}}, match, -1));
  // Naphthalen-1(2H)-one reaches the mancude count with its C=O; the dihydro form does not.
  const Molecule tetralone = molecule_of("O=C1CC=Cc2ccccc21");
  std::vector<int> ring;
  for (const int a : tetralone.atom_indices)
    if (tetralone.atom(a).symbol == "C") ring.push_back(a);
  const std::set<int> t_all(tetralone.atom_indices.begin(), tetralone.atom_indices.end());
  const int ketone_o = test::atoms_with(tetralone, "O").front();
  const std::vector<GroupMatch> ketone{group("ketone", tetralone.neighbors(ketone_o).front(), {ketone_o})};
  EXPECT_TRUE(match_retained_fused_parent(tetralone, ring, t_all, ketone, "ketone", true, {}, match, -1));
  const Molecule dihydro = molecule_of("O=C1CCCc2ccccc21");
  ring.clear();
  for (const int a : dihydro.atom_indices)
    if (dihydro.atom(a).symbol == "C") ring.push_back(a);
  const std::set<int> d_all(dihydro.atom_indices.begin(), dihydro.atom_indices.end());
  const int d_o = test::atoms_with(dihydro, "O").front();
  EXPECT_FALSE(match_retained_fused_parent(dihydro, ring, d_all, {group("ketone", dihydro.neighbors(d_o).front(), {d_o})},
                                           "ketone", true, {}, match, -1));
}

TEST(RingAssemblies, NamesAndRefusals) {
  // Each pair of locants between colons is one bond between units, and the primes tell which unit.
  // In "1,1':4',1''" the middle ring is bonded at 1' and 4'.
  const std::pair<const char*, const char*> named[] = {
      {"c1ccc(-c2ccccc2)cc1", "1,1'-biphenyl"},
      {"c1ccc(-c2ccccn2)nc1", "2,2'-bipyridine"},
      {"c1ccc(-c2ccc(-c3ccccc3)cc2)cc1", "1,1':4',1''-terphenyl"},
      {"c1ccc(-c2cccc(-c3ccccc3)c2)cc1", "1,1':3',1''-terphenyl"},
      {"C1CCC(CC1)C1CCCCC1", "1,1'-bi(cyclohexane)"},
      {"c1ccc2c(c1)cccc2-c1cccc2ccccc12", "1,1'-binaphthalene"},
  };
  // Runs the stages in the order they depend on each other: candidates, then the chosen parent,
  // then the assembly built round it. False can come from either of the last two stages, and the
  // name is written only on success.
  const auto assembly = [](const std::string& smiles, std::string& name) {
    const Molecule m = molecule_of(smiles);
    const std::vector<RingParentCandidate> rings = ring_parent_candidates(m, {});
    ParentSelection selection;
    if (!select_ring_parent(m, {}, rings, {}, selection)) return false;
    RingAssemblyName out;
    if (!name_ring_assembly(m, rings, selection, out)) return false;
    name = out.name;
    return true;
  };
  for (const auto& [smiles, name] : named) {
    std::string got;
    EXPECT_TRUE(assembly(smiles, got)) << smiles;
    EXPECT_EQ(got, name) << smiles;
  }
  for (const char* smiles : {"c1ccc(cc1)-c1ccc(cc1)-c1ccc(cc1)-c1ccc(cc1)-c1ccccc1",  // five units
                             "c1ccc(cc1)-c1cc(-c2ccccc2)cc(-c2ccccc2)c1",              // three links on one unit
                             "c1ccc(cc1)-c1ccncc1",                                    // different units
                             "C1CCC(CC1)=C1CCCCC1",                                    // a double bond
                             "C1CCC(CC1)(C1CCCCC1)C1CCCCC1"}) {                       // one atom, two links
    std::string got;
    EXPECT_FALSE(assembly(smiles, got)) << smiles << " named " << got;
  }
  const Molecule pyridine = molecule_of("c1ccncc1");
  const std::vector<LocantList> kept = monocycle_numberings_by_heteroatoms(pyridine, ring_of(pyridine));
  // Nitrogen must be 1, which leaves only the two directions round the ring. Benzene below has
  // nothing to prefer, so 6 starting atoms times 2 directions give 12.
  EXPECT_EQ(kept.size(), 2u);
  const Molecule benzene = molecule_of("c1ccccc1");
  EXPECT_EQ(monocycle_numberings_by_heteroatoms(benzene, ring_of(benzene)).size(), 12u);
}

TEST(FusedParents, VerifiedByReadingTheNameBack) {
  // The ring system of pyrene is named from the short list, without the fusion
  // namer, in the locants the parser gives. The caches are the thread's own, so a
  // fresh thread starts without what other tests named.
  ::quorvane::test::run_with_stack(1 << 22, [] {
    test::FakeNameParser parser;
    // The atom map numbers carry the locants: 301 stands for 3a, which is why the fourth entry of
    // the numbering is expected to be "3a" below.
    parser.add("pyrene",
               "[cH:1]1[cH:2][cH:3][c:301]2[cH:4][cH:5][c:501]3[cH:6][cH:7][cH:8][c:801]4[cH:9][cH:10][c:1001]1[c:1002]2"
               "[c:1003]34");
    // Declared after the parser, so it is destroyed first and does not outlive the object it
    // refers to.
    const ScopedNameParser scoped(parser);
    const Molecule pyrene = molecule_of("c1cc2ccc3cccc4ccc(c1)c2c34");
    FusedParentResult r;
    // Inside the lambda a failed assertion returns from the lambda only; the refusals after it
    // still run.
    ASSERT_TRUE(name_systematic_fused_parent(pyrene, pyrene.atom_indices, r));
    EXPECT_EQ(r.name, "pyrene");
    EXPECT_FALSE(r.numberings.empty());
    EXPECT_LE(r.numberings.size(), size_t(kFusedIsomorphismLimit));
    EXPECT_EQ(r.numberings[0].size(), 16u);
    EXPECT_EQ(r.numberings[0][3].locant, "3a") << "in locant order";
    // The first call may parse any number of times; what matters is that the count stays the same
    // across the second call, which must be answered from the cache.
    const int calls = parser.calls;
    ASSERT_TRUE(name_systematic_fused_parent(pyrene, pyrene.atom_indices, r));
    EXPECT_EQ(parser.calls, calls) << "a second call on the thread parses nothing again";
  });
  FusedParentResult r;
  const Molecule small = molecule_of("c1ccc2ccccc2c1");
  // Seven of naphthalene's ten atoms do not make up a whole ring system, so they are refused.
  std::vector<int> seven(small.atom_indices.begin(), small.atom_indices.begin() + 7);
  EXPECT_FALSE(name_systematic_fused_parent(small, seven, r));
  std::vector<int> repeated = small.atom_indices;
  // The length is right but one atom occurs twice and another is missing, so a check on the size
  // alone would let this through.
  repeated.back() = repeated.front();
  EXPECT_FALSE(name_systematic_fused_parent(small, repeated, r));
  // Refused calls leave no partial name behind in the result.
  EXPECT_TRUE(r.name.empty());
  const Molecule selenium = molecule_of("c1ccc2[se]ccc2c1");
  EXPECT_FALSE(name_systematic_fused_parent(selenium, selenium.atom_indices, r));
  EXPECT_TRUE(locant_less("8", "8a"));
  EXPECT_TRUE(locant_less("8a", "9"));
  EXPECT_TRUE(locant_less("9", "10"));
  // Zero marks an element the fused-parent namer does not handle, in line with the refusal of the
  // selenium ring above; sulfur gives its atomic number.
  EXPECT_EQ(ring_element_number("Se"), 0);
  EXPECT_EQ(ring_element_number("S"), 16);
}

TEST(RetainedFusedTemplates, APrefixBeforeAnItalicPrefixedParentKeepsItsHyphen) {
  // "hydros-indacene" would read as a parent "hydros": every retained parent
  // that begins with an italic prefix, with hydro prefixes and with a substituent.
  const std::map<std::string, std::vector<test::NamedCase>> cases = {
      {"s-indacene",
       {{"C1Cc2cc3c(cc2C1)CCC3", "1,2,3,5,6,7-hexahydro-s-indacene"},
        {"O=C1CCc2cc3c(cc21)CCC3=O", "2,3,6,7-tetrahydro-s-indacene-1,5-dione"},
        {"C1=Cc2cc3c(cc2C1)C=CC3", "1,5-dihydro-s-indacene"},
        {"CC1=CC2=CC3=CC=CC3=CC2=C1", "2-methyl-s-indacene"},
        {"ClC1=Cc2cc3c(cc2C1)C=CC3", "2-chloro-1,5-dihydro-s-indacene"}}},
      {"as-indacene",
       {{"C1Cc2ccc3c(c2C1)CCC3", "1,2,3,6,7,8-hexahydro-as-indacene"},
        {"O=C1CCc2ccc3c(c21)CCC3=O", "2,3,7,8-tetrahydro-as-indacene-1,6-dione"},
        {"CC1=CC2=C3C(=CC=C3)C=CC2=C1", "2-methyl-as-indacene"},
        {"CC1Cc2ccc3c(c2C1)CCC3", "2-methyl-1,2,3,6,7,8-hexahydro-as-indacene"}}},
  };
  std::set<std::string> italic;
  // Aliases are gathered along with the names, since an alias that begins with an italic prefix
  // needs cases as well.
  for (const RetainedFusedTemplate& t : retained_fused_templates(true)) {
    if (begins_with_italic_prefix(t.name)) italic.insert(t.name);
    for (const std::string& alias : t.aliases)
      if (begins_with_italic_prefix(alias)) italic.insert(alias);
  }
  std::set<std::string> covered;
  std::vector<test::NamedCase> all;
  for (const auto& [parent, named] : cases) {
    covered.insert(parent);
    all.insert(all.end(), named.begin(), named.end());
  }
  // Equality works both ways: a new template with such a prefix fails until cases are added, and a
  // key whose template has gone fails too.
  EXPECT_EQ(italic, covered) << "a retained parent with an italic prefix needs its cases here";
  test::expect_named_and_read_back(all);
  // A hyphen inside a name is not enough to make its beginning an italic prefix.
  EXPECT_FALSE(begins_with_italic_prefix("cyclohex-2-ene"));
  EXPECT_FALSE(begins_with_italic_prefix("indacene"));
}

}  // namespace
}  // namespace quorvane::naming::oc
