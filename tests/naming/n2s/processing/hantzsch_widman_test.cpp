// Hantzsch-Widman rings: heteroatoms placed at fixed positions for the special
// names, at their locants, or on the first carbons, and the refused names.
#include <gtest/gtest.h>

#include <string>

#include "chem/smiles_writer.h"
#include "naming/n2s/base/parse_tree_xml.h"
#include "naming/n2s/processing/component_processing.h"
#include "naming/n2s/rdkit_compare.h"
#include "naming/n2s/tree_fixture.h"

namespace quorvane::naming {
namespace {

// Assembles the XML of a Hantzsch-Widman name from heteroatom prefixes and a ring stem, runs the
// ring pass and judges the outcome. The helpers hetero and ring write the XML, and Ring parses it
// and builds the carbon ring that the pass then changes. Accepted names are collected as pairs of
// SMILES and compared through RDKit, whereas refused names go through error_of, which returns the
// message.
struct Ring {
  BuildState state;
  std::unique_ptr<PtNode> root;
  // Numeric labels are fixed here, so ring atoms are numbered from 1 and the locants of the
  // heteroatoms can be looked up on them.
  explicit Ring(const std::string& xml) : root(parse_tree_from_xml(xml)) {
    for (PtNode* g : root->descendants_named("group"))
      if (const std::string* v = g->attribute("value")) state.build_smiles_fragment(*v, g, "numeric");
  }
  std::string run() {
    process_hantzsch_widman_rings(state, root.get());
    Frag* f = state.frag_of(fixture::first_named(*root, "group"));
    // This must follow the ring pass, because the bonds depend on which elements now sit in the
    // ring. Boroxin starts from c1ccccc1, yet has to end with single bonds only.
    state.convert_spare_valencies(f);
    return write_smiles(f->graph);
  }
};

// Without a locant the attribute is left out entirely, which is how a test asks the pass to choose
// the positions.
std::string hetero(const char* text, const char* value, const char* locant = nullptr) {
  return std::string("<heteroatom value=\"") + value + "\"" + (locant ? std::string(" locant=\"") + locant + "\"" : "") +
         ">" + text + "</heteroatom>";
}

// The empty suffix is the default because a stem with nothing after it may be read as another kind
// of name, as the thiol case shows.
std::string ring(const std::string& prefixes, const char* stem, const char* smiles, const std::string& after = "<suffix/>") {
  return "<root>" + prefixes + "<group subType=\"hantzschWidman\" value=\"" + smiles + "\">" + stem + "</group>" + after +
         "</root>";
}

std::string error_of(const std::string& xml) {
  try {
    // The ring is built inside the try, so errors from parsing are returned as well. An empty
    // result means that the name was accepted.
    Ring(xml).run();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(HantzschWidman, HeteroatomsTakeTheirPlaces) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit");
  std::vector<std::pair<std::string, std::string>> rows;
  {
    // Oxazol is a special name with fixed places: oxygen and nitrogen go to positions 1 and 3 with
    // one carbon between them, and no warning is raised.
    Ring r(ring(hetero("ox", "O") + hetero("az", "N"), "ol", "c1cccc1"));
    rows.emplace_back(r.run(), "c1cocn1");
    EXPECT_TRUE(r.state.warnings.empty());
    // The prefixes are merged into the stem, ox + az + ol, and their elements are removed from the
    // tree.
    EXPECT_EQ(fixture::first_named(*r.root, "group")->value, "oxazol");
    EXPECT_EQ(fixture::first_named(*r.root, "heteroatom"), nullptr);
  }
  // Explicit locants 1 and 2 win over the fixed places of the same name, so oxygen and nitrogen
  // become neighbours.
  rows.emplace_back(Ring(ring(hetero("ox", "O", "1") + hetero("az", "N", "2"), "ol", "c1cccc1")).run(), "c1cnoc1");
  // Two prefixes fill all six atoms here: boron and oxygen alternate, three of each.
  rows.emplace_back(Ring(ring(hetero("bor", "B") + hetero("ox", "O"), "in", "c1ccccc1")).run(), "B1OBOBO1");
  // Three unlocanted nitrogens in a six-membered ring alternate with the carbons, at positions 1,
  // 3 and 5.
  rows.emplace_back(Ring(ring(hetero("aza", "N") + hetero("aza", "N") + hetero("az", "N"), "in", "c1ccccc1")).run(),
                    "c1ncncn1");
  // A single heteroatom needs no locant, since all places in the plain ring are equivalent. The
  // suffix after the stem keeps thiol from being refused as a ring name.
  rows.emplace_back(Ring(ring(hetero("thi", "S"), "ol", "c1cccc1", "<suffix locant=\"2\"/>")).run(), "c1ccsc1");
  fixture::expect_rdkit_equal(rows);
}

TEST(HantzschWidman, RefusedNames) {
  // Three unlocanted heteroatoms in a five-membered ring could stand at several
  // places: lowest locants (1,2,3) were a guess.
  EXPECT_EQ(error_of(ring(hetero("oxa", "O") + hetero("thia", "S") + hetero("az", "N"), "olidin", "C1CCCC1")),
            "ZODEV port: deferred feature: Hantzsch-Widman ring oxthiazolidin without the locants of its heteroatoms "
            "(they could stand at several places)");
  EXPECT_EQ(error_of(ring(hetero("ox", "O"), "in", "c1ccccc1")), "Blocked Hantzsch-Widman system");
  // The same prefix and stem gave a ring above; only the missing suffix makes the difference.
  EXPECT_EQ(error_of(ring(hetero("thi", "S"), "ol", "c1cccc1", "")),
            "thiol has the syntax for a Hantzsch-Widman ring but probably does not mean that in this context");
  // The message joins prefix, stem and suffix, selen + in + ic, so the check has to look past the
  // stem.
  EXPECT_EQ(error_of(ring(hetero("selen", "[Se]"), "in", "c1ccccc1", "<suffix value=\"ic\">ic</suffix>")),
            "seleninic appears to be a generic class name, not a Hantzsch-Widman ring");
  EXPECT_EQ(error_of(ring(hetero("sila", "[Si]"), "an", "C1CCCCC1")),
            "Blocked Hantzsch-Widman system (6 member saturated ring with no nitrogen but has Si/Ge/Sn/Pb)");
  // The nitrogen lifts the block on the saturated silicon ring from the previous case, and the
  // empty string shows that the name is accepted.
  EXPECT_EQ(error_of(ring(hetero("aza", "N", "1") + hetero("sila", "[Si]", "4"), "an", "C1CCCCC1")), "");
  // Prefixes are cited from the most senior element down; another order is no ring name.
  EXPECT_EQ(error_of(ring(hetero("sila", "[Si]") + hetero("aza", "N"), "an", "C1CCCCC1")),
            "silazan cites its Hantzsch-Widman prefixes out of seniority order");
  EXPECT_EQ(error_of(ring(hetero("bor", "B") + hetero("az", "N"), "ol", "c1cccc1")),
            "borazol cites its Hantzsch-Widman prefixes out of seniority order");
  // Boroxin also cites its other element before oxygen and is accepted above, but that does not
  // extend to aluminium.
  EXPECT_EQ(error_of(ring(hetero("alumin", "[Al]") + hetero("ox", "O"), "an", "C1CCCCC1")),
            "aluminoxan cites its Hantzsch-Widman prefixes out of seniority order");
  // Sulfur before oxygen is refused, while oxa before thia in the first case of this test gets
  // past the order check.
  EXPECT_EQ(error_of(ring(hetero("thia", "S") + hetero("ox", "O") + hetero("az", "N"), "olidin", "C1CCCC1")),
            "thioxazolidin cites its Hantzsch-Widman prefixes out of seniority order");
  EXPECT_EQ(error_of(ring(hetero("ox", "O", "1") + hetero("az", "N", "1"), "ol", "c1cccc1")),
            "Duplicate locants present in Hantzsch-Widman system");
  // Seven prefixes are one more than the six ring atoms can hold.
  std::string seven;
  for (int i = 0; i < 7; ++i) seven += hetero("aza", "N");
  EXPECT_EQ(error_of(ring(seven, "in", "c1ccccc1")),
            "7 heteroatoms were specified for a Hantzsch-Widman ring with only 6 atoms");
  EXPECT_EQ(error_of(ring(hetero("xa", "[*]"), "ol", "c1cccc1")), "Failed to extract element from Hantzsch-Widman heteroatom");
  // The hydrogen count inside the brackets must not disturb reading the symbol: silicon is element
  // 14.
  EXPECT_EQ(hantzsch_widman_heteroatom_element("[SiH2]"), 14);
}

}  // namespace
}  // namespace quorvane::naming
