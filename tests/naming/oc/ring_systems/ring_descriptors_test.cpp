// Ring descriptors: texts parsed back into numbers, the ring bonds a descriptor
// implies rebuilt into graphs that RDKit compares with the structures, the
// audits, and the numbering candidates of bicycles, spiro and dispiro systems.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "naming/oc/components/component_namer.h"
#include "naming/oc/ring_systems/polyspiro.h"
#include "naming/oc/ring_systems/ring_descriptors.h"
#include "naming/oc/ring_systems/ring_numberings.h"
#include "naming/oc/ring_systems/von_baeyer_search.h"
#include "naming/oc/test_molecules.h"
#include "support/oracle.h"

namespace quorvane::naming::oc {
namespace {

using test::molecule_of;

// The atoms on rings and the bonds between them.
std::pair<std::set<int>, EdgeSet> ring_system_of(const Molecule& m) {
  // The test below looks at the two end atoms only, so a bond that links two rings counts as well.
  // The smaller atom goes first, as the edge comparisons in these tests expect.
  const std::set<int> atoms = m.cyclic_atoms();
  EdgeSet edges;
  for (const auto& [i, b] : m.bonds)
    if (atoms.count(b.a) && atoms.count(b.b)) edges.insert({std::min(b.a, b.b), std::max(b.a, b.b)});
  return {atoms, edges};
}

// Puts atom k-1 on locant k, so rebuilt edges come out as zero-based atom indices.
std::vector<int> identity_path(int n) {
  std::vector<int> p;
  for (int i = 0; i < n; ++i) p.push_back(i);
  return p;
}

// The same assignment as identity_path, but as a map whose keys are the one-based locants 1 to n.
LocantAtoms identity_map(int n) {
  LocantAtoms m;
  for (int i = 1; i <= n; ++i) m[i] = i - 1;
  return m;
}

// RDKit's canonical SMILES of the all-carbon graph of the edges (atoms 0..n-1),
// compared with that of the reference, one "same"/"differs" line per pair.
std::vector<std::string> rdkit_compare(const std::vector<std::pair<EdgeSet, std::string>>& pairs) {
  // Builds one argument string of quoted pairs, edges then SMILES. The script takes them apart by
  // position, so a pair must never be written half.
  std::string args;
  for (const auto& [edges, smiles] : pairs) {
    std::string text;
    for (const auto& [a, b] : edges) text += (text.empty() ? "" : ",") + std::to_string(a) + "-" + std::to_string(b);
    args += " '" + text + "' '" + smiles + "'";
  }
  // The highest index fixes the number of atoms; the extra -1 makes an empty edge list give zero
  // atoms instead of an error from max. The reference keeps its elements here, so it has to be an
  // all-carbon structure to match. A mismatch prints both SMILES.
  const ::quorvane::test::CommandResult r = ::quorvane::test::run_python(R"PY(
import sys
from rdkit import Chem
a = sys.argv[1:]
for edges, smiles in zip(a[0::2], a[1::2]):
    pairs = [tuple(int(x) for x in e.split('-')) for e in edges.split(',') if e]
    n = max([max(p) for p in pairs] + [-1]) + 1
    m = Chem.RWMol()
    for _ in range(n):
        m.AddAtom(Chem.Atom(6))
    for x, y in pairs:
        m.AddBond(x, y, Chem.BondType.SINGLE)
    m = m.GetMol()
    Chem.SanitizeMol(m)
    ours = Chem.MolToSmiles(m)
    ref = Chem.MolToSmiles(Chem.MolFromSmiles(smiles))
    print('same' if ours == ref else 'differs:' + ours + ':' + ref)
)PY",
                                                                         args);
  // EXPECT, since the function returns a value. After a failed run the error output is returned as
  // lines, and the caller's checks on count and verdicts have to catch it.
  EXPECT_EQ(r.status, 0) << r.output;
  std::vector<std::string> lines;
  std::istringstream in(r.output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Turns descriptors into bonds and leaves the verdict to RDKit, so the edge builders are not
// measured against their own reading of a descriptor.
TEST(RingDescriptors, RebuiltBondsAgreeWithRdkitGraphs) {
  QV_NEED_ORACLE(::quorvane::test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  std::vector<std::pair<EdgeSet, std::string>> pairs;
  const auto von_baeyer = [](const std::string& text) {
    VonBaeyerDescriptor d;
    EXPECT_TRUE(parse_von_baeyer_descriptor(text, d)) << text;
    int n = sum_ints(d.main_bridges) + 2;
    for (const DescriptorBridge& b : d.bridges) n += b.length;
    return von_baeyer_edges(d.main_bridges, d.bridges, identity_path(n));
  };
  pairs.emplace_back(von_baeyer("tricyclo[3.3.1.1^{3,7}]"), "C1C2CC3CC1CC(C2)C3");
  pairs.emplace_back(von_baeyer("tricyclo[2.2.1.0^{2,6}]"), "C1C2CC3C1C3C2");
  pairs.emplace_back(von_baeyer("tricyclo[5.2.1.0^{2,6}]"), "C1CC2C(C1)C1CCC2C1");
  pairs.emplace_back(bicyclo_edges({2, 2, 1}, identity_map(7)), "C1CC2CCC1C2");
  pairs.emplace_back(bicyclo_edges({2, 2, 2}, identity_map(8)), "C1CC2CCC1CC2");
  // The 0 is a direct bond between the bridgeheads: 4 + 4 + 0 + 2 = 10 atoms.
  pairs.emplace_back(bicyclo_edges({4, 4, 0}, identity_map(10)), "C1CCC2CCCCC2C1");
  pairs.emplace_back(bicyclo_edges({1, 1, 0}, identity_map(4)), "C1C2CC12");
  // A spiro system adds one shared atom to its two numbers, 4 + 5 + 1 = 10; the dispiro systems
  // below add two, 4 + 1 + 4 + 1 + 2 = 12.
  pairs.emplace_back(spiro_edges({4, 5}, identity_map(10)), "C1CCC2(C1)CCCCC2");
  pairs.emplace_back(dispiro_edges({4, 1, 4, 1}, identity_map(12)), "C1CCC2(C1)CC1(CCCC1)C2");
  pairs.emplace_back(dispiro_edges({3, 0, 3, 2}, identity_map(10)), "C1CC2(C1)C1(CCC1)CC2");
  const std::vector<std::string> verdicts = rdkit_compare(pairs);
  // Has to stop the test on a mismatch, because the loop indexes verdicts by the size of pairs.
  ASSERT_EQ(verdicts.size(), pairs.size());
  for (size_t i = 0; i < pairs.size(); ++i) EXPECT_EQ(verdicts[i], "same") << pairs[i].second;
}

TEST(RingDescriptors, TextsPrefixesAndIntegerTokens) {
  EXPECT_EQ(ring_descriptor_text("bicyclo", {2, 2, 1}), "bicyclo[2.2.1]");
  EXPECT_EQ(ring_descriptor_text("spiro", {4, 5}), "spiro[4.5]");
  EXPECT_EQ(ring_descriptor_text("dispiro", {4, 1, 4, 1}), "dispiro[4.1.4.1]");
  EXPECT_EQ(cyclo_prefix(2), "bicyclo");
  EXPECT_EQ(cyclo_prefix(11), count_multiplier_text(11) + "cyclo");
  // rfind with position 0 is a starts-with test. The number passed here is one below the ring
  // count: 9 gives the prefix for ten rings and 10 the one for eleven, while cyclo_prefix above
  // takes the ring count itself.
  EXPECT_EQ(polycycle_prefix_text(9, "[x]").rfind("decacyclo", 0), 0u);
  EXPECT_EQ(polycycle_prefix_text(10, ""), count_multiplier_text(11) + "cyclo");
  int count = 0;
  EXPECT_TRUE(descriptor_ring_count("tricyclo[3.3.1.1^{3,7}]decane", count));
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(descriptor_ring_count("bicyclo[2.2.1]heptane", count));
  EXPECT_EQ(count, 2);
  // The prefix is matched with its case, so a capital letter is refused; a spiro name has no ring
  // count to read.
  EXPECT_FALSE(descriptor_ring_count("Tricyclo[3.3.1.1^{3,7}]decane", count));
  EXPECT_FALSE(descriptor_ring_count("spiro[4.5]decane", count));
  EXPECT_TRUE(names_more_than_two_rings("tetracyclo[1.1.1.0^{1,3}.0^{1,2}]"));
  EXPECT_FALSE(names_more_than_two_rings("bicyclo[1.1.1]"));
  EXPECT_THROW(ring_descriptor_text("tricyclo", {}), std::runtime_error);

  int v = 7;
  // Blanks and tabs around the number are accepted. 1000000000 is the largest value taken; the
  // next one is refused although a 32-bit int could hold it.
  EXPECT_TRUE(parse_descriptor_int(" \t1000000000 ", v));
  EXPECT_EQ(v, 1000000000);
  EXPECT_FALSE(parse_descriptor_int("1000000001", v));
  EXPECT_FALSE(parse_descriptor_int("-", v));
  EXPECT_FALSE(parse_descriptor_int("+", v));
  EXPECT_FALSE(parse_descriptor_int("", v));
  EXPECT_FALSE(parse_descriptor_int("1a", v));
  // A sign needs at least one digit after it, so "-" fails while "-0" is read as 0.
  EXPECT_TRUE(parse_descriptor_int("-0", v));
  EXPECT_EQ(v, 0);
  // Splitting keeps empty fields: an empty text gives one empty field, not none, and "a..b" gives
  // three. A missing number therefore stays visible to the caller.
  EXPECT_EQ(split_on_char("", '.'), std::vector<std::string>{""});
  EXPECT_EQ(split_on_char("a..b", '.'), (std::vector<std::string>{"a", "", "b"}));
}

// Malformed texts give false and leave the record alone; only a wrong count of
// numbers for the simple kinds throws.
TEST(RingDescriptors, MalformedDescriptorsAreRefusedWithoutThrowing) {
  // Besides broken brackets and stray characters the list holds well-formed texts without a
  // secondary bridge, "bicyclo[2.2.1]" and "tricyclo[3.3.1]", and one whose bridge starts and ends
  // on the same locant, 3,3.
  const char* bad[] = {
      "tricyclo[3.3.1.1^{3,3}]",  "tricyclo[3.3.1.1^{3,7]",  "tricyclo[3.3.1.1^{37}]", "tricyclo[3.3.1.-1^{3,7}]",
      "tricyclo[3.3.1.1^{-3,7}]", "tricyclo[3.3.1]",         "bicyclo[2.2.1]",         "cyclo[3.3.1.1^{3,7}]",
      "Tricyclo[3.3.1.1^{3,7}]",  "tricyclo[]",              "tricyclo[3.3.1.1^{3,7}", "tricyclo[3.3.x.1^{3,7}]",
      "tricyclo[3.3.1.1^{3,7,9}]", "2-tricyclo[3.3.1.1^{3,7}]", "",                      "]",
  };
  for (const char* text : bad) {
    VonBaeyerDescriptor d;
    // A marker value: if it is still there after the call, the failed parse has not written this
    // field.
    d.ring_count = -5;
    EXPECT_NO_THROW(EXPECT_FALSE(parse_von_baeyer_descriptor(text, d)) << text);
    EXPECT_EQ(d.ring_count, -5) << text;
    VonBaeyerAudit a;
    // The path and edges describe a sound triangle, so the text is the only thing that can fail.
    // Exactly one failure is expected, which means the audit stops at the syntax and does not go
    // on to compare edges.
    EXPECT_NO_THROW(a = audit_von_baeyer_descriptor(text, {0, 1, 2}, {{0, 1}, {1, 2}, {0, 2}}));
    EXPECT_EQ(a.failures, std::vector<std::string>{"unsupported von Baeyer descriptor syntax"}) << text;
  }
  // A text that cannot be read leaves the general kind "polycycle"; a readable one takes the kind
  // from its prefix, such as "tricyclo" in the next test.
  EXPECT_EQ(audit_polycycle_descriptor("bicyclo[2.2.1]", identity_path(7), {}, nullptr).kind, "polycycle");
  const LocantAtoms map = identity_map(12);
  // The map has twelve locants, more than these descriptors use, so the count of numbers is the
  // only reason to throw.
  const std::pair<const char*, std::function<void()>> throwing[] = {
      {"spiro descriptor needs exactly two numbers", [&] { spiro_edges({4}, map); }},
      {"bicyclo descriptor needs exactly three numbers", [&] { bicyclo_edges({2, 2}, map); }},
      {"dispiro descriptor needs exactly four numbers", [&] { dispiro_edges({1, 2, 3}, map); }},
  };
  for (const auto& [message, f] : throwing) {
    const std::function<void()>& call = f;
    EXPECT_EQ(test::error_of(call), message);
  }
  // A path too short for the descriptor is a missing locant.
  EXPECT_THROW(bicyclo_edges({2, 2, 1}, identity_map(5)), std::out_of_range);
  EXPECT_THROW(dispiro_edges({4, 1, 4, 1}, identity_map(11)), std::out_of_range);
  EXPECT_TRUE(dispiro_edges({4, 1, 4, 1}, identity_map(13)).empty()) << "a locant too many";
}

TEST(RingDescriptors, AuditsOfPathsAgainstTheStructure) {
  // Tricyclo[2.2.1.0^{2,6}]heptane: the matching path passes and rebuilds its nine
  // bonds; a path through the same atoms in another order fails the edge check.
  const Molecule nortricyclene = molecule_of("C1C2CC3C1C3C2");
  const auto [atoms, edges] = ring_system_of(nortricyclene);
  ASSERT_EQ(edges.size(), 9u);
  const std::string text = "tricyclo[2.2.1.0^{2,6}]";
  bool found = false;
  // The set yields the atoms in ascending order, the first permutation, so next_permutation can
  // run through all 7! = 5040 orders before it stops.
  std::vector<int> path(atoms.begin(), atoms.end());
  std::vector<int> wrong;
  do {
    const VonBaeyerAudit a = audit_von_baeyer_descriptor(text, path, edges);
    if (a.audited) {
      found = true;
      EXPECT_EQ(a.rebuilt_edges, edges);
      const NumberingCandidate c = audit_polycycle_descriptor(text, path, edges, &nortricyclene);
      EXPECT_TRUE(c.audited);
      EXPECT_EQ(c.kind, "tricyclo");
      // The main bridges come first and the secondary bridge lengths after them, without their
      // superscripts.
      EXPECT_EQ(c.numbers, (std::vector<int>{2, 2, 1, 0}));
      // The first main bridge takes locants 2 and 3, so the second bridgehead is 4, that is the
      // first number plus 2.
      EXPECT_EQ(c.bridgehead_locants, (std::vector<int>{1, 4}));
      EXPECT_EQ(c.locant_bond_orders.size(), 9u);
      EXPECT_EQ(c.locant_symbols.at(1), "C");
    } else if (wrong.empty()) {
      // Keeps the first order that fails, to be audited again after the loop.
      wrong = path;
    }
  } while (!found && std::next_permutation(path.begin(), path.end()));
  // The loop tests found before it permutes, so path still holds the matching order here and can
  // be used for the count check below.
  ASSERT_TRUE(found);
  const VonBaeyerAudit failed = audit_von_baeyer_descriptor(text, wrong, edges);
  ASSERT_FALSE(failed.audited);
  EXPECT_EQ(failed.failures.back().rfind("von Baeyer descriptor edge audit failed: missing=[(", 0), 0u);
  // Four rings named with one secondary bridge: the count check fails, the rest run.
  const VonBaeyerAudit count = audit_von_baeyer_descriptor("tetracyclo[2.2.1.0^{2,6}]", path, edges);
  EXPECT_EQ(count.failures.front(), "polycycle prefix does not match descriptor bridge count");
  // A second bridge whose bridgeheads are numbered first is placed first.
  EXPECT_EQ(secondary_bridge_order({{1, 2, 12}, {1, 3, 7}}, 8), (std::vector<size_t>{1, 0}));

  // Simple kinds: spiro locant, bicyclo bridgeheads, the source check.
  const Molecule spiro = molecule_of("C1CCC2(C1)CCCCC2");
  const auto [satoms, sedges] = ring_system_of(spiro);
  MonospiroNumbering sn;
  ASSERT_TRUE(find_monospiro_numberings(satoms, sedges, sn));
  const NumberingCandidate sc = audit_descriptor("spiro", sn.numbers, sn.candidates.front(), sedges, &spiro);
  EXPECT_TRUE(sc.audited) << (sc.failures.empty() ? "" : sc.failures.front());
  // The smaller ring gives locants 1 to 4, so the spiro atom is 5, and atom_locants must say the
  // same when read from the atom.
  EXPECT_EQ(sc.spiro_locants, std::vector<int>{5});
  EXPECT_EQ(sc.atom_locants.at(sn.spiro_atom), 5);
  EdgeSet extra = sedges;
  // Joins the lowest and the highest ring atom, which are not bonded in the molecule, so that one
  // edge lacks a source bond.
  extra.insert({*satoms.begin(), *satoms.rbegin()});
  // The kind "other" with no numbers brings no descriptor of its own into the audit, which leaves
  // the comparison with the molecule to fail.
  const NumberingCandidate bad = audit_descriptor("other", {}, sn.candidates.front(), extra, &spiro);
  ASSERT_FALSE(bad.audited);
  EXPECT_EQ(bad.failures.back(), "ring edge has no source bond: " + format_edge({*satoms.begin(), *satoms.rbegin()}));
  // With a null molecule there is no source to compare with, so the repeated atom 0 is the single
  // failure.
  const std::vector<int> dup{0, 0, 1};
  EXPECT_EQ(audit_descriptor("other", {}, dup, {{0, 1}}, nullptr).failures,
            std::vector<std::string>{"numbering path contains duplicate atoms"});
  EXPECT_EQ(format_edge_list({}), "[]");
  // The edges are printed in the order given, not sorted: (-1, 3) would otherwise come first.
  EXPECT_EQ(format_edge_list({{1, 2}, {-1, 3}}), "[(1, 2), (-1, 3)]");
}

// Every candidate of a bicycle or spiro system is audited by its own descriptor.
TEST(RingNumberings, CandidatesOfBicyclesSpiroAndDispiroSystems) {
  struct Case {
    const char* smiles;
    const char* kind;
    std::vector<int> numbers;
    size_t candidates;
  };
  // The counts follow from symmetry. A bicycle starts at either bridgehead and may swap bridges of
  // equal length: 2 x 2 = 4 for 2.2.1, 2 x 3! = 12 for 2.2.2. A spiro system has two starting
  // atoms and two directions round the second ring, 4 in all, doubled to 8 when both rings have
  // the same size.
  const Case cases[] = {
      {"C1CC2CCC1C2", "bicyclo", {2, 2, 1}, 4},   {"C1CC2CCC1CC2", "bicyclo", {2, 2, 2}, 12},
      {"C1CCC2CCCCC2C1", "bicyclo", {4, 4, 0}, 4}, {"C1C2CC12", "bicyclo", {1, 1, 0}, 4},
      {"C1CCC2(C1)CCCCC2", "spiro", {4, 5}, 4},    {"C1CCC2(C1)CCCC2", "spiro", {4, 4}, 8},
  };
  for (const Case& c : cases) {
    const Molecule m = molecule_of(c.smiles);
    const auto [atoms, edges] = ring_system_of(m);
    std::vector<std::vector<int>> paths;
    std::vector<int> numbers;
    if (std::string(c.kind) == "bicyclo") {
      BicyclicNumbering b;
      ASSERT_TRUE(find_bicyclic_numberings(atoms, edges, b)) << c.smiles;
      // Each finder is also run on the other's shape and has to refuse it, so the two never claim
      // the same ring system.
      MonospiroNumbering s;
      EXPECT_FALSE(find_monospiro_numberings(atoms, edges, s)) << c.smiles;
      paths = b.candidates;
      numbers = b.numbers;
    } else {
      MonospiroNumbering s;
      ASSERT_TRUE(find_monospiro_numberings(atoms, edges, s)) << c.smiles;
      BicyclicNumbering b;
      EXPECT_FALSE(find_bicyclic_numberings(atoms, edges, b)) << c.smiles;
      paths = s.candidates;
      numbers = s.numbers;
    }
    EXPECT_EQ(numbers, c.numbers) << c.smiles;
    EXPECT_EQ(paths.size(), c.candidates) << c.smiles;
    for (const std::vector<int>& p : paths) {
      // One set of numbers serves all the paths: they differ in where the numbering starts and how
      // it runs, not in the descriptor.
      const NumberingCandidate a = audit_descriptor(c.kind, numbers, p, edges, &m);
      EXPECT_TRUE(a.audited) << c.smiles << " " << (a.failures.empty() ? "" : a.failures.front());
    }
  }
  // Bicyclo[2.2.1]: the two two-atom bridges first, in atom order, then the one-atom bridge.
  {
    const auto [atoms, edges] = ring_system_of(molecule_of("C1CC2CCC1C2"));
    BicyclicNumbering b;
    ASSERT_TRUE(find_bicyclic_numberings(atoms, edges, b));
    ASSERT_EQ(b.bridges.size(), 3u);
    EXPECT_EQ(b.bridges[0].size(), 2u);
    EXPECT_LT(b.bridges[0], b.bridges[1]);
    EXPECT_EQ(b.bridges[2].size(), 1u);
  }
  // Not bicyclic: three bridgeheads (adamantane has four), a component on one bridgehead.
  for (const char* smiles : {"C1C2CC3CC1CC(C2)C3", "C1CC2(C1)CCC1CCC1C2"}) {
    const auto [atoms, edges] = ring_system_of(molecule_of(smiles));
    BicyclicNumbering b;
    EXPECT_FALSE(find_bicyclic_numberings(atoms, edges, b)) << smiles;
  }
  // Linear dispiro layouts; the bond between the spiro atoms is the second number.
  struct DispiroCase {
    const char* smiles;
    bool linear;
    std::vector<int> numbers;
  };
  // The numbers are an end ring, one link between the spiro atoms, the other end ring and the
  // other link. In {3, 0, 3, 2} the middle ring is the two spiro atoms, bonded to each other, plus
  // two atoms on the far side.
  const DispiroCase dispiro[] = {
      {"C1CCC2(C1)CC1(CCCC1)C2", true, {4, 1, 4, 1}},
      {"C1CC2(C1)C1(CCC1)CC2", true, {3, 0, 3, 2}},
      {"C1CCC11CCC2(CC1)CCCC2", true, {4, 2, 3, 2}},
      {"C1CC11CCC1", false, {}},                   // one spiro atom
      {"C1CC2(C1)CC1(CCC1)C1CCC21", false, {}},  // a third spiro atom
      {"C1CC2(C1)C1CC3(CC3)C21", false, {}},      // a ring-degree-3 atom
  };
  for (const DispiroCase& d : dispiro) {
    const auto [atoms, edges] = ring_system_of(molecule_of(d.smiles));
    LinearDispiroLayout l;
    EXPECT_EQ(recognize_linear_dispiro(atoms, edges, l), d.linear) << d.smiles;
    if (d.linear) {
      EXPECT_EQ(l.numbers, d.numbers) << d.smiles;
      // The count of four numbers is right, so the audit gets as far as looking up locants and
      // fails there, because the path is empty.
      EXPECT_THROW(audit_descriptor("dispiro", l.numbers, {}, edges, nullptr), std::out_of_range) << "no locants";
    }
  }
}

}  // namespace
}  // namespace quorvane::naming::oc

namespace quorvane::naming::oc {
namespace {

TEST(VonBaeyerSearch, PolycyclesGetTheirBestDescriptor) {
  struct Case {
    const char* smiles;
    const char* text;
    std::vector<int> main_numbers;
    std::vector<int> bridgehead_locants;
  };
  // The second bridgehead is the first main number plus 2: 3 + 2 = 5, 2 + 2 = 4 and 5 + 2 = 7.
  const Case cases[] = {
      {"C1C2CC3CC1CC(C2)C3", "tricyclo[3.3.1.1^{3,7}]", {3, 3, 1}, {1, 5}},
      {"C1C2CC3C1C3C2", "tricyclo[2.2.1.0^{2,6}]", {2, 2, 1}, {1, 4}},
      {"C1CC2C(C1)C1CCC2C1", "tricyclo[5.2.1.0^{2,6}]", {5, 2, 1}, {1, 7}},
  };
  for (const Case& c : cases) {
    const Molecule m = molecule_of(c.smiles);
    const auto [atoms, bonds] = ring_system_of(m);
    const std::vector<VonBaeyerCandidate> found = von_baeyer_polycycle_candidates(m, atoms, bonds);
    ASSERT_FALSE(found.empty()) << c.smiles;
    const VonBaeyerCandidate& best = found.front();
    EXPECT_EQ(best.text, c.text) << c.smiles;
    EXPECT_EQ(best.main_numbers, c.main_numbers) << c.smiles;
    EXPECT_TRUE(best.audit.audited) << c.smiles;
    EXPECT_EQ(best.audit.bridgehead_locants, c.bridgehead_locants) << c.smiles;
    // Maps atoms to locants, so the bridgeheads the search chose can be checked against the
    // numbering that the audit derived from the path.
    const std::map<int, int> loc = best.audit.atom_locants;
    EXPECT_EQ(loc.at(best.bridgehead1), 1);
    EXPECT_EQ(loc.at(best.bridgehead2), c.bridgehead_locants[1]);
    for (const VonBaeyerCandidate& other : found) {
      EXPECT_TRUE(other.audit.audited);
      // The list must have its best entry in front. Only a strictly better rank fails, so
      // candidates that tie with the first are allowed.
      EXPECT_FALSE(rank_key_less(other.rank, best.rank)) << other.text;
    }
  }
  // Two rings, an aromatic atom, a spiro atom: no reading.
  for (const char* smiles : {"C1CC2CCC1C2", "c1ccc2c(c1)C1CCC2C1", "C1CC2(C1)CC1CCC1C2"}) {
    const Molecule m = molecule_of(smiles);
    const auto [atoms, bonds] = ring_system_of(m);
    EXPECT_TRUE(von_baeyer_polycycle_candidates(m, atoms, bonds).empty()) << smiles;
  }
}

}  // namespace
}  // namespace quorvane::naming::oc

namespace quorvane::naming::oc {
namespace {

TEST(Polyspiro, TrispiroDescriptorPathsAndRefusals) {
  const Molecule m = molecule_of("C1CC12CC21CC12CC2");
  const auto [atoms, bonds] = ring_system_of(m);
  std::string descriptor;
  std::vector<std::vector<int>> paths;
  ASSERT_TRUE(get_polyspiro_descriptor_and_paths(m, atoms, bonds, descriptor, paths));
  EXPECT_EQ(descriptor, "trispiro[2.0.0.2^{5}.1^{4}.1^{3}]");
  // Four three-membered rings in a row read the same from both ends: 2 ends x 2 starting atoms x 2
  // directions round the far ring = 8 paths.
  EXPECT_EQ(paths.size(), 8u);
  // The descriptor as pairs of length and superscript, 0 where there is none. Atoms 1-2 lead to
  // spiro atoms 3, 4 and 5; 6-7 close the far ring at 5, then 8 returns to 4 and 9 to 3. That
  // makes 2 + 2 + 1 + 1 atoms plus three spiro atoms, the 9 passed below.
  std::vector<SpiroEntry> entries{{2, 0}, {0, 0}, {0, 0}, {2, 5}, {1, 4}, {1, 3}};
  std::set<std::pair<int, int>> by_locant;
  ASSERT_TRUE(polyspiro_descriptor_bonds(entries, 9, by_locant));
  for (const std::vector<int>& p : paths) {
    std::set<std::pair<int, int>> by_atom;
    // Translates locants into atoms through the path. The ends are sorted again, because a lower
    // locant may sit on a higher atom.
    for (const auto& [a, b] : by_locant)
      by_atom.insert({std::min(p[size_t(a - 1)], p[size_t(b - 1)]), std::max(p[size_t(a - 1)], p[size_t(b - 1)])});
    EXPECT_EQ(by_atom, bonds);
  }
  // The entries account for nine atoms, so a total of ten is refused.
  EXPECT_FALSE(polyspiro_descriptor_bonds(entries, 10, by_locant));
  EXPECT_FALSE(polyspiro_descriptor_bonds({{1, 0}}, 2, by_locant)) << "a first ring of one atom";
  EXPECT_TRUE(polyspiro_descriptor_bonds({}, 0, by_locant));
  // A dispiro system, fused rings, fewer than nine atoms: not polyspiro.
  for (const char* smiles : {"C1CCC2(C1)CC1(CCCC1)C2", "C1CCC2CCCCC2C1", "C1CC11CC12CC2"}) {
    const Molecule other = molecule_of(smiles);
    const auto [oa, ob] = ring_system_of(other);
    // Both outputs start with leftover values, which shows that a refusal empties them.
    descriptor = "x";
    paths = {{1}};
    EXPECT_FALSE(get_polyspiro_descriptor_and_paths(other, oa, ob, descriptor, paths)) << smiles;
    EXPECT_TRUE(descriptor.empty() && paths.empty()) << smiles;
  }
}

}  // namespace
}  // namespace quorvane::naming::oc

namespace quorvane::naming::oc {
namespace {

// A fullerene: every ring search is bounded, so the namer declines it instead of
// enumerating its cycles.
TEST(RingSearches, AFullereneIsDeclined) {
  const std::string c60 =
      "c12c3c4c5c1c1c6c7c2c2c8c3c3c9c4c4c%10c5c5c1c1c6c6c%11c7c2c2c7c8c3c3c8c9c4c4c9c%10c5c5c1c1c6c6c%11c2c2c7c3c3c8c4"
      "c4c9c5c1c1c6c2c3c41";
  std::string perhydro = c60;
  // Capital letters make the atoms aliphatic and leave the ring closures alone, so both structures
  // have the same cage. The von Baeyer search also refuses aromatic atoms, so the saturated form
  // is the one that tests the cap on rings.
  std::transform(perhydro.begin(), perhydro.end(), perhydro.begin(), [](char c) { return c == 'c' ? 'C' : c; });
  for (const std::string& smiles : {c60, perhydro}) {
    const Molecule m = molecule_of(smiles);
    const auto [atoms, bonds] = ring_system_of(m);
    ASSERT_EQ(atoms.size(), 60u);
    // The ring count used below follows from these sizes: 90 - 60 + 1 = 31.
    ASSERT_EQ(bonds.size(), 90u);
    EXPECT_TRUE(von_baeyer_polycycle_candidates(m, atoms, bonds).empty()) << "31 rings is past the search's cap";
    std::string descriptor;
    std::vector<std::vector<int>> paths;
    EXPECT_FALSE(get_polyspiro_descriptor_and_paths(m, atoms, bonds, descriptor, paths));
    // A non-empty message means the namer threw. The capture a = atoms gives the structured
    // binding a name of its own, since C++17 does not let a lambda capture such a binding
    // directly.
    EXPECT_NE(test::error_of([&m, &a = atoms] { name_component(m, a, nullptr, true); }), "") << smiles;
  }
}

}  // namespace
}  // namespace quorvane::naming::oc
