/*
 * Runs molecules through naming, composing and read-back, and pins both the joined names and the
 * refusals. name_of() drives the whole path: the molecule is split into connected components, they
 * are named and ordered with cations first, salt, hydrate or hydrochloride words are joined, and
 * charged or metal names are parsed again to compare with the drawing. A ScopedNameParser swaps in
 * a small table of names for one block, so a test can decide what a name reads back to. Elsewhere
 * the program's own parser answers. The composer, the joining rules and the single-metal namer are
 * also called directly, where an empty string or false means the case is declined.
 */
#include "naming/oc/components/component_driver.h"

#include <sstream>

#include <gtest/gtest.h>

#include "naming/oc/components/composition.h"
#include "naming/oc/fake_name_parser.h"
#include "naming/oc/test_molecules.h"
#include "support/oracle.h"

namespace quorvane::naming::oc {
namespace {

using ::quorvane::test::error_of;
using test::molecule_of;

// The names the fake parser reads back, with the structures they stand for: the
// whole names, hydrate and hydrohalide words with them, as the program's parser
// reads them.
test::FakeNameParser salt_parser() {
  // The key is the full name text, so a name that is not listed reads back to nothing. The
  // hemihydrate entry doubles the salt, two Na+ and two Cl- to one water, because half a water
  // cannot be drawn.
  return test::FakeNameParser({
      {"sodium chloride", "[Na+].[Cl-]"},
      {"pyridine", "c1ccncc1"},
      {"pyridine hydrochloride", "c1ccncc1.Cl"},
      {"pyridine dihydrochloride", "c1ccncc1.Cl.Cl"},
      {"copper(II) sulfate pentahydrate", "[Cu+2].[O-]S(=O)(=O)[O-].O.O.O.O.O"},
      {"sodium chloride hemihydrate", "[Na+].[Cl-].[Na+].[Cl-].O"},
      {"iron(III) chloride", "[Fe+3].[Cl-].[Cl-].[Cl-]"},
      {"sodium sulfate", "[Na+].[Na+].[O-]S(=O)(=O)[O-]"},
      {"sodium(1+)", "[Na+]"},
      {"iron(III)", "[Fe+3]"},
      {"calcium chloride", "[Ca+2].[Cl-].[Cl-]"},
      {"ethanol monohydrate", "CCO.O"},
  });
}

// A refusal leaves by exception before the copy, so *out changes only when a name was made.
std::string name_of(const std::string& smiles, std::vector<NamedComponent>* out = nullptr) {
  std::vector<NamedComponent> records;
  const std::string name = name_molecule_components(molecule_of(smiles), records, true);
  if (out) *out = records;
  return name;
}

// Most inputs shuffle the components or repeat them apart from each other, so the name must come
// from counting like components and not from the drawing order.
TEST(SaltNames, WholeMoleculeNamesReadBack) {
  const test::FakeNameParser parser = salt_parser();
  // The parser is declared before the guard and is therefore destroyed after it.
  ScopedNameParser scoped(parser);
  struct Case {
    const char *smiles, *name;
  };
  // Iron(III) chloride appears both as ions and with covalent Fe-Cl bonds. The table holds just
  // the ionic form, so the name has to come out although the two drawings differ in their bonds.
  // In the hemihydrate one water falls to two formula units, a ratio of 1:2.
  const Case cases[] = {
      {"[Cl-].[Na+]", "sodium chloride"},
      {"c1ccncc1.Cl", "pyridine hydrochloride"},
      {"Cl.c1ccncc1.Cl", "pyridine dihydrochloride"},
      {"O.[O-]S(=O)(=O)[O-].O.[Cu+2].O.O.O", "copper(II) sulfate pentahydrate"},
      {"[Fe+3].[Cl-].[Cl-].[Cl-]", "iron(III) chloride"},
      {"Cl[Fe](Cl)Cl", "iron(III) chloride"},
      {"[Na+].[O-]S(=O)(=O)[O-].[Na+]", "sodium sulfate"},
      {"[Na+].[Cl-].O.[Na+].[Cl-]", "sodium chloride hemihydrate"},
      {"[Na+]", "sodium(1+)"},
      {"[Fe+3]", "iron(III)"},
      {"[Ca+2].[Cl-].[Cl-]", "calcium chloride"},
      {"CCO.O", "ethanol monohydrate"},
  };
  for (const Case& c : cases) EXPECT_EQ(name_of(c.smiles), c.name) << c.smiles;
  std::vector<NamedComponent> records;
  name_of("[Cl-].[Na+]", &records);
  // ASSERT stops the test here, since the next lines index into the vector.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].name, "sodium") << "cations first, whatever the drawing order";
  EXPECT_EQ(records[1].name, "chloride");
}

// Our composition of each salt against RDKit's molecular formula of its SMILES.
TEST(SaltNames, CompositionsAgreeWithRdkitFormulas) {
  QV_NEED_ORACLE(::quorvane::test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  const char* smiles[] = {"[Na+].[Cl-]", "c1ccncc1.Cl", "[Cu+2].[O-]S(=O)(=O)[O-].O.O.O.O.O",
                          "[Fe+3].[Cl-].[Cl-].[Cl-]", "[Na+].[Na+].[O-]S(=O)(=O)[O-]"};
  std::string args;
  // The SMILES hold brackets and parentheses; the quotes keep each one a single argument in
  // sys.argv.
  for (const char* s : smiles) args += std::string(" '") + s + "'";
  const ::quorvane::test::CommandResult r = ::quorvane::test::run_python(
      "import sys\nfrom rdkit import Chem\nfrom rdkit.Chem.rdMolDescriptors import CalcMolFormula\n"
      "for s in sys.argv[1:]:\n    print(CalcMolFormula(Chem.MolFromSmiles(s)))\n",
      args);
  ASSERT_EQ(r.status, 0) << r.output;
  std::istringstream lines(r.output);
  // The script prints one line per argument in the order given, so walking the same array again
  // pairs each SMILES with its formula.
  for (const char* s : smiles) {
    std::string rdkit;
    std::getline(lines, rdkit);
    // C, H, then the rest alphabetically; the charge as RDKit writes it.
    const Composition c = molecule_composition(molecule_of(s));
    std::string formula;
    // A zero count writes nothing and a count of one writes the bare symbol. Pyridine
    // hydrochloride gives C5, H6, Cl, N and so "C5H6ClN".
    const auto put = [&](const std::string& symbol, int n) {
      if (n > 0) formula += symbol + (n > 1 ? std::to_string(n) : "");
    };
    const bool carbon = c.counts.count("C") > 0;
    if (carbon) put("C", c.counts.at("C"));
    // Hydrogen is counted under the key "#H". at() throws on a missing key, so a composition must
    // carry that entry even at zero, as for sodium chloride.
    if (carbon) put("H", c.counts.at("#H"));
    // The map sorts the symbols. Copper sulfate pentahydrate has no carbon, so H10 goes first,
    // then Cu, O9 (four from sulfate, five from water) and S: "H10CuO9S".
    std::map<std::string, int> rest;
    for (const auto& [sym, n] : c.counts)
      if (sym != "#H" && sym != "C") rest[sym] = n;
    // RDKit writes hydrogen first when there is no carbon.
    if (!carbon) put("H", c.counts.at("#H"));
    for (const auto& [sym, n] : rest) put(sym, n);
    // The salts listed above all balance to zero, so for them this adds nothing.
    if (c.charge != 0) formula += (c.charge > 0 ? "+" : "-") + (std::abs(c.charge) > 1 ? std::to_string(std::abs(c.charge)) : "");
    EXPECT_EQ(formula, rdkit) << s;
  }
}

// Calls the composer's parts one by one, with "" as the sign that a part has no answer and the
// caller must go on without it.
TEST(SaltNames, RulesOfTheComposer) {
  const test::FakeNameParser parser = salt_parser();
  ScopedNameParser scoped(parser);
  // Two Na+ alone: "sodium(1+)" does not read back to two sodium atoms, and the
  // joined name "disodium" reads back to nothing.
  EXPECT_EQ(error_of([] { name_of("[Na+].[Na+]"); }).find("vadezedevuv port (unported): "), 0u);
  // Thirteen waters per formula unit have no word.
  std::string thirteen = "CCO";
  for (int i = 0; i < 13; ++i) thirteen += ".O";
  std::vector<ComponentSummary> summaries;
  const Molecule m13 = molecule_of(thirteen);
  // Components are told apart by size: a water is one atom here, while ethanol has three.
  for (const std::set<int>& c : connected_components(m13))
    summaries.push_back(summarize_component(m13, c, c.size() == 1 ? "water" : "ethanol"));
  EXPECT_EQ(compose_multi_component_name(m13, summaries), "");
  // A purely organic mixture is left to the driver.
  const Molecule mix = molecule_of("CCO.CC");
  EXPECT_EQ(compose_multi_component_name(mix, {summarize_component(mix, connected_components(mix)[0], "ethanol"),
                                               summarize_component(mix, connected_components(mix)[1], "ethane")}),
            "");
  // The composer returned "" for this mixture above, so the driver joins the plain names itself,
  // in alphabetical order and not as drawn.
  EXPECT_EQ(name_of("CCO.CC"), "ethane ethanol");
  // The arguments are waters and formula units. The halves 1:2 and 3:2 have words, 5:2 has none,
  // and whole numbers stop at twelve.
  EXPECT_EQ(hydrate_word(1, 2), "hemihydrate");
  EXPECT_EQ(hydrate_word(3, 2), "sesquihydrate");
  EXPECT_EQ(hydrate_word(5, 2), "");
  EXPECT_EQ(hydrate_word(12, 1), "dodecahydrate");
  EXPECT_EQ(hydrate_word(13, 1), "");
  // Repeated sodium and chloride entries collapse into one name with "di", but repeated acetates
  // are written out twice.
  EXPECT_EQ(join_component_names({{"sodium", 1}, {"sodium", 1}, {"sulfate", -2}}), "disodium sulfate");
  EXPECT_EQ(join_component_names({{"acetate", -1}, {"acetate", -1}}), "acetate acetate");
  EXPECT_EQ(join_component_names({{"chloride", -1}, {"chloride", -1}}), "dichloride");
  EXPECT_TRUE(salt_component_order({"sodium", 0}, {"acetate", -1})) << "a salt metal name sorts first, even uncharged";
  // Between equal charges the names decide, in alphabetical order.
  EXPECT_TRUE(salt_component_order({"bromide", -1}, {"chloride", -1}));
  const Molecule hcl = molecule_of("[2H]Cl");
  EXPECT_EQ(summarize_component(hcl, connected_components(hcl)[0], "x").anion_name, "")
      << "an isotope-labelled hydrogen halide is grouped as an ordinary component";
}

TEST(SaltNames, SingleMetalComponents) {
  // Folds both outputs into one string: the name, " +" when the component is a cation, and "-"
  // when the function returns false.
  const auto named = [](const std::string& smiles) {
    const Molecule m = molecule_of(smiles);
    std::string name;
    bool cation = false;
    const bool ok = name_single_metal_component(m, connected_components(m)[0], name, cation);
    return ok ? name + (cation ? " +" : "") : std::string("-");
  };
  EXPECT_EQ(named("[Na+]"), "sodium +");
  EXPECT_EQ(named("[Fe+3]"), "iron(III) +");
  // The hydrogens on the metal set its state: one fits sodium, two fit calcium, and two on sodium
  // are refused below. A hydride is not flagged as a cation.
  EXPECT_EQ(named("[NaH]"), "sodium hydride");
  EXPECT_EQ(named("[CaH2]"), "calcium hydride");
  EXPECT_EQ(named("[NaH2]"), "-") << "sodium takes no second state";
  EXPECT_EQ(named("Cl[Fe](Cl)Cl"), "iron(III) chloride");
  EXPECT_EQ(named("Cl[Fe]Br"), "-") << "two halogens";
  EXPECT_EQ(named("[Na]"), "-");
  EXPECT_EQ(named("CC"), "-");
}

// Covers what is accepted and what is thrown when a name is compared with the drawn structure,
// first with the program's parser and then with tables made to give right and wrong answers.
TEST(ComponentDriver, ReadBackRefusals) {
  // Charged and metal names are read back through the program's parser: those it
  // builds pass, the others are refused.
  EXPECT_EQ(name_of("[Na+].[Cl-]"), "sodium chloride");
  // The molecule is neutral overall but has charged atoms, which is enough to need a read-back.
  EXPECT_EQ(name_of("C[N+](=O)[O-]"), "nitromethane");
  EXPECT_EQ(name_of("[Cu+2].[O-]S(=O)(=O)[O-]"), "copper(II) sulfate");
  EXPECT_EQ(name_of("[Ag+].[O-][N+]([O-])=O"), "silver nitrate");
  // Thiocyanate's "nitrilomethanethiolate" and the selenido name of the selenocyanate
  // read back; the acetylide's "lithium prop-1-yne" does not.
  EXPECT_EQ(name_of("[K+].[S-]C#N"), "potassium nitrilomethanethiolate");
  EXPECT_EQ(name_of("[K+].[Se-]C#N"), "potassium selenidomethanenitrile");
  EXPECT_NE(error_of([] { name_of("[Li+].[C-]#CC"); }).find("does not read back"), std::string::npos);
  EXPECT_EQ(name_of("CCO"), "ethanol") << "a neutral molecule without metal needs no read-back";
  {
    test::FakeNameParser wrong;
    // The entry is neutral sulfuric acid while the drawing is an anion of charge -1, so the
    // comparison fails on charge and the name is refused.
    wrong.add("hydrogen sulfate", "OS(=O)(=O)O");
    ScopedNameParser scoped(wrong);
    EXPECT_EQ(error_of([] { name_of("[O-]S(=O)(=O)O"); }),
              "vadezedevuv port (unported): charge not spelled: 'hydrogen sulfate' reads back with different component "
              "charges");
  }
  {
    test::FakeNameParser right;
    right.add("nitromethane", "C[N+](=O)[O-]");
    ScopedNameParser scoped(right);
    EXPECT_EQ(name_of("C[N+](=O)[O-]"), "nitromethane");
  }
  {
    test::FakeNameParser other;
    // K+ and Cl- carry the same charges as the drawn Na+ and Cl-, so comparing charges is not
    // enough to refuse this name; the elements must be compared too.
    other.add("sodium chloride", "[K+].[Cl-]");
    ScopedNameParser scoped(other);
    EXPECT_NE(error_of([] { name_of("[Na+].[Cl-]"); }).find("sodium"), std::string::npos);
  }
  EXPECT_EQ(error_of([] { name_of("[Cu+2].N"); }),
            "vadezedevuv port (unported): metal cation with neutral ligand components (a coordination compound drawn "
            "disconnected): additive nomenclature not supported");
  // The vector starts with one stale record, so the emptiness check below shows that a refusal
  // clears it and does not merely add nothing.
  std::vector<NamedComponent> records{NamedComponent{}};
  EXPECT_ANY_THROW(name_molecule_components(molecule_of("[Li+].[C-]#CC"), records, true));
  EXPECT_TRUE(records.empty()) << "a refusal leaves the records empty";
  // A molecule without atoms gives an empty name and no exception.
  EXPECT_EQ(name_molecule_components(Molecule{}, records, true), "");
}

}  // namespace
}  // namespace quorvane::naming::oc
