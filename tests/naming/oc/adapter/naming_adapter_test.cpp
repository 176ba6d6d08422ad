/*
 * Runs drawn structures through to_naming_molecule and compares the atom and bond fields of the
 * resulting Molecule, or the message thrown, with fixed expectations. Inputs come from SMILES or
 * are built atom by atom where a test needs drawn hydrogens, a radical field or an odd element.
 * The ring test works differently: it calls ring_cis_trans_relation on the graph itself and takes
 * its expected words from a Python script that measures RDKit's 3D geometry. It then returns to
 * the adapter to check that a ring relation and CIP letters do not stand on the same atom.
 */
#include "naming/oc/adapter/naming_adapter.h"

#include <functional>
#include <stdexcept>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "chem/smiles_reader.h"
#include "chem/sssr.h"
#include "naming/oc/adapter/ring_relation.h"
#include "support/oracle.h"
#include "support/error_text.h"

namespace quorvane::naming::oc {
namespace {

using ::quorvane::test::error_of;

// Each comparison adds 0 or 1, so an absent symbol gives 0.
int count_symbol(const Molecule& m, const std::string& s) {
  int n = 0;
  for (const auto& [i, a] : m.atoms) n += a.symbol == s;
  return n;
}

TEST(NamingAdapter, NitroGroupsGetTheirChargeSeparatedForm) {
  // The pentavalent and the charge-separated drawing of nitrobenzene must end in the same form, so
  // the three counts below hold for both.
  for (const char* smiles : {"c1ccccc1N(=O)=O", "c1ccccc1[N+](=O)[O-]"}) {
    const Molecule m = to_naming_molecule(parse_smiles(smiles)).molecule;
    int plus = 0, minus = 0, doubles = 0;
    for (const auto& [i, a] : m.atoms) {
      plus += a.symbol == "N" && a.charge == 1;
      minus += a.symbol == "O" && a.charge == -1;
    }
    // Only bonds touching an oxygen are counted, which keeps the ring's double bonds out. Of the
    // two N=O bonds in the first drawing one must remain double and the other become the single
    // bond to O-.
    for (const auto& [i, b] : m.bonds)
      if (m.atom(b.a).symbol == "O" || m.atom(b.b).symbol == "O") doubles += b.order == 2;
    EXPECT_EQ(plus, 1) << smiles;
    EXPECT_EQ(minus, 1) << smiles;
    EXPECT_EQ(doubles, 1) << smiles;
  }
  // The middle nitrogen is drawn with five bonds here too, but the group has no oxygen, so this
  // covers a separate case from nitro.
  const Molecule azide = to_naming_molecule(parse_smiles("CN=N#N")).molecule;
  int charged = 0;
  for (const auto& [i, a] : azide.atoms) charged += a.charge != 0;
  EXPECT_EQ(charged, 2) << "N=N#N becomes N=[N+]=[N-]";
}

TEST(NamingAdapter, RefusesRadicalsRGroupsAndUnknownElements) {
  // The escaped bytes are a UTF-8 dash. The space after them matters, because a hex escape takes
  // in every hex digit that follows it.
  const std::string radical =
      "naming adapter: radical centre (unfilled valence) \xE2\x80\x94 no substitutive name exists for the radical itself";
  // Brackets state the hydrogen count outright: [CH3] leaves carbon one bond short and is refused,
  // while [CH4] is full and must pass, shown by the empty message.
  EXPECT_EQ(error_of([] { to_naming_molecule(parse_smiles("[CH3]")); }), radical);
  EXPECT_EQ(error_of([] { to_naming_molecule(parse_smiles("[CH4]")); }), "");
  MoleculeGraph g;
  // Here the radical is set on the atom's own field instead of following from a hydrogen count,
  // and the message must be the same.
  g.add_atom(6, 0, 0, /*radical=*/2);
  EXPECT_EQ(error_of([&] { to_naming_molecule(g); }), radical);
  MoleculeGraph r;
  const int32_t c = r.add_atom(6);
  r.add_bond(c, r.add_atom(0));
  EXPECT_EQ(error_of([&] { to_naming_molecule(r); }), "naming adapter: R-group ('*') atoms are not supported");
  MoleculeGraph u;
  u.add_atom(130);
  EXPECT_EQ(error_of([&] { to_naming_molecule(u); }), "naming adapter: unknown element Z=130");
}

TEST(NamingAdapter, DrawnHydrogensAreFolded) {
  // Ethanol with every hydrogen drawn: C0 C1 O2, then the six hydrogens.
  MoleculeGraph g;
  const int32_t c0 = g.add_atom(6), c1 = g.add_atom(6), o = g.add_atom(8);
  g.add_bond(c0, c1);
  g.add_bond(c1, o);
  // Carbon c0 is listed three times, c1 twice and o once, so each mention draws one hydrogen. They
  // take indices 3 to 8, after the heavy atoms.
  for (int32_t heavy : {c0, c0, c0, c1, c1, o}) g.add_bond(heavy, g.add_atom(1));
  const AdaptedMolecule a = to_naming_molecule(g);
  ASSERT_EQ(a.molecule.atoms.size(), 3u);
  // source_atoms leads from a naming atom back to its drawn atom. The heavy atoms were added
  // first, so their indices stay 0, 1, 2 after folding.
  EXPECT_EQ(a.source_atoms, (std::vector<int32_t>{0, 1, 2}));
  const int expected[] = {3, 2, 1};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(a.molecule.atom(i).explicit_h, expected[i]);
    EXPECT_EQ(a.molecule.atom(i).total_h, expected[i]);
  }
  // A lone proton has no heavy atom to be folded into, so it must survive as an atom of its own.
  const Molecule proton = to_naming_molecule(parse_smiles("[H+]")).molecule;
  ASSERT_EQ(proton.atoms.size(), 1u);
  EXPECT_EQ(proton.atoms.begin()->second.symbol, "H");

  MoleculeGraph d;
  const int32_t cd = d.add_atom(6);
  d.add_bond(cd, d.add_atom(6));
  // Isotopic hydrogens fold as well, but their mass numbers must be kept in h_isotopes, or the
  // labelling would be lost. Three of them and the C-C bond fill the carbon, hence total_h is 3.
  for (int i = 0; i < 3; ++i) d.add_bond(cd, d.add_atom(1, 2));
  const AdaptedMolecule da = to_naming_molecule(d);
  EXPECT_EQ(count_symbol(da.molecule, "H"), 0);
  EXPECT_EQ(da.molecule.atom(0).h_isotopes, (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(da.molecule.atom(0).total_h, 3);
}

TEST(NamingAdapter, KekuleOrdersAndSmallRings) {
  const Molecule benzene = to_naming_molecule(parse_smiles("c1ccccc1")).molecule;
  int doubles = 0;
  for (const auto& [i, b] : benzene.bonds) {
    doubles += b.order == 2;
    EXPECT_TRUE(b.in_small_ring);
    EXPECT_TRUE(b.order == 1 || b.order == 2);
  }
  EXPECT_EQ(doubles, 3);
  for (const auto& [i, a] : benzene.atoms) EXPECT_TRUE(a.aromatic);
  // A total of three double bonds would also fit a ring where two of them share an atom. Requiring
  // exactly one per atom rules that out.
  for (const auto& [i, a] : benzene.atoms) {
    int d = 0;
    for (int n : benzene.neighbors(i)) d += benzene.bond_between(i, n)->order == 2;
    EXPECT_EQ(d, 1) << "alternating";
  }
  // A ring of eight is not small for in_small_ring, while the six-membered ring above is.
  const Molecule octane = to_naming_molecule(parse_smiles("C1CCCCCCC1")).molecule;
  for (const auto& [i, b] : octane.bonds) EXPECT_FALSE(b.in_small_ring);
  // The N-H nitrogen takes part with its lone pair, so five aromatic atoms hold two double bonds
  // and the nitrogen has none.
  const Molecule pyrrole = to_naming_molecule(parse_smiles("c1cc[nH]c1")).molecule;
  int pd = 0;
  for (const auto& [i, b] : pyrrole.bonds) pd += b.order == 2;
  EXPECT_EQ(pd, 2);
}

TEST(NamingAdapter, HydrogenBondsNeverReachTheNamingGraph) {
  MoleculeGraph g = parse_smiles("O.O");
  g.add_bond(0, 1, 1, BT_HYDROGEN);
  const Molecule m = to_naming_molecule(g).molecule;
  EXPECT_EQ(m.atoms.size(), 2u);
  EXPECT_TRUE(m.bonds.empty());
  // Two hydrogens on the oxygen show that the hydrogen bond used up none of its valence.
  EXPECT_EQ(m.atom(0).total_h, 2);
}

TEST(NamingAdapter, StereoBecomesText) {
  const Molecule chiral = to_naming_molecule(parse_smiles("C[C@H](N)C(=O)O")).molecule;
  int letters = 0;
  for (const auto& [i, a] : chiral.atoms)
    if (!a.cip_label.empty()) {
      ++letters;
      EXPECT_EQ(a.cip_label, "S");
      EXPECT_EQ(a.chirality, "") << "a CIP letter leaves the parity text empty";
    }
  EXPECT_EQ(letters, 1);
  const Molecule ene = to_naming_molecule(parse_smiles("C/C=C/C")).molecule;
  int ez = 0;
  for (const auto& [i, b] : ene.bonds) ez += b.stereo == "E";
  EXPECT_EQ(ez, 1);

  // Cis or trans relates two substituents; with three stereocentres on the ring no single pair
  // stands out, so the field stays empty.
  const Molecule three = to_naming_molecule(parse_smiles("C[C@H]1C[C@@H](C)[C@@H](C)CC1")).molecule;
  for (const auto& [i, a] : three.atoms) EXPECT_EQ(a.ring_relation, "") << "three candidates: no relation";
}

// The relation of two ring substituents against RDKit's geometry: embedded in 3D,
// each substituent's side of its ring atom's local face decides cis or trans.
TEST(NamingAdapter, RingCisTransAgreesWithRdkitGeometry) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  // Achiral pairs only: a trial sets the first atom's sign, so of a chiral pair it
  // may build the mirror image and find no relation (never a wrong one).
  const char* cases[] = {"C[C@H]1CC[C@@H](C)CC1",  "C[C@H]1CC[C@H](C)CC1",   "C[C@H]1CCC[C@@H](C)C1",
                         "Cl[C@H]1CC[C@@H](O)CC1", "Cl[C@H]1CC[C@H](O)CC1", "C[C@@H]1CC[C@@H](CC)CC1"};
  // Prints one word per SMILES, in argument order. The normal at a ring atom is the cross product
  // of the vectors to its previous and next ring atoms; since the ring is walked in one direction,
  // these normals point to the same face, and equal signs mean cis. At k = 0, ring[k - 1] is the
  // last atom, which closes the walk. The fixed seed makes the embedding repeatable.
  const std::string script = R"PY(
import sys
import numpy as np
from rdkit import Chem
from rdkit.Chem import AllChem
for smi in sys.argv[1:]:
    m = Chem.AddHs(Chem.MolFromSmiles(smi)); AllChem.EmbedMolecule(m, randomSeed=11)
    pos = m.GetConformer().GetPositions()
    ring = list(m.GetRingInfo().AtomRings()[0])
    sides = []
    for k, i in enumerate(ring):
        subs = [n.GetIdx() for n in m.GetAtomWithIdx(i).GetNeighbors() if n.GetIdx() not in ring and n.GetSymbol() != 'H']
        if not subs: continue
        normal = np.cross(pos[ring[k - 1]] - pos[i], pos[ring[(k + 1) % len(ring)]] - pos[i])
        sides.append(np.sign(np.dot(pos[subs[0]] - pos[i], normal)))
    print('cis' if sides[0] == sides[1] else 'trans')
)PY";
  std::string args;
  // Single quotes keep the shell from interpreting the brackets and parentheses of the SMILES.
  for (const char* c : cases) args += std::string(" '") + c + "'";
  const test::CommandResult r = test::run_python(script, args);
  ASSERT_EQ(r.status, 0) << r.output;
  std::istringstream lines(r.output);
  for (const char* smiles : cases) {
    std::string expected;
    std::getline(lines, expected);
    const MoleculeGraph g = parse_smiles(smiles);
    std::vector<int32_t> centres;
    std::set<int32_t> ring;
    for (const Ring& r : find_sssr(g)) ring.insert(r.begin(), r.end());
    for (int32_t a = 0; a < g.atom_slot_count; ++a)
      if (g.atoms[size_t(a)].chirality != 0) centres.push_back(a);
    // The calls below index centres[0] and centres[1], so anything but two centres must stop the
    // test first.
    ASSERT_EQ(centres.size(), 2u) << smiles;
    EXPECT_EQ(ring_cis_trans_relation(g, centres[0], centres[1], ring), expected) << smiles;
    // Swapping the atoms changes which one has its sign set first, and the answer must not depend
    // on that.
    EXPECT_EQ(ring_cis_trans_relation(g, centres[1], centres[0], ring), expected) << smiles;
  }
  // The adapter stores a relation where neither atom has a CIP letter or both have
  // only pseudo-asymmetric ones (r/s, 1,4-dimethylcyclohexane), which it keeps aside;
  // true stereocentres (R/S, 1,3-dimethylcyclohexane) keep their letters alone.
  const AdaptedMolecule pseudo = to_naming_molecule(parse_smiles(cases[0]));
  int related = 0;
  for (const auto& [i, a] : pseudo.molecule.atoms) {
    if (a.ring_relation.empty()) continue;
    ++related;
    EXPECT_EQ(a.ring_relation, "cis");
    EXPECT_EQ(a.cip_label, "");
    // The two atoms must name each other as partner, so the relation can be read from either end.
    EXPECT_EQ(pseudo.molecule.atoms.at(a.ring_partner).ring_partner, i);
  }
  EXPECT_EQ(related, 2);
  ASSERT_EQ(pseudo.ring_pair_letters.size(), 2u);
  // The loop reads data members straight off the returned object, which keeps a temporary alive
  // until the loop ends. Going through a function that returns a reference into it would not.
  for (const auto& [i, a] : with_ring_pair_letters(pseudo).molecule.atoms) {
    EXPECT_EQ(a.ring_relation, "");
    EXPECT_EQ(a.ring_partner, -1);
  }
  EXPECT_EQ(with_ring_pair_letters(pseudo).molecule.atoms.at(pseudo.ring_pair_letters[0].first).cip_label, "s");
  const Molecule m = to_naming_molecule(parse_smiles(cases[2])).molecule;
  for (const auto& [i, a] : m.atoms) EXPECT_EQ(a.ring_relation, "");
}

}  // namespace
}  // namespace quorvane::naming::oc
