// The build records and the operations every builder shares: fragment bookkeeping,
// the valency model and atom search, fragment SMILES, locant lookup, removal of
// terminal atoms, copying and merging.
#include "naming/n2s/base/build_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "naming/n2s/assembly/structure_building.h"
#include "support/error_text.h"

namespace quorvane::naming {
namespace {

using ::quorvane::test::error_of;

// A build state with fragments registered under groups the test owns.
struct Build {
  BuildState state;
  std::vector<std::unique_ptr<PtNode>> groups;
  Frag* make(const std::string& smiles, const std::string& labels = "none", const std::string& sub_type = "") {
    groups.push_back(std::make_unique<PtNode>("group"));
    if (!sub_type.empty()) groups.back()->set_attribute("subType", sub_type);
    return state.build_smiles_fragment(smiles, groups.back().get(), labels);
  }
};

int32_t by_locant(const Frag* f, const char* l) { return f->atom_position_by_locant(l); }

TEST(FragRecords, OffsetsLocantsOutAtomsAndHydrogenCounters) {
  Build b;
  Frag* f = b.make("CCO", "1/2/3");
  EXPECT_EQ(f->atom_id_at(1), by_locant(f, "1"));
  for (int bad : {0, -1, 4}) EXPECT_EQ(error_of([&] { f->atom_id_at(bad); }), "ZODEV Bug: atom id offset out of range");
  EXPECT_EQ(Frag().first_atom_id(), -1);
  const int32_t c1 = by_locant(f, "1"), o = by_locant(f, "3");
  f->add_locant(c1, "x");
  f->add_locant(c1, "x");
  EXPECT_EQ(f->locants_at(c1), (std::vector<std::string>{"1", "x"}));
  f->locants_at(c1).push_back("x");
  f->remove_locant(c1, "x");
  EXPECT_EQ(f->locants_at(c1), std::vector<std::string>{"1"});

  // Two open valences and a functional-atom entry on one atom all go; the other
  // out-atom keeps its order and its index moves down.
  f->add_out_atom(o, 1, true);
  f->add_out_atom(c1, 1, true);
  f->add_out_atom(o, 1, true);
  f->add_unique_index(o);
  f->add_unique_index(o);
  EXPECT_EQ(f->functional_atoms.size(), 1u);
  f->remove_out_atoms_of(o);
  ASSERT_EQ(f->out_atoms.size(), 1u);
  EXPECT_EQ(f->out_atoms[0].atom, c1);
  EXPECT_TRUE(f->functional_atoms.empty());
  f->split_out_atom(0);
  f->out_atoms[0].valency = 3;
  f->split_out_atom(0);
  EXPECT_EQ(f->out_atoms.size(), 3u);

  // A prepaid bond order is used up before the hydrogen count is lowered, and an
  // atom with an open valence is left alone.
  Frag* se = b.make("=[SeH2]");
  const int32_t s = se->first_atom_id();
  se->out_atoms.clear();
  se->prepaid_bond_orders[s] = 1;
  se->lower_explicit_hydrogens(s, 2);
  EXPECT_EQ(se->atom_rec(s).explicit_h, 2);
  EXPECT_EQ(se->prepaid_bond_orders[s], -1);
  se->lower_explicit_hydrogens(s, 1);
  EXPECT_EQ(se->atom_rec(s).explicit_h, 1);
  se->add_out_atom(s, 1, true);
  se->lower_explicit_hydrogens(s, 1);
  se->adjust_explicit_hydrogens(s, 3);
  EXPECT_EQ(se->atom_rec(s).explicit_h, 1);
}

TEST(FragRecords, BondsQueueAcrossFragmentsAndReferenceOrdersFollowNewBonds) {
  Build b;
  Frag* a = b.make("CC");
  Frag* c = b.make("O");
  b.state.add_bond(a, a->atoms[0], c, c->atoms[0], 1);
  EXPECT_EQ(a->graph.live_bond_count, 1);
  ASSERT_EQ(b.state.pending_bonds.size(), 1u);
  EXPECT_EQ(b.state.bond_count_with_pending(a, a->atoms[0]), 2);
  EXPECT_EQ(b.state.bond_count_with_pending(c, c->atoms[0]), 1);

  // A chiral centre (x, y, z) that gets its fourth neighbour w: (x, w, y, z).
  Frag* d = b.make("C(F)(Cl)Br");
  const int32_t centre = d->atoms[0], x = d->atoms[1], y = d->atoms[2], z = d->atoms[3];
  d->atom_rec(centre).chirality = 1;
  d->graph.set_reference_order(centre, {x, y, z});
  const int32_t w = d->graph.add_atom(53);
  d->resize_atom_arrays();
  b.state.add_bond(d, centre, d, w, 1);
  EXPECT_EQ(d->graph.reference_order(centre), (std::vector<int32_t>{x, w, y, z}));
  // A neighbour already in the order changes nothing.
  d->adjust_reference_order_for_new_bond(centre, x);
  EXPECT_EQ(d->graph.reference_order(centre).size(), 4u);
}

TEST(SplitString, KeepsEmptyFields) {
  EXPECT_EQ(split_string("a,,b", ','), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(split_string("a,", ','), (std::vector<std::string>{"a", ""}));
  EXPECT_EQ(split_string("", ','), std::vector<std::string>{""});
}

TEST(ValencyTables, CeilingsDefaultsAndAllowedValencies) {
  struct Row {
    int z;
    int max, def;
  };
  for (const Row& r : {Row{6, 99, 4}, Row{8, 3, 2}, Row{7, 4, 3}, Row{26, 99, -1}, Row{0, 99, -1}, Row{119, 99, -1},
                       Row{11, 1, -1}, Row{13, 3, 3}, Row{17, 7, 1}, Row{1, 1, -1}})
    EXPECT_EQ(std::make_pair(max_valency(r.z), default_valency(r.z)), std::make_pair(r.max, r.def)) << r.z;
  EXPECT_EQ(allowed_valencies(15, 0), (std::vector<int>{3, 5}));
  EXPECT_EQ(allowed_valencies(16, -1), (std::vector<int>{1, 3, 5, 7}));
  EXPECT_TRUE(has_no_allowed_valencies(84, 0));
  EXPECT_EQ(fallback_max_valency(31, 1), 0);
  EXPECT_EQ(fallback_max_valency(31, 2), 1);
  EXPECT_EQ(fallback_max_valency(14, -2), 2);
  EXPECT_EQ(fallback_max_valency(6, 5), -1);
  EXPECT_EQ(neutral_valencies(16), (std::vector<int>{2, 4, 6}));
}

TEST(ValencyModel, AtomValencyAndSubstitutableHydrogens) {
  Build b;
  Frag* n = b.make("[N+]");
  const int32_t a = n->atoms[0];
  EXPECT_EQ(n->atom_valency(a, 0), 4);  // the allowed list, not the neutral default
  n->proton_adjustment[size_t(a)] = 1;
  EXPECT_EQ(n->atom_valency(a, 0), 4);  // default 3 plus the adjustment
  Frag* s = b.make("S");
  EXPECT_EQ(s->atom_valency(s->atoms[0], 3), 4);
  EXPECT_EQ(s->atom_valency(s->atoms[0], 7), 7);
  Frag* c = b.make("CCC");
  EXPECT_EQ(c->substitutable_hydrogen_count(c->atoms[1], 1), 1);
  c->may_carry_hydrogen[size_t(c->atoms[1])] = 0;
  EXPECT_EQ(c->substitutable_hydrogen_count(c->atoms[1], 0), 0);
  Frag* fe = b.make("[Fe]C");
  EXPECT_EQ(fe->substitutable_hydrogen_count(fe->atoms[0], 0), 98);
}

TEST(ValencyModel, TheFourPassAtomSearch) {
  Build b;
  // Carbon with three single bonds: one slot of valency 1, none of valency 2.
  Frag* c = b.make("CC(C)C");
  const int32_t centre = c->atoms[1];
  EXPECT_EQ(c->suitable_atoms_among({centre}, -1, 1, 1, true, false, nullptr), std::vector<int32_t>{centre});
  EXPECT_TRUE(c->suitable_atoms_among({centre}, -1, 1, 2, true, false, nullptr).empty());
  // With a spare valency: no room in passes 1 to 3, one slot in pass 4.
  c->spare_valency[size_t(centre)] = 1;
  EXPECT_TRUE(c->suitable_atoms_among({centre}, -1, 1, 1, true, true, nullptr).empty());
  EXPECT_EQ(c->suitable_atoms_among({centre}, -1, 1, 1, true, false, nullptr), std::vector<int32_t>{centre});
  // A hydroxy oxygen is passed over first; a heteroStem takes it in pass 1; with a
  // count of 1 the preferred atom is always taken in pass 1.
  Frag* ol = b.make("CO");
  const int32_t o = ol->atoms[1];
  EXPECT_EQ(ol->next_suitable_atom(-1, 1, 1, true, false, nullptr).front(), ol->atoms[0]);
  EXPECT_EQ(ol->next_suitable_atom(o, 1, 1, true, false, nullptr).front(), o);
  EXPECT_EQ(ol->next_suitable_atom(o, 2, 1, true, false, nullptr).front(), ol->atoms[0]);
  Frag* stem = b.make("CO", "none", "heteroStem");
  EXPECT_TRUE(stem->is_unpreferred_atom(stem->atoms[0], 0) == false && !stem->is_unpreferred_atom(stem->atoms[1], 0));
  // Pass 1 is returned untruncated: three atoms with room 2 each, count 1.
  Frag* ring = b.make("C1CC1");
  EXPECT_EQ(ring->next_suitable_atom(-1, 1, 1, true, false, nullptr).size(), 6u);
  // Dead atoms drop out; a preferred atom outside the list is a bug.
  EXPECT_TRUE(Frag().next_suitable_atom(3, 1, 1, true, false, nullptr).empty());
  EXPECT_EQ(error_of([&] { ring->suitable_atoms_among({ring->atoms[0]}, ring->atoms[1], 1, 1, true, false, nullptr); }),
            "ZODEV Bug: preferredAtom should be part of the list of atoms to search through");
}

TEST(FragmentSmiles, BondMarkersAnnotationsAndLabels) {
  for (const char* bad : {"", "-", "=-"})
    EXPECT_EQ(error_of([&] { read_fragment_smiles(bad); }), "ZODEV fragment SMILES is only a bond marker") << bad;
  Build b;
  Frag* one = b.make("C-");
  ASSERT_EQ(one->out_atoms.size(), 1u);
  EXPECT_EQ(one->out_atoms[0].valency, 1);
  Frag* lead = b.make("-C(=O)O");
  EXPECT_EQ(lead->element(lead->out_atoms[0].atom), 6);
  Frag* trail = b.make("C(=O)O-");
  EXPECT_EQ(trail->graph.incident_bonds(trail->out_atoms[0].atom).size(), 1u);
  EXPECT_EQ(trail->element(trail->out_atoms[0].atom), 8);
  Frag* labelled = b.make("CCO", "1/2/3");
  EXPECT_EQ(labelled->first_locant_at(labelled->atoms[0]), "1");
  EXPECT_EQ(error_of([&] { b.make("CCO", "1/2"); }),
            "Group numbering has been invalidly defined in resource file: labels: 2, atoms: 3");
  Frag* numeric = b.make("CCC", "numeric");
  EXPECT_EQ(numeric->first_locant_at(numeric->atoms[2]), "3");
  Frag* split = b.make("CCCC", "1/2//4,4a");
  EXPECT_TRUE(split->locants_at(split->atoms[2]).empty());
  EXPECT_EQ(split->locants_at(split->atoms[3]), (std::vector<std::string>{"4", "4a"}));
  EXPECT_EQ(error_of([&] { b.make("CC", "fusedRing"); }),
            "ZODEV port: deferred feature: fusedRing label assignment (FusedRingBuilder numbering)");

  Frag* ammonium = b.make("-[N|4+]");
  const AtomRecord& n = ammonium->atom_rec(ammonium->atoms[0]);
  EXPECT_EQ(std::make_tuple(int(n.charge), int(n.explicit_h), int(n.iso)), std::make_tuple(1, 4, 0));
  EXPECT_TRUE(ammonium->prepaid_bond_orders.empty());
  Frag* se = b.make("=[Se]");
  EXPECT_EQ(se->atom_rec(se->atoms[0]).explicit_h, 0);
  EXPECT_EQ(se->prepaid_bond_orders[se->atoms[0]], 2);
  Frag* si = b.make("-[SiH2]-");
  ASSERT_EQ(si->out_atoms.size(), 2u);
  EXPECT_EQ(si->out_atoms[0].atom, si->out_atoms[1].atom);
  EXPECT_EQ(si->prepaid_bond_orders[si->atoms[0]], 2);
  EXPECT_EQ(b.make("[N|4+]")->atom_rec(0).explicit_h, 4);  // isolated: written [NH4+]
  std::vector<int> v;
  EXPECT_EQ(rewrite_valency_annotations("[N|4+].C", false, false, v), "[NH4+].C");
  EXPECT_EQ(rewrite_valency_annotations("[N|4+]", true, false, v), "[900N+]");
  EXPECT_EQ(rewrite_valency_annotations("F[Si|6-2](F)", false, false, v), "F[901Si-2](F)");
  EXPECT_EQ(rewrite_valency_annotations("[P|5](=O)(O)[SH2|2]", false, false, v), "[P](=O)(O)[SH2]");
  Frag* six = b.make("F[Si|6-2](F)(F)(F)(F)F");
  EXPECT_EQ(six->atom_rec(six->atoms[1]).explicit_h, 0);
}

TEST(FragmentSmiles, AromaticAtomsGetSpareValenciesAndProtonAdjustments) {
  Build b;
  Frag* pyrrole = b.make("[nH]1cccc1");
  int spare = 0;
  for (int32_t a : pyrrole->atoms) spare += pyrrole->spare(a) ? 1 : 0;
  EXPECT_EQ(spare, 5);
  EXPECT_EQ(pyrrole->aromatic_hydrogen_atoms, std::vector<int32_t>{pyrrole->atoms[0]});
  EXPECT_EQ(pyrrole->proton(pyrrole->atoms[0]), 0);
  EXPECT_TRUE(b.make("[cH]1ccccc1")->aromatic_hydrogen_atoms.empty());
  Frag* pyridinium = b.make("c1cc[nH+]cc1");
  EXPECT_EQ(pyridinium->proton(pyridinium->atoms[3]), 1);
  Frag* pyrylium = b.make("c1cc[o+]cc1");
  EXPECT_EQ(pyrylium->proton(pyrylium->atoms[3]), 1);
  Frag* cp = b.make("[cH-]1cccc1");
  EXPECT_EQ(cp->proton(cp->atoms[0]), -1);
  EXPECT_EQ(error_of([&] { b.make("c1cc[se+]cc1"); }), "");
  EXPECT_EQ(error_of([&] { b.make("c1cc[te+]cc1"); }),
            "ZODEV port: deferred feature: element with this charge is not expected to be aromatic");
  EXPECT_EQ(error_of([&] { b.make("c1cc[n+2]cc1"); }), "ZODEV port: deferred feature: element is not expected to be aromatic");
}

TEST(FragmentSmiles, AFragmentBuiltAgainUnderTheSameKeyRetiresTheFirst) {
  BuildState s;
  Frag* first = s.build_smiles_fragment("C", nullptr, "none");
  Frag* other = s.build_smiles_fragment("O", nullptr, "none");
  EXPECT_EQ(s.fragments, std::vector<Frag*>{other});
  EXPECT_EQ(first->atom_count(), 1);  // still alive, owned by the retired list
  EXPECT_EQ(s.retired.size(), 1u);
}

TEST(LocantLookup, PlainAndElementLocants) {
  Build b;
  // An amide: the carbonyl carbon carries 1, oxygen and nitrogen nothing.
  Frag* amide = b.make("CC(=O)N", "2/1//");
  EXPECT_EQ(amide->element(amide->atom_position_by_locant("N1")), 7);
  EXPECT_EQ(amide->element(amide->atom_position_by_locant("O1")), 8);
  // Two unlabelled nitrogens on the atom carrying 2: single bond first, N' the other.
  Frag* hydrazine = b.make("N=C(N)C", "/2//1");
  const int32_t single = hydrazine->atoms[2], dbl = hydrazine->atoms[0];
  EXPECT_EQ(hydrazine->atom_position_by_locant("N2"), single);
  EXPECT_EQ(hydrazine->atom_position_by_locant("N'2"), dbl);
  Frag* sele = b.make("C[Se]", "1/");
  EXPECT_EQ(sele->element(sele->atom_position_by_locant("Se1")), 34);
  for (const char* none : {"N", "N'", "n1", "Nalpha"}) EXPECT_EQ(sele->atom_position_by_locant(none), -1) << none;
  // The anchor itself, when it is the element asked for and no prime is given.
  Frag* anchor = b.make("NC", "1/2");
  EXPECT_EQ(anchor->atom_position_by_locant("N1"), anchor->atoms[0]);
  EXPECT_EQ(anchor->atom_position_by_locant("N'1"), -1);
  // Two atoms with one locant: the lower id wins.
  Frag* twice = b.make("CC", "1/1");
  EXPECT_EQ(twice->atom_position_by_locant("1"), std::min(twice->atoms[0], twice->atoms[1]));
  EXPECT_EQ(error_of([&] { twice->atom_position_by_locant_or_throw("9"); }), "Unable to find atom with locant: 9");
}

TEST(TerminalAtoms, RemovalKeepsHydrogenAndStereoBookkeeping) {
  Build b;
  Frag* f = b.make("[CH](=O)O");
  EXPECT_EQ(f->terminal_atoms_of_element(f->atoms, 8), std::vector<int32_t>{f->atoms[2]});
  b.state.remove_terminal_atom(f, f->atoms[1]);
  EXPECT_EQ(f->atom_rec(f->atoms[0]).explicit_h, 3);
  // A queued bond on the atom refuses the removal.
  Frag* g = b.make("CO");
  Frag* h = b.make("C");
  b.state.add_bond(g, g->atoms[1], h, h->atoms[0], 1);
  EXPECT_EQ(error_of([&] { b.state.remove_terminal_atom(g, g->atoms[1]); }),
            "Subtractive nomenclature would remove an atom that a substituent is already bonded to");
  EXPECT_EQ(g->atom_count(), 2);
  EXPECT_EQ(error_of([&] { remove_terminal_oxygen(b.state, *g, g->atoms[0], 2); }),
            "Double bonded oxygen not found at suffix attachment position (ZODEV port removeTerminalOxygen)");
  EXPECT_EQ(error_of([&] { remove_terminal_oxygen(b.state, *g, g->atoms[0], 1); }),
            "Hydroxy oxygen not found at suffix attachment position (ZODEV port removeTerminalOxygen)");

  // Losing the first of four listed neighbours flips the parity; losing the second
  // does not; with three listed (implicit hydrogen) a pending parity is recorded.
  for (int lost : {0, 1}) {
    Frag* c = b.make("C(F)(Cl)(Br)I");
    const int32_t centre = c->atoms[0];
    const std::vector<int32_t> order{c->atoms[1], c->atoms[2], c->atoms[3], c->atoms[4]};
    c->atom_rec(centre).chirality = 1;
    c->graph.set_reference_order(centre, order);
    c->forget_stereo_neighbour(centre, order[size_t(lost)]);
    EXPECT_EQ(c->atom_rec(centre).chirality, lost == 0 ? 2 : 1);
  }
  Frag* c3 = b.make("C(F)(Cl)Br");
  c3->atom_rec(c3->atoms[0]).chirality = 2;
  c3->graph.set_reference_order(c3->atoms[0], {c3->atoms[1], c3->atoms[2], c3->atoms[3]});
  c3->forget_stereo_neighbour(c3->atoms[0], c3->atoms[2]);
  ASSERT_EQ(c3->pending_parities.size(), 1u);
  EXPECT_EQ(c3->pending_parities[0].refs, (std::array<int32_t, 4>{c3->atoms[1], -1, -2, c3->atoms[3]}));
  EXPECT_EQ(c3->atom_rec(c3->atoms[0]).chirality, 0);

  Frag* loc = b.make("C", "3,O,N',2a");
  loc->remove_element_locants(loc->atoms[0]);
  EXPECT_EQ(loc->locants_at(loc->atoms[0]), (std::vector<std::string>{"3", "2a"}));
}

TEST(FragmentCopies, PrimesCopiesOfSubtreesAndMerges) {
  Build b;
  Frag* f = b.make("CC", "1/1'");
  auto copy = copy_fragment(*f, 1);
  EXPECT_EQ(copy->first_locant_at(copy->atoms[0]), "1''");
  EXPECT_EQ(copy->first_locant_at(copy->atoms[1]), "1'''");
  Frag* two = b.make("CC", "2/3");
  EXPECT_EQ(copy_fragment(*two, 2)->first_locant_at(two->atoms[0]), "2''");
  EXPECT_EQ(copy_fragment(*f, 0)->locants, f->locants);

  // A subtree with two groups joined by a queued bond: the copies are joined too,
  // a bond to a group outside the subtree is not repeated.
  auto tree = std::make_unique<PtNode>("substituent");
  PtNode* g1 = tree->add_new_child("group");
  PtNode* g2 = tree->add_new_child("group");
  Frag* a = b.state.build_smiles_fragment("C", g1, "none");
  Frag* c = b.state.build_smiles_fragment("O", g2, "none");
  Frag* outside = b.make("N");
  b.state.add_bond(a, a->atoms[0], c, c->atoms[0], 1);
  b.state.add_bond(a, a->atoms[0], outside, outside->atoms[0], 1);
  auto clone = b.state.clone_with_fragments(tree.get(), 1);
  EXPECT_EQ(b.state.pending_bonds.size(), 3u);
  const InterFragmentBond& made = b.state.pending_bonds.back();
  EXPECT_EQ(made.frag_a, b.state.frag_of(clone->children[0].get()));
  EXPECT_EQ(made.frag_b, b.state.frag_of(clone->children[1].get()));

  // Merging over a queued double bond makes it, lowers both hydrogen counts and
  // drops the record; the merged fragment counts as absorbed.
  Frag* x = b.make("[CH3]");
  Frag* y = b.make("[CH3]C");
  b.state.add_bond(x, x->atoms[0], y, y->atoms[0], 2);
  b.state.merge_fragment_into(x, y, nullptr);
  EXPECT_EQ(y->atom_rec(y->atoms[0]).explicit_h, 1);
  EXPECT_EQ(y->atom_rec(y->atoms.back()).explicit_h, 1);
  EXPECT_TRUE(b.state.is_absorbed(x));
  for (const InterFragmentBond& q : b.state.pending_bonds) EXPECT_NE(q.frag_a, x);

  // merge_fragment_with_bond leaves a queued bond between the two queued.
  Frag* p = b.make("C");
  Frag* q = b.make("CC");
  b.state.add_bond(p, p->atoms[0], q, q->atoms[1], 1);
  const size_t before = b.state.pending_bonds.size();
  b.state.merge_fragment_with_bond(p, p->atoms[0], q, q->atoms[0], 1);
  EXPECT_EQ(b.state.pending_bonds.size(), before);
  EXPECT_EQ(b.state.pending_bonds.back().frag_a, q);
  EXPECT_EQ(b.state.pending_bonds.back().frag_b, q);
  b.state.remove_fragment(q);
  EXPECT_FALSE(b.state.is_absorbed(p));
}

TEST(FragmentCopies, AppendingKeepsConsecutiveImagesAndAtomMaps) {
  Build b;
  Frag* s = b.make("CCO");
  s->graph.remove_atom(s->atoms[1]);
  s->graph.atoms[size_t(s->atoms[0])].atom_map = 1;
  Frag t;
  std::vector<int32_t> map;
  append_fragment_contents(*s, t, map, false);
  EXPECT_EQ(map[size_t(s->atoms[1])], -1);
  EXPECT_EQ(t.atoms, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(t.graph.atoms[size_t(map[size_t(s->atoms[0])])].atom_map, 1);
}

TEST(HeteroatomReplacement, ElementChargeAndConflicts) {
  Build b;
  Frag* f = b.make("CC");
  f->replace_atom_by_heteroatom(f->atoms[0], "[N+]");
  EXPECT_EQ(f->element(f->atoms[0]), 7);
  EXPECT_EQ(f->charge(f->atoms[0]), 1);
  EXPECT_EQ(f->proton(f->atoms[0]), 0);  // [N+] with no hydrogens implies no adjustment
  Frag* g = b.make("[CH-]C");
  EXPECT_EQ(error_of([&] { g->replace_atom_by_heteroatom(g->atoms[0], "[N+]"); }),
            "Charge conflict between replacement term and atom to be replaced");
  EXPECT_EQ(error_of([&] { g->replace_atom_by_heteroatom(g->atoms[1], "NO"); }),
            "Heteroatom smiles described a fragment with multiple atoms!");
}

}  // namespace
}  // namespace quorvane::naming
