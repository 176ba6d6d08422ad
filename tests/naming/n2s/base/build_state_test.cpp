// Fragments of the build state: the fragment SMILES dialect, labels and spare
// valencies, the valency model and atom search, locant lookup, terminal atoms,
// copies, merges and atom replacement.
#include "naming/n2s/base/build_state.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "chem/smiles_writer.h"
#include "support/error_text.h"

namespace quorvane::naming {
namespace {

using ::quorvane::test::error_of;

// The atom written at position i (from 0) of the fragment's SMILES.
int32_t at(const Frag& f, size_t i) { return f.atoms.at(i); }

// Fragments built with a null group share one key, so each build here retires the fragment before
// it. The older pointers stay readable because the retired list still owns them.
TEST(FragmentSmiles, MarkersAnnotationsAndLabels) {
  BuildState s;
  for (const char* bad : {"", "-", "=-"})
    EXPECT_EQ(error_of([&] { s.build_smiles_fragment(bad, nullptr, "none"); }), "ZODEV fragment SMILES is only a bond marker")
        << bad;
  // A leading marker opens its valence on the first written atom, here the carbon, and a trailing
  // one on the last, the hydroxy oxygen at index 2 of C(=O)O.
  Frag* acid = s.build_smiles_fragment("-C(=O)O", nullptr, "none");
  ASSERT_EQ(acid->out_atoms.size(), 1u);
  EXPECT_EQ(acid->out_atoms[0].atom, at(*acid, 0));
  EXPECT_EQ(acid->graph.atoms[size_t(at(*acid, 0))].elem, 6);
  Frag* back = s.build_smiles_fragment("C(=O)O-", nullptr, "none");
  EXPECT_EQ(back->out_atoms[0].atom, at(*back, 2));
  EXPECT_EQ(back->graph.atoms[size_t(at(*back, 2))].elem, 8);
  // Built without a group element in a row: only the second stays in the build.
  EXPECT_EQ(std::count(s.fragments.begin(), s.fragments.end(), acid), 0);
  // A count of 1 also shows that the three rejected strings registered nothing: only acid was
  // there to be retired.
  EXPECT_EQ(s.retired.size(), 1u);

  // The annotation asks for valency 4 on a cation that has no bonds inside the fragment, so it
  // becomes four explicit hydrogens. The open valence is neither deducted nor recorded as prepaid,
  // and no isotope number may be left over from the rewriting.
  Frag* ammonium = s.build_smiles_fragment("-[N|4+]", nullptr, "none");
  const AtomRecord& n = ammonium->graph.atoms[size_t(at(*ammonium, 0))];
  EXPECT_EQ(n.charge, 1);
  EXPECT_EQ(n.explicit_h, 4);
  EXPECT_EQ(n.iso, 0);
  EXPECT_TRUE(ammonium->prepaid_bond_orders.empty());
  // A bracket atom written without room for the marked bond has that bond's order entered as
  // prepaid; later hydrogen lowering draws on this entry first. Two single markers on one atom add
  // up, so -[SiH2]- ends with 2.
  Frag* se = s.build_smiles_fragment("=[Se]", nullptr, "none");
  EXPECT_EQ(se->out_atoms[0].valency, 2);
  EXPECT_EQ(se->prepaid_bond_orders.at(at(*se, 0)), 2);
  Frag* sih2 = s.build_smiles_fragment("-[SiH2]-", nullptr, "none");
  ASSERT_EQ(sih2->out_atoms.size(), 2u);
  EXPECT_EQ(sih2->out_atoms[0].atom, sih2->out_atoms[1].atom);
  EXPECT_EQ(sih2->prepaid_bond_orders.at(at(*sih2, 0)), 2);
  Frag* ion = s.build_smiles_fragment("[N|4+]", nullptr, "none");
  EXPECT_EQ(ion->graph.atoms[size_t(at(*ion, 0))].explicit_h, 4);
  // Valency 6 is filled by the six bonds to fluorine, 6 - 6 = 0, so no hydrogens are added.
  Frag* silicate = s.build_smiles_fragment("F[Si|6-2](F)(F)(F)(F)F", nullptr, "none");
  EXPECT_EQ(silicate->graph.atoms[size_t(at(*silicate, 1))].explicit_h, 0);
  EXPECT_EQ(silicate->graph.atoms[size_t(at(*silicate, 1))].charge, -2);
  EXPECT_EQ(s.build_smiles_fragment("[SH2|2]", nullptr, "none")->graph.atoms[0].explicit_h, 2);
  std::vector<int> valencies;
  // An atom that cannot be settled in the text gets a placeholder isotope, 900 plus the index at
  // which its valency is appended to the vector. The first entry is therefore 900 and the stored
  // valency 4.
  EXPECT_EQ(rewrite_valency_annotations("[N|4+]", true, false, valencies), "[900N+]");
  EXPECT_EQ(valencies, std::vector<int>{4});
  // An atom standing alone between dots has no bonds to count, so its valency is written straight
  // out as hydrogens and needs no placeholder.
  EXPECT_EQ(rewrite_valency_annotations("C.[N|4+].C", false, false, valencies), "C.[NH4+].C");
  EXPECT_EQ(rewrite_valency_annotations("[P|5](=O)O", false, false, valencies), "[P](=O)O");

  Frag* propane = s.build_smiles_fragment("CCC", nullptr, "numeric");
  EXPECT_EQ(propane->locants[size_t(at(*propane, 0))], std::vector<std::string>{"1"});
  EXPECT_EQ(propane->locants[size_t(at(*propane, 2))], std::vector<std::string>{"3"});
  // Slashes separate atoms and commas separate the locants of one atom. The empty third field
  // still counts towards the four atoms and leaves its atom without a locant.
  Frag* listed = s.build_smiles_fragment("CCCC", nullptr, "1/2//4,4a");
  EXPECT_TRUE(listed->locants[size_t(at(*listed, 2))].empty());
  EXPECT_EQ(listed->locants[size_t(at(*listed, 3))], (std::vector<std::string>{"4", "4a"}));
  EXPECT_EQ(error_of([&] { s.build_smiles_fragment("CCC", nullptr, "1/2"); }),
            "Group numbering has been invalidly defined in resource file: labels: 2, atoms: 3");
  EXPECT_EQ(error_of([&] { s.build_smiles_fragment("c1ccccc1", nullptr, "fusedRing"); }),
            "ZODEV port: deferred feature: fusedRing label assignment (FusedRingBuilder numbering)");
}

TEST(FragmentSmiles, SpareValenciesOfAromaticAtoms) {
  BuildState s;
  // All five ring atoms get a spare valency, the NH nitrogen included. What sets that nitrogen
  // apart is its entry in aromatic_hydrogen_atoms, not a proton adjustment.
  Frag* pyrrole = s.build_smiles_fragment("c1cc[nH]c1", nullptr, "none");
  int spare = 0;
  for (int32_t a : pyrrole->atoms) spare += pyrrole->spare_valency[size_t(a)];
  EXPECT_EQ(spare, 5);
  ASSERT_EQ(pyrrole->aromatic_hydrogen_atoms.size(), 1u);
  EXPECT_EQ(pyrrole->graph.atoms[size_t(pyrrole->aromatic_hydrogen_atoms[0])].elem, 7);
  for (int32_t a : pyrrole->atoms) EXPECT_EQ(pyrrole->proton_adjustment[size_t(a)], 0);
  // Returns the proton adjustment of the atom written at index i, counted from 0.
  auto adjustment_of = [&](const char* smiles, size_t i) {
    Frag* f = s.build_smiles_fragment(smiles, nullptr, "none");
    return int(f->proton_adjustment[size_t(at(*f, i))]);
  };
  EXPECT_EQ(adjustment_of("c1cc[nH+]cc1", 3), 1);
  EXPECT_EQ(adjustment_of("c1cc[o+]cc1", 3), 1);
  EXPECT_EQ(adjustment_of("[cH-]1cccc1", 0), -1);
  // The charge alone does not decide: [nH+] gives 1, while [n+] without a hydrogen gives 0.
  EXPECT_EQ(adjustment_of("c1cc[n+]cc1", 3), 0);
  EXPECT_EQ(adjustment_of("c1cc[se+]c1", 3), 1);
  EXPECT_EQ(error_of([&] { s.build_smiles_fragment("c1cc[te+]c1", nullptr, "none"); }),
            "ZODEV port: deferred feature: element with this charge is not expected to be aromatic");
  EXPECT_EQ(error_of([&] { s.build_smiles_fragment("c1cc[n+2]c1", nullptr, "none"); }),
            "ZODEV port: deferred feature: element is not expected to be aromatic");
}

TEST(ValencyModel, TablesRulesAndTheAtomSearch) {
  // 99 serves as "no ceiling", also for atomic numbers outside the elements such as 0 and 119. In
  // the default table, -1 means that there is no default.
  EXPECT_EQ(max_valency(6), 99);
  EXPECT_EQ(max_valency(26), 99);
  EXPECT_EQ(max_valency(8), 3);
  EXPECT_EQ(max_valency(0), 99);
  EXPECT_EQ(max_valency(119), 99);
  EXPECT_EQ(default_valency(1), -1);
  EXPECT_EQ(allowed_valencies(16, 0), (std::vector<int>{2, 4, 6}));
  EXPECT_TRUE(has_no_allowed_valencies(6, 0));
  EXPECT_EQ(fallback_max_valency(31, 1), 0);
  EXPECT_EQ(fallback_max_valency(31, 2), 1);
  EXPECT_EQ(fallback_max_valency(8, 1), 5);
  EXPECT_EQ(fallback_max_valency(6, 5), -1);
  BuildState s;
  Frag* f = s.build_smiles_fragment("[N+]S[Fe]C(C)(C)C", nullptr, "none");
  const int32_t n = at(*f, 0), sulfur = at(*f, 1), iron = at(*f, 2), c = at(*f, 3);
  EXPECT_EQ(f->atom_valency(n, 1), 4);
  // The answer stays 4 but is reached another way: first from the valencies allowed for N+, then
  // as the neutral default 3 plus the adjustment 1.
  f->proton_adjustment[size_t(n)] = 1;
  EXPECT_EQ(f->atom_valency(n, 1), 4);
  // With 3 already in use, the smallest of sulfur's valencies 2, 4 and 6 that can hold it is 4.
  // Nothing holds 7, so the used amount itself comes back.
  EXPECT_EQ(f->atom_valency(sulfur, 3), 4);
  EXPECT_EQ(f->atom_valency(sulfur, 7), 7);
  // The result is valency less existing bonds less the second argument. Iron has two bonds, so 99
  // - 2 - (-1) = 98; the carbon with four bonds gives 4 - 4 - 0 = 0.
  EXPECT_EQ(f->substitutable_hydrogen_count(iron, -1), 98);
  EXPECT_EQ(f->substitutable_hydrogen_count(c, 0), 0);
  f->may_carry_hydrogen[size_t(c)] = 0;
  EXPECT_EQ(f->substitutable_hydrogen_count(c, 0), 0);

  // At valency 1 the atoms offer 3, 2 and 1 slots. The first pass leaves out the oxygen and yields
  // 3 + 2 = 5, which is enough for a count of 1 and is not cut down to it.
  Frag* alcohol = s.build_smiles_fragment("CCO", nullptr, "none");
  const int32_t o = at(*alcohol, 2);
  // Pass 1 passes the hydroxy oxygen over; three atoms with room give all their slots.
  EXPECT_EQ(alcohol->next_suitable_atom(-1, 1, 1, false, false, nullptr).size(), 5u);
  EXPECT_EQ(alcohol->next_suitable_atom(o, 1, 1, false, false, nullptr).front(), o);
  // Six slots are more than the carbons' five, so a later pass has to admit the oxygen as well.
  EXPECT_EQ(alcohol->next_suitable_atom(-1, 6, 1, false, true, nullptr).size(), 6u);
  EXPECT_EQ(alcohol->next_suitable_atom(-1, 1, 2, false, false, nullptr).front(), at(*alcohol, 0));
  EXPECT_EQ(error_of([&] { alcohol->next_suitable_atom(99, 1, 1, false, false, nullptr); }),
            "ZODEV Bug: preferredAtom should be part of the list of atoms to search through");
  Frag* tertiary = s.build_smiles_fragment("C(C)(C)C", nullptr, "none");
  const int32_t centre = at(*tertiary, 0);
  // Three bonds leave the carbon 4 - 3 = 1 slot, and the spare valency claims it. Only the last
  // pass ignores that claim, and the sixth argument decides whether that pass may run.
  tertiary->spare_valency[size_t(centre)] = 1;
  EXPECT_TRUE(tertiary->suitable_atoms_among({centre}, -1, 1, 1, false, true, nullptr).empty());
  EXPECT_EQ(tertiary->suitable_atoms_among({centre}, -1, 1, 1, false, false, nullptr), std::vector<int32_t>{centre});
  // An empty list returns early, before the check that the preferred atom belongs to it.
  EXPECT_TRUE(tertiary->suitable_atoms_among({}, centre, 1, 1, false, false, nullptr).empty());
}

TEST(LocantLookup, PlainAndElementLocants) {
  BuildState s;
  // The third and fourth fields are empty, so O and N have no locants of their own. N1 and O1 find
  // them as neighbours of the atom that carries 1.
  Frag* amide = s.build_smiles_fragment("CC(=O)N", nullptr, "2/1//");
  EXPECT_EQ(amide->atom_position_by_locant("N1"), at(*amide, 3));
  EXPECT_EQ(amide->atom_position_by_locant("O1"), at(*amide, 2));
  EXPECT_EQ(amide->atom_position_by_locant("N"), -1);
  EXPECT_EQ(amide->atom_position_by_locant("Nalpha"), -1);
  EXPECT_EQ(error_of([&] { amide->atom_position_by_locant_or_throw("S1"); }), "Unable to find atom with locant: S1");
  // Both nitrogens hang on the atom with locant 2. The singly bonded one ranks first and answers
  // to N2; the doubly bonded one needs the prime.
  Frag* hydrazone = s.build_smiles_fragment("CC(N)=N", nullptr, "1/2//");
  EXPECT_EQ(hydrazone->atom_position_by_locant("N2"), at(*hydrazone, 2));
  EXPECT_EQ(hydrazone->atom_position_by_locant("N'2"), at(*hydrazone, 3));
  // Sulfur sits on the same carbon, so Se2 must be read as a two-letter symbol and not as S
  // followed by other text.
  Frag* selenium = s.build_smiles_fragment("C([Se])S", nullptr, "2//");
  EXPECT_EQ(selenium->atom_position_by_locant("Se2"), at(*selenium, 1));
  Frag* anchor = s.build_smiles_fragment("NC", nullptr, "1/2");
  EXPECT_EQ(anchor->atom_position_by_locant("N1"), at(*anchor, 0));
  EXPECT_EQ(anchor->atom_position_by_locant("N'1"), -1);
  Frag* twice = s.build_smiles_fragment("CC", nullptr, "1/1");
  EXPECT_EQ(twice->atom_position_by_locant("1"), std::min(at(*twice, 0), at(*twice, 1)));
  std::string e, plain;
  int primes = 0;
  // Primes directly after the symbol are counted for the element, while the prime at the end stays
  // part of the plain locant. A symbol with no locant after it is refused.
  EXPECT_TRUE(parse_element_locant("O''4a'", e, primes, plain));
  EXPECT_EQ(e, "O");
  EXPECT_EQ(primes, 2);
  EXPECT_EQ(plain, "4a'");
  EXPECT_FALSE(parse_element_locant("N", e, primes, plain));
  EXPECT_TRUE(parse_element_locant("Calpha", e, primes, plain) == false);
}

TEST(TerminalAtoms, RemovalKeepsHydrogensAndParities) {
  BuildState s;
  Frag* f = s.build_smiles_fragment("[CH]=O", nullptr, "none");
  const int32_t c = at(*f, 0), o = at(*f, 1);
  // Only singly bonded atoms count as terminal here, so the oxo oxygen is not listed. Removing it
  // returns its bond order as hydrogens: 1 + 2 = 3.
  EXPECT_TRUE(f->terminal_atoms_of_element(f->atoms, 8).empty());
  s.remove_terminal_atom(f, o);
  EXPECT_EQ(f->graph.atoms[size_t(c)].explicit_h, 3);
  Frag* g = s.build_smiles_fragment("CO", nullptr, "none");
  Frag* h = s.build_smiles_fragment("C", nullptr, "none");
  s.add_bond(g, at(*g, 1), h, at(*h, 0), 1);
  EXPECT_EQ(s.bond_count_with_pending(g, at(*g, 1)), 2);
  EXPECT_EQ(error_of([&] { s.remove_terminal_atom(g, at(*g, 1)); }),
            "Subtractive nomenclature would remove an atom that a substituent is already bonded to");
  // The carbon does have a singly bonded oxygen, but the bond queued on that oxygen keeps it from
  // passing as hydroxy.
  EXPECT_EQ(error_of([&] { remove_terminal_oxygen(s, *g, at(*g, 0), 1); }),
            "Hydroxy oxygen not found at suffix attachment position (ZODEV port removeTerminalOxygen)");
  Frag* acid = s.build_smiles_fragment("CC(=O)O", nullptr, "none");
  EXPECT_EQ(acid->terminal_atoms_of_element(acid->atoms, 8), std::vector<int32_t>{at(*acid, 3)});
  remove_terminal_oxygen(s, *acid, at(*acid, 1), 2);
  EXPECT_FALSE(acid->graph.is_atom_live(at(*acid, 2)));
  EXPECT_EQ(error_of([&] { remove_terminal_oxygen(s, *acid, at(*acid, 1), 2); }),
            "Double bonded oxygen not found at suffix attachment position (ZODEV port removeTerminalOxygen)");
  // Nitric acid written charge-separated loses its oxo oxygen to nitrous acid: the
  // N+ O- pair becomes the N=O of the result, not a two-bonded cation.
  Frag* nitric = s.build_smiles_fragment("[N+](=O)([O-])O", nullptr, "none");
  remove_terminal_oxygen(s, *nitric, at(*nitric, 0), 2);
  EXPECT_EQ(write_smiles(nitric->graph), "N(=O)O");
  // A central atom without such a pair only loses the oxygen.
  Frag* sulfuric = s.build_smiles_fragment("S(=O)(=O)(O)O", nullptr, "none");
  remove_terminal_oxygen(s, *sulfuric, at(*sulfuric, 0), 2);
  EXPECT_EQ(write_smiles(sulfuric->graph), "O=S(O)O");
  // A centre with four listed neighbours flips when it loses the first or third.
  Frag* chiral = s.build_smiles_fragment("F[C@](Cl)(Br)I", nullptr, "none");
  const int32_t centre = at(*chiral, 1);
  // A copy is needed, because forgetting a neighbour shortens the list held by the graph.
  const std::vector<int32_t> order = chiral->graph.reference_order(centre);
  ASSERT_EQ(order.size(), 4u);
  const uint8_t before = chiral->graph.atoms[size_t(centre)].chirality;
  // A missing neighbour is taken to sit second in the order. From (a, b, c, d), losing b leaves
  // (a, -, c, d) and the parity stands; losing a would need one swap to move the gap to second
  // place, hence the flip.
  chiral->forget_stereo_neighbour(centre, order[1]);
  EXPECT_EQ(chiral->graph.atoms[size_t(centre)].chirality, before);
  EXPECT_EQ(chiral->graph.reference_order(centre).size(), 3u);
  // Three listed neighbours: the parity waits for unification.
  const std::vector<int32_t> three = chiral->graph.reference_order(centre);
  chiral->forget_stereo_neighbour(centre, three[1]);
  ASSERT_EQ(chiral->pending_parities.size(), 1u);
  // In the refs, -1 is the implicit hydrogen in second place and -2 marks the place of the
  // neighbour just lost. The atom's own parity is cleared meanwhile.
  EXPECT_EQ(chiral->pending_parities[0].refs, (std::array<int32_t, 4>{three[0], -1, -2, three[2]}));
  EXPECT_EQ(chiral->graph.atoms[size_t(centre)].chirality, 0);
  Frag* labelled = s.build_smiles_fragment("C", nullptr, "3,O,N',2a");
  labelled->remove_element_locants(at(*labelled, 0));
  EXPECT_EQ(labelled->locants[size_t(at(*labelled, 0))], (std::vector<std::string>{"3", "2a"}));
}

TEST(FragmentMerging, CopiesMergesAndReplacement) {
  BuildState s;
  // The copy must not reuse a locant of the source. As 1' is already taken, the locants numbered 1
  // gain two primes each, while 2 gains only one. Atom ids are the same in the copy, so ids from f
  // index it directly.
  Frag* f = s.build_smiles_fragment("CCC", nullptr, "1/1'/2");
  const auto copy = copy_fragment(*f, 1);
  EXPECT_EQ(copy->locants[size_t(at(*f, 0))], std::vector<std::string>{"1''"});
  EXPECT_EQ(copy->locants[size_t(at(*f, 1))], std::vector<std::string>{"1'''"});
  EXPECT_EQ(copy->locants[size_t(at(*f, 2))], std::vector<std::string>{"2'"});
  EXPECT_EQ(copy_fragment(*f, 0)->locants, f->locants);

  // Two separate groups keep both fragments registered; with null groups, building b would retire
  // a.
  PtNode ga("group"), gb("group");
  Frag* a = s.build_smiles_fragment("[CH3]C", &ga, "none");
  Frag* b = s.build_smiles_fragment("[CH2]", &gb, "none");
  s.add_bond(a, at(*a, 0), b, at(*b, 0), 2);
  std::vector<int32_t> map;
  // The merge turns the queued double bond into a real one and takes 2 hydrogens from each end: 3
  // - 2 = 1 on a's carbon and 2 - 2 = 0 on b's. The map is indexed by atom id in b and gives the
  // id in a.
  s.merge_fragment_into(b, a, &map);
  EXPECT_TRUE(s.pending_bonds.empty());
  EXPECT_EQ(a->graph.atoms[size_t(at(*a, 0))].explicit_h, 1);
  EXPECT_EQ(a->graph.atoms[size_t(map[size_t(at(*b, 0))])].explicit_h, 0);
  EXPECT_EQ(s.absorbed.at(b), a);
  // Removing the host also drops the absorbed entry that points to it and the link from its group.
  s.remove_fragment(a);
  EXPECT_TRUE(s.absorbed.empty());
  EXPECT_EQ(s.frag_of(&ga), nullptr);

  Frag* c = s.build_smiles_fragment("CC", nullptr, "none");
  // The atom is changed in place and keeps its id; the charge of the term comes with it.
  c->replace_atom_by_heteroatom(at(*c, 0), "[N+]");
  EXPECT_EQ(c->graph.atoms[size_t(at(*c, 0))].elem, 7);
  EXPECT_EQ(c->graph.atoms[size_t(at(*c, 0))].charge, 1);
  c->graph.atoms[size_t(at(*c, 1))].charge = -1;
  EXPECT_EQ(error_of([&] { c->replace_atom_by_heteroatom(at(*c, 1), "[N+]"); }),
            "Charge conflict between replacement term and atom to be replaced");
  EXPECT_EQ(error_of([&] { c->replace_atom_by_heteroatom(at(*c, 1), "NN"); }),
            "Heteroatom smiles described a fragment with multiple atoms!");
  // Offsets run from 1 to the number of atoms, so for two atoms both 0 and 3 are refused.
  EXPECT_EQ(error_of([&] { c->atom_id_at(0); }), "ZODEV Bug: atom id offset out of range");
  EXPECT_EQ(error_of([&] { c->atom_id_at(3); }), "ZODEV Bug: atom id offset out of range");
  EXPECT_EQ(c->atom_id_at(1), at(*c, 0));
}

}  // namespace
}  // namespace quorvane::naming
