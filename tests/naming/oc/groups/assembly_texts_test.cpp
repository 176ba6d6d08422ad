// The text parts of the final assembly: the prefix sort key and locant order,
// unsaturation infixes, the principal suffix, parent and substituent endings,
// prefix locants, the detachable-prefix text and the parent stem.
#include <tuple>

#include <gtest/gtest.h>

#include "naming/oc/groups/assembly_texts.h"
#include "naming/oc/numbering/name_parts.h"

namespace quorvane::naming::oc {
namespace {

// The tests fill NameParts values by hand, pass them to the text steps of the final assembly and
// compare the results with literal strings, so no molecule or SMILES takes part. Small builders
// supply the parts: a chain or ring, then a principal group, bonds and prefixes set on top, with
// other fields left at their defaults. The parent text is built in two steps that must run in
// order, since the endings work on the stem and terminal letter that the first step wrote.
// Detachable prefixes are checked apart from the parent text, which does not contain them.
MultipleBondCitation bond(const std::string& kind, std::vector<std::string> locants) {
  MultipleBondCitation c;
  c.kind = kind;
  c.locants = std::move(locants);
  return c;
}

// One entry may stand for several occurrences of the same prefix: {"1", "1", "1"} on chloro gives
// trichloro. A complex text is passed with its own brackets, as in "(2-chloroethyl)".
PrefixEntry item(const std::string& text, std::vector<std::string> locants) {
  PrefixEntry e;
  e.text = text;
  e.locants = std::move(locants);
  return e;
}

NameParts chain(int atoms) {
  NameParts p;
  p.parent_atom_count = atoms;
  return p;
}

// An empty retained name leaves has_parent_name false, so the stem is built from the atom count:
// ring(5) gives "cyclopent" and "e". With a name such as "benzene" the stem comes from that name
// instead.
NameParts ring(int atoms, const std::string& retained = "") {
  NameParts p = chain(atoms);
  p.ring_system = true;
  p.parent_name = retained;
  p.has_parent_name = !retained.empty();
  return p;
}

// The parts are taken by value, so a base can be extended without changing the caller's copy. Each
// occurrence of the group brings one locant: {"1", "6"} on a carboxylic acid gives "dioic acid".
NameParts with_group(NameParts p, const std::string& key, std::vector<std::string> locants) {
  p.has_principal_group = true;
  p.principal_group.key = key;
  p.principal_group.locants = std::move(locants);
  return p;
}

// Stem, infix, terminal letter and suffix as the final assembly writes them.
std::string parent_text(const NameParts& p) {
  std::string stem, tail, infix, suffix;
  // This has to come first, because both endings functions take the stem and the terminal letter
  // as input. For the seven-atom bicycle it writes only "bicyclo[2.2.1]hept" and "e"; the "an" of
  // "heptan-1-yl" is added by the endings.
  oc_assembly_parent(p, stem, tail);
  if (p.is_substituent) {
    assemble_substituent_endings(p, stem, tail, infix, suffix);
  } else {
    assemble_parent_endings(p, stem, tail, infix, suffix);
  }
  // The terminal letter stands between infix and suffix, so a suffix that starts with a vowel can
  // drop it without touching the rest: "propane" keeps its "e", "propan-2-ol" has none.
  return stem + infix + tail + suffix;
}

TEST(PrefixSortKey, LeadingMarksAndDescriptorsDoNotCount) {
  // Several leading marks can go from one name: "(1R,2S)-2-methylcyclohexyl" loses its descriptor
  // and then its locant. Closing brackets stay in the key, capitals become small letters, and
  // "sec" without a hyphen is a whole name rather than a descriptor. A name made only of opening
  // marks gives an empty key.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"(2-chloroethyl)", "chloroethyl)"},
      {"tert-butyl", "butyl"},
      {"sec-butyl", "butyl"},
      {"N-methyl", "methyl"},
      {"1H-pyrrol-1-yl", "pyrrol-1-yl"},
      {"(2E)-but-2-en-1-yl", "but-2-en-1-yl"},
      {"dimethylamino", "dimethylamino"},
      {"Chloro", "chloro"},
      {"]methyl", "]methyl"},
      {"(1R,2S)-2-methylcyclohexyl", "methylcyclohexyl"},
      {"(R)-1-phenylethyl", "phenylethyl"},
      {"1',2'-dimethyl", "1',2'-dimethyl"},
      {"sec", "sec"},
      {"ethyl", "ethyl"},
      {"", ""},
      {"(()", ""},
      // A bracketed fusion or ring-assembly locant set is an enclosing mark too.
      {"([1,2,4]triazolo[4,3-a]pyridin-3-yl)", "triazolo[4,3-a]pyridin-3-yl)"},
      {"[1,1'-biphenyl]-4-yl", "biphenyl]-4-yl"},
      {"(6-([1,3]dioxolo[4,5-g]quinolin-2-yl)hexyl)", "dioxolo[4,5-g]quinolin-2-yl)hexyl)"},
      {"[2-(dimethylamino)ethyl]", "dimethylamino)ethyl]"},
  };
  for (const auto& [name, key] : cases) EXPECT_EQ(prefix_sort_key(name), key) << name;
  // A hyphen after a locant-free stem sorts before a letter: 1-hydroxy-2-...ethyl
  // comes before hydroxymethyl.
  EXPECT_LT(prefix_sort_key("(1-hydroxy-2-(methylamino)ethyl)"), prefix_sort_key("(hydroxymethyl)"));
}

TEST(UnsaturationInfixes, OrderLocantsAndTheAddedA) {
  struct Row {
    std::string stem;
    std::vector<MultipleBondCitation> bonds;
    bool omit_all;
    std::set<std::string> omitted_kinds;
    std::string parent, infix;
  };
  // The stem gains an "a" when the infix opens with a multiplier: "but" with double bonds at 3 and
  // 1 becomes "buta" and "-1,3-dien", while one double and one triple bond leave "pent" as it is.
  // Double bonds are cited before triple ones whatever the input order. Locants sort as numbers,
  // so {"10", "2"} gives "-2,10-dien", where a sort as text would put 10 first.
  const Row rows[] = {
      {"but", {}, false, {}, "but", ""},
      {"but", {bond("double", {"2"})}, false, {}, "but", "-2-en"},
      {"but", {bond("double", {"3", "1"})}, false, {}, "buta", "-1,3-dien"},
      {"pent", {bond("triple", {"4"}), bond("double", {"1"})}, false, {}, "pent", "-1-en-4-yn"},
      {"hex", {bond("double", {"1", "3"}), bond("triple", {"5"})}, false, {}, "hexa", "-1,3-dien-5-yn"},
      {"prop", {bond("triple", {"1"})}, false, {}, "prop", "-1-yn"},
      {"eth", {bond("double", {"1"})}, true, {}, "eth", "en"},
      {"pent", {bond("double", {"1"}), bond("triple", {"4"})}, false, {"double"}, "pent", "en-4-yn"},
      {"dodec", {bond("double", {"10", "2"})}, false, {}, "dodeca", "-2,10-dien"},
  };
  for (const Row& r : rows) {
    NameParts p = chain(12);
    p.multiple_bonds = r.bonds;
    p.omitted_unsaturation_kinds = r.omitted_kinds;
    // The infix starts with leftover text to prove that the function overwrites it, even in the
    // first row, where no bond exists and the result must be empty.
    std::string parent = r.stem, infix = "stale";
    unsaturation_infix_text(p, parent, infix, r.omit_all);
    EXPECT_EQ(parent, r.parent) << r.infix;
    EXPECT_EQ(infix, r.infix);
  }
  // The rank puts "en" before "yn". A kind the function does not know gets 99 instead of an error,
  // which ranks it after a double bond.
  EXPECT_EQ(unsaturation_rank(bond("double", {})), 1);
  EXPECT_EQ(unsaturation_rank(bond("quadruple", {})), 99);
}

TEST(PrincipalSuffixText, LocantsAreLeftOutWhereImplied) {
  // A ring with one principal group leaves out the locant 1 even when a methyl sits at 2. The
  // double bond in the next parts makes the position matter, so there the suffix becomes "-1-ol".
  NameParts cyclohexanol = with_group(ring(6), "alcohol", {"1"});
  cyclohexanol.substituent_prefixes = {item("methyl", {"2"})};
  NameParts cyclohexenol = with_group(ring(6), "alcohol", {"1"});
  cyclohexenol.multiple_bonds = {bond("double", {"2"})};
  // Two carbons alone need no locant, since both ends are alike. The charge at 2 makes them
  // differ, so the locant returns.
  NameParts charged_ethanol = with_group(chain(2), "alcohol", {"1"});
  charged_ethanol.charged_atoms = {ChargedAtom{"2", "C", 1, 0}};
  NameParts sulfonic = with_group(ring(6, "benzene"), "sulfonic_acid", {"1"});
  NameParts sulfonic_4 = sulfonic;
  sulfonic_4.substituent_prefixes = {item("methyl", {"4"})};
  // A prefix on the ring, at "4", brings the suffix locant back, but one at "N" does not sit on a
  // ring position and leaves "sulfonic acid" bare.
  NameParts sulfonic_n = sulfonic;
  sulfonic_n.substituent_prefixes = {item("methyl", {"N"})};
  NameParts diacid = with_group(chain(6), "carboxylic_acid", {"1", "6"});
  diacid.replacement_prefixes = {item("aza", {"3"})};
  // An acid carbon can only end a chain, so "oic acid" normally needs no locant, even at 5. The
  // aza at 3 changes that for one acid group, giving "-5-oic acid", but not for the diacid above,
  // which holds both ends.
  NameParts acid_5 = with_group(chain(5), "carboxylic_acid", {"5"});
  acid_5.replacement_prefixes = {item("aza", {"3"})};
  NameParts dione = with_group(chain(5), "ketone", {"4", "2"});
  // The flag drops both locants of the suffix but keeps the multiplier, so the result is "dione".
  dione.omit_suffix_locants = true;
  const std::pair<NameParts, std::string> cases[] = {
      {chain(3), ""},
      {with_group(chain(1), "alcohol", {"1"}), "ol"},
      {with_group(chain(2), "alcohol", {"1"}), "ol"},
      {charged_ethanol, "-1-ol"},
      {with_group(chain(3), "alcohol", {"1"}), "-1-ol"},
      {cyclohexanol, "ol"},
      {cyclohexenol, "-1-ol"},
      {sulfonic, "sulfonic acid"},
      {sulfonic_4, "-1-sulfonic acid"},
      {sulfonic_n, "sulfonic acid"},
      {diacid, "dioic acid"},
      {acid_5, "-5-oic acid"},
      {with_group(chain(5), "carboxylic_acid", {"5"}), "oic acid"},
      {dione, "dione"},
  };
  for (const auto& [parts, expected] : cases) {
    std::string tail = "e", suffix = "stale";
    principal_suffix_text(parts, tail, suffix);
    EXPECT_EQ(suffix, expected);
    // The first letter after hyphens, digits and commas decides the terminal "e": "-1-ol" starts
    // with o and drops it, "dione" and "sulfonic acid" start with consonants and keep it. For an
    // empty suffix the search returns npos, which counts as no vowel, so the "e" stays.
    const size_t word = expected.find_first_not_of("-0123456789,");
    const bool vowel = word != std::string::npos && std::string("aeiouy").find(expected[word]) != std::string::npos;
    EXPECT_EQ(tail, vowel ? "" : "e") << expected;
  }
  std::string tail = "e", suffix;
  principal_suffix_text(with_group(chain(2), "nitrile", {"1"}), tail, suffix);
  EXPECT_EQ(tail, "e") << "nitrile keeps the terminal e";
  // This call relies on the nitrile call having left the tail at "e". From here on the tail is
  // empty, and the later calls check only the suffix.
  principal_suffix_text(with_group(chain(6), "carboxylic_acid", {"1"}), tail, suffix);
  EXPECT_EQ(tail, "") << "oic acid drops it";
  NameParts hydrazone = with_group(chain(3), "hydrazone", {"2"});
  // Two equal items with the same locant are merged into one multiplied prefix. The suffix then
  // has two words, the ketone ending with its chain locant and the hydrazone with its nitrogen
  // substituents.
  hydrazone.hydrazone_n_substituents = {item("methyl", {"N"}), item("methyl", {"N"})};
  EXPECT_EQ(hydrazone_substituent_text(hydrazone), "N,N-dimethyl");
  principal_suffix_text(hydrazone, tail, suffix);
  EXPECT_EQ(suffix, "-2-one N,N-dimethylhydrazone");
  // The items are given with phenyl first and come out with N-methyl first, so the text does not
  // follow the input order.
  hydrazone.hydrazone_n_substituents = {item("phenyl", {"N'"}), item("methyl", {"N"})};
  EXPECT_EQ(hydrazone_substituent_text(hydrazone), "N-methyl-N'-phenyl");
  hydrazone.hydrazone_n_substituents = {item("methyl", {})};
  principal_suffix_text(hydrazone, tail, suffix);
  EXPECT_EQ(suffix, "-2-one methylhydrazone") << "items without locants";
  NameParts alcohol = with_group(chain(3), "alcohol", {"2"});
  alcohol.hydrazone_n_substituents = {item("methyl", {"N"})};
  principal_suffix_text(alcohol, tail, suffix);
  EXPECT_EQ(suffix, "-2-ol") << "not a hydrazone: the items are ignored";
  // Keys must match exactly: a capital letter or one more letter at the end makes the answer
  // false.
  EXPECT_TRUE(is_urea_like_group("urea") && is_urea_like_group("thiourea") && is_urea_like_group("guanidine"));
  EXPECT_FALSE(is_urea_like_group("Urea") || is_urea_like_group("ureas") || is_urea_like_group("amide"));
}

TEST(ParentAndSubstituentEndings, TheTextsOfParentsAndSubstituents) {
  NameParts pyridinium = ring(6, "pyridine");
  pyridinium.charged_atoms = {ChargedAtom{"1", "N", 1, 0}};
  const auto substituent = [](NameParts p, const std::string& at) {
    p.is_substituent = true;
    p.attachment_locant = at;
    return p;
  };
  NameParts methylidene = substituent(chain(1), "1");
  methylidene.attached_by_double = true;
  NameParts bicyclic = substituent(chain(7), "1");
  bicyclic.ring_system = bicyclic.bicyclo = true;
  bicyclic.has_parent_descriptor = true;
  bicyclic.parent_descriptor = "bicyclo[2.2.1]";
  // With a substituent on it, a one-carbon acyl reads "carbonyl" rather than "formyl". The phenyl
  // itself does not appear in the expected text, because parent_text leaves the detachable
  // prefixes out.
  const auto acyl = [&](int atoms, bool with_prefix) {
    NameParts p = substituent(chain(atoms), "1");
    p.is_acyl = true;
    if (with_prefix) p.substituent_prefixes = {item("phenyl", {"1"})};
    return p;
  };
  // Attachment locants appear only where the position can vary: "ethyl" and "cyclohexyl" have
  // none, "propan-2-yl" and "pyridin-1-yl" do. Benzene changes its whole stem and becomes
  // "phenyl", without a locant even though the attachment is given as 3.
  const std::pair<NameParts, std::string> cases[] = {
      {with_group(chain(3), "alcohol", {"2"}), "propan-2-ol"},
      {chain(3), "propane"},
      {pyridinium, "pyridin-1-ium"},
      {substituent(chain(1), "1"), "methyl"},
      {substituent(chain(2), "1"), "ethyl"},
      {substituent(chain(3), "2"), "propan-2-yl"},
      {substituent(ring(6), "1"), "cyclohexyl"},
      {bicyclic, "bicyclo[2.2.1]heptan-1-yl"},
      {substituent(ring(6, "benzene"), "3"), "phenyl"},
      {methylidene, "methylidene"},
      {acyl(1, false), "formyl"},
      {acyl(2, false), "acetyl"},
      {acyl(4, false), "butanoyl"},
      {acyl(1, true), "carbonyl"},
      {substituent(ring(6, "pyridine"), "1"), "pyridin-1-yl"},
  };
  for (const auto& [parts, expected] : cases) EXPECT_EQ(parent_text(parts), expected);
  EXPECT_TRUE(substituent_needs_locant(substituent(ring(5, "pyrrolidine"), "1")));
  EXPECT_FALSE(substituent_needs_locant(substituent(chain(1), "1")));
  // The final "a" of the last replacement prefix is elided before a vowel, so "aza" and "oxane"
  // join as "azoxane". Before the c of cyclohexane it stays, and the "oxa" inside the prefix text
  // is not touched.
  EXPECT_EQ(join_replacement_prefixes("1-oxa-4-aza", "oxane"), "1-oxa-4-azoxane");
  EXPECT_EQ(join_replacement_prefixes("1-aza", "cyclohexane"), "1-azacyclohexane");
  EXPECT_EQ(join_replacement_prefixes("", "cyclohexane"), "cyclohexane");
}

TEST(AssemblyParentStem, StemsAndAttachmentEndings) {
  NameParts phenyl = ring(6, "benzene");
  phenyl.is_substituent = true;
  NameParts piperidinium = ring(6, "piperidine");
  piperidinium.charged_atoms = {ChargedAtom{"1", "N", 1, 0}};
  NameParts norbornane = chain(7);
  norbornane.ring_system = norbornane.bicyclo = true;
  norbornane.has_parent_descriptor = true;
  norbornane.parent_descriptor = "bicyclo[2.2.1]";
  // A bicycle or spiro system without its descriptor text takes it from its sizes.
  NameParts bicycle = chain(7);
  bicycle.ring_system = bicycle.bicyclo = true;
  // The bridge sizes leave out the two bridgeheads: 2 + 2 + 1 + 2 gives the seven atoms of the
  // parent.
  bicycle.bicyclo_numbers = {2, 2, 1};
  NameParts spiro = chain(10);
  spiro.ring_system = spiro.spiro = true;
  // The spiro atom is counted in neither number: 4 + 5 + 1 gives ten atoms.
  spiro.spiro_numbers = {4, 5};
  // This polycycle has neither descriptor text nor sizes to build one from, so the stem cannot be
  // formed and the call below must throw.
  NameParts unaudited = chain(10);
  unaudited.ring_system = unaudited.polycyclo = true;
  // The terminal letter is split off only where there is one: "benzene" gives "benzen" and "e",
  // while "furan" stays whole. A charged piperidine already carries its ending in the stem, so
  // nothing is left to elide.
  const std::vector<std::tuple<NameParts, std::string, std::string>> cases = {
      {ring(6, "benzene"), "benzen", "e"},
      {phenyl, "phen", ""},
      {ring(6, "furan"), "furan", ""},
      {piperidinium, "piperidinium", ""},
      {norbornane, "bicyclo[2.2.1]hept", "e"},
      {bicycle, "bicyclo[2.2.1]hept", "e"},
      {spiro, "spiro[4.5]dec", "e"},
      {ring(5), "cyclopent", "e"},
      {chain(4), "but", "e"},
  };
  for (const auto& [parts, stem, terminal] : cases) {
    std::string s, t;
    oc_assembly_parent(parts, s, t);
    EXPECT_EQ(s, stem);
    EXPECT_EQ(t, terminal) << stem;
  }
  std::string s, t;
  EXPECT_THROW(oc_assembly_parent(unaudited, s, t), std::runtime_error);

  NameParts p = chain(1);
  p.is_substituent = p.is_acyl = true;
  // The bare acyl ending is "oyl". For one carbon without prefixes the full parent text reads
  // "formyl" instead, so that special form is not made here.
  EXPECT_EQ(attachment_suffix(p), "oyl");
  p.substituent_prefixes = {item("phenyl", {"1"})};
  EXPECT_EQ(attachment_suffix(p), "carbonyl");
  p.attached_by_triple = true;
  EXPECT_EQ(attachment_suffix(p), "ylidyne") << "a triple attachment wins over the acyl form";
}

TEST(DetachablePrefixText, GroupsOrderMultipliersAndBrackets) {
  // The parts are copied on each call and their prefixes replaced, so the bases below can be used
  // again without prefixes piling up.
  const auto text = [](NameParts p, std::vector<PrefixEntry> items) {
    p.substituent_prefixes = std::move(items);
    return detachable_prefix_text(p);
  };
  NameParts hexane = chain(6);
  // Two entries at one position and, in the next check, one entry with the locant twice must give
  // the same text.
  EXPECT_EQ(text(hexane, {item("methyl", {"2"}), item("methyl", {"2"})}), "2,2-dimethyl");
  EXPECT_EQ(text(hexane, {item("methyl", {"2", "2"})}), "2,2-dimethyl");
  EXPECT_EQ(text(hexane, {item("methyl", {"4"}), item("chloro", {"2"})}), "2-chloro-4-methyl");
  EXPECT_EQ(text(hexane, {item("ethane-1,2-diyl", {"1", "2"})}), "1,2-(ethane-1,2-diyl)")
      << "a bridging group counts once";
  // One carbon needs no locants, so brackets around the second prefix keep "trichloro" and
  // "methyl" apart.
  EXPECT_EQ(text(chain(1), {item("chloro", {"1", "1", "1"}), item("methyl", {"1"})}), "trichloro(methyl)");
  EXPECT_EQ(text(ring(6), {item("(2-chloroethyl)", {"1"})}), "(2-chloroethyl)");
  // A prefix with locants of its own takes "bis" rather than "di", and the brackets it came with
  // are not doubled.
  EXPECT_EQ(text(hexane, {item("(2-chloroethyl)", {"2"}), item("(2-chloroethyl)", {"4"})}), "2,4-bis(2-chloroethyl)");
  EXPECT_EQ(text(hexane, {}), "");
  NameParts methanol = with_group(chain(1), "alcohol", {"1"});
  EXPECT_EQ(text(methanol, {item("chloro", {"1"})}), "chloro") << "one-carbon parent: no locant";
  NameParts ethane = chain(2);
  EXPECT_EQ(text(ethane, {item("chloro", {"1"})}), "chloro");
  // Six chlorines fill the 2 × 3 hydrogen positions of ethane, so there is no choice of place and
  // the locants go. The double bond of ethene takes one position from each carbon, so four are
  // enough there. Two on ethane could be 1,1 or 1,2 and keep their locants.
  EXPECT_EQ(text(ethane, {item("chloro", {"1", "1", "2", "2", "2", "1"})}), "hexachloro");
  EXPECT_EQ(text(ethane, {item("chloro", {"1", "1"})}), "1,1-dichloro");
  NameParts ethene = chain(2);
  ethene.multiple_bonds = {bond("double", {"1"})};
  EXPECT_EQ(text(ethene, {item("chloro", {"1", "1", "2", "2"})}), "tetrachloro");
  NameParts cyclohexane = ring(6);
  EXPECT_EQ(text(cyclohexane, {item("methyl", {"1"})}), "methyl");
  NameParts assembly = ring(12);
  assembly.ring_assembly = true;
  EXPECT_EQ(text(assembly, {item("methyl", {"1"})}), "1-methyl") << "a ring assembly cites every locant";
  NameParts omitted = chain(6);
  // The set names prefixes by their text. Without it the locant 3 on hexane would be needed to
  // place the methyl.
  omitted.omitted_prefix_locants = {"methyl"};
  EXPECT_EQ(text(omitted, {item("methyl", {"3"})}), "methyl");

  // Groups keep the order of first appearance, so methyl comes before chloro here; the
  // alphabetical order seen in "2-chloro-4-methyl" is not made by the grouping.
  const std::vector<PrefixGroup> groups =
      group_prefixes_by_text({item("methyl", {"1"}), item("chloro", {"2"}), item("methyl", {"3"})});
  // A wrong count has to stop the test here, since the next lines index into the groups.
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].text, "methyl");
  EXPECT_EQ(groups[0].items.size(), 2u);
}

}  // namespace
}  // namespace quorvane::naming::oc
