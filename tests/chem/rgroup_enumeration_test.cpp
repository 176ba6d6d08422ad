/*
 * Checks how a root structure with R sites and a map of member fragments becomes a list of product
 * molecules. The helpers build both inputs by hand; enumerate_rgroups combines them, and the
 * products are compared as canonical SMILES in their order. Warnings, the total and the truncated
 * flag are checked along with them. The last two tests cover single steps: splitting a drawing
 * into members, and placing one member at a site.
 */
#include "chem/rgroup_enumeration.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "support/graph_builder.h"

namespace quorvane {
namespace {

using test::build_graph;

// Writes the query straight into the map and leaves the atom record alone, so callers pass atoms
// that are already "*" or element 0. An empty number list makes an unnumbered R.
void set_r(MoleculeGraph& g, int32_t atom, std::vector<int32_t> numbers) {
  AtomQuery q;
  q.kind = 1;
  q.r_numbers = std::move(numbers);
  g.atom_queries[atom] = q;
}

// Atoms laid out along x, one unit apart.
MoleculeGraph with_coordinates(MoleculeGraph g) {
  // Using the slot number as x gives each atom its own position, so the direction from a site to
  // its neighbour is defined.
  for (int32_t a : g.atom_slots()) {
    g.atoms[size_t(a)].x = float(a);
    g.atoms[size_t(a)].y = 0.0f;
  }
  return g;
}

// A member fragment; attach holds (atom, bits) pairs.
MoleculeGraph member(const char* atoms, const char* bonds,
                     std::vector<std::pair<int32_t, uint8_t>> attach = {{0, 1}}) {
  // Bit 1 marks the first attachment point and bit 2 the second. By default atom 0 carries the
  // first; an empty list makes a member without any.
  MoleculeGraph g = with_coordinates(build_graph(atoms, bonds));
  for (const auto& [a, bits] : attach) g.attachment_points[a] = bits;
  return g;
}

// Expected texts pass through the same writer as the products, so the comparison does not depend
// on how a SMILES is typed in a test.
std::string canonical(const std::string& smiles) { return write_smiles(parse_smiles(smiles)); }

// Keeps the product order, since the tests check the order as well as the content.
std::vector<std::string> product_smiles(const RGroupEnumeration& e) {
  std::vector<std::string> out;
  for (const MoleculeGraph& p : e.products) out.push_back(write_smiles(p));
  return out;
}

// R1-CH2-CH2-R2: R1 from {Cl, OH}, R2 from {NH2, Br, CH3}.
MoleculeGraph two_site_root() {
  MoleculeGraph g = with_coordinates(build_graph("* C C *", "0-1-2-3"));
  set_r(g, 0, {1});
  set_r(g, 3, {2});
  return g;
}

RGroupMembers two_site_members() {
  RGroupMembers m;
  m[1] = {member("Cl", ""), member("O", "")};
  m[2] = {member("N", ""), member("Br", ""), member("C", "")};
  return m;
}

TEST(RGroupEnumeration, SixProductsInOdometerOrder) {
  const MoleculeGraph root = two_site_root();
  const RGroupEnumeration e = enumerate_rgroups(root, two_site_members(), {}, 200);
  EXPECT_EQ(e.total, 6u);
  EXPECT_FALSE(e.truncated);
  EXPECT_EQ(e.warnings, "");
  // The highest R number turns fastest: chlorine is combined with N, Br and C before the oxygen
  // member gets its turn. That gives 2 x 3 = 6 products.
  const std::vector<std::string> expected = {canonical("ClCCN"), canonical("ClCCBr"),
                                             canonical("ClCCC"), canonical("OCCN"),
                                             canonical("OCCBr"), canonical("OCCC")};
  EXPECT_EQ(product_smiles(e), expected);
  for (const MoleculeGraph& p : e.products) {
    EXPECT_TRUE(p.atom_queries.empty());
    EXPECT_TRUE(p.attachment_points.empty());
    EXPECT_EQ(p.member, 0);
  }
  EXPECT_EQ(root.live_atom_count, 4);  // the root is only read
  EXPECT_EQ(root.atom_queries.size(), 2u);

  // A limit of 4 cuts the list but not the total, which still reports 6. The products kept are the
  // first four of the same order.
  const RGroupEnumeration limited = enumerate_rgroups(root, two_site_members(), {}, 4);
  EXPECT_EQ(limited.total, 6u);
  EXPECT_TRUE(limited.truncated);
  EXPECT_EQ(product_smiles(limited),
            std::vector<std::string>(expected.begin(), expected.begin() + 4));
}

TEST(RGroupEnumeration, SiteWithSeveralRNumbers) {
  MoleculeGraph root = with_coordinates(build_graph("C *", "0-1"));
  set_r(root, 1, {1, 2});
  RGroupMembers m;
  m[1] = {member("Cl", ""), member("Br", "")};
  m[2] = {member("I", "")};
  const RGroupEnumeration e = enumerate_rgroups(root, m, {}, 10);
  // A site with several numbers takes the members of each in turn, here two from R1 and one from
  // R2, so they add up instead of multiplying.
  EXPECT_EQ(e.total, 3u);
  EXPECT_EQ(product_smiles(e),
            (std::vector<std::string>{canonical("CCl"), canonical("CBr"), canonical("CI")}));
}

TEST(RGroupEnumeration, WarningsFromTheInputs) {
  // Two R3 sites without members, an unnumbered R, and an R-logic map.
  MoleculeGraph root = with_coordinates(build_graph("* C * C * C *", "0-1-2-3-4-5-6"));
  set_r(root, 0, {1});
  set_r(root, 2, {3});
  set_r(root, 4, {3});
  set_r(root, 6, {});
  RGroupMembers m;
  m[1] = {member("Cl", "")};
  // An entry with an empty list is treated like a number that is not in the map.
  m[3] = {};
  // A default RLogic is enough: the warning depends on the map having an entry, not on what the
  // rule says.
  const std::map<int32_t, RLogic> rlogic{{1, RLogic{}}};
  const RGroupEnumeration e = enumerate_rgroups(root, m, rlogic, 10);
  EXPECT_EQ(e.warnings,
            "an unnumbered R has no members and stays as R; R3 has no members defined; "
            "R-logic (occurrence, RestH, if-then) is not applied to enumeration");
  // Sites without members do not bring the total down to zero. R1 is filled, and the two R3 atoms
  // and the bare R are carried into the product. R3 is warned about once although it occurs twice.
  ASSERT_EQ(e.products.size(), 1u);
  // The R3 atoms and the unnumbered R stay as query atoms.
  EXPECT_EQ(e.products[0].atom_queries.size(), 3u);
  for (const auto& [atom, q] : e.products[0].atom_queries) {
    EXPECT_TRUE(e.products[0].is_atom_live(atom));
    EXPECT_EQ(q.kind, 1);
  }

  MoleculeGraph plain = build_graph("C C", "0-1");
  EXPECT_EQ(enumerate_rgroups(plain, m, {}, 10).warnings, "no numbered R-sites to enumerate");
  const RGroupEnumeration none = enumerate_rgroups(plain, m, {}, 10);
  EXPECT_EQ(none.total, 0u);
  EXPECT_TRUE(none.products.empty());
  EXPECT_FALSE(none.truncated);
  MoleculeGraph only_r = build_graph("C *", "0-1");
  set_r(only_r, 1, {});
  // An unnumbered R replaces the "no numbered R-sites" message rather than adding to it.
  EXPECT_EQ(enumerate_rgroups(only_r, m, {}, 10).warnings,
            "an unnumbered R has no members and stays as R");
  MoleculeGraph missing = build_graph("C *", "0-1");
  set_r(missing, 1, {5});
  EXPECT_EQ(enumerate_rgroups(missing, m, rlogic, 10).warnings,
            "R5 has no members defined; R-logic (occurrence, RestH, if-then) is not applied "
            "to enumeration");
}

TEST(RGroupEnumeration, HydrogenMemberFoldsIntoTheNeighbour) {
  MoleculeGraph root = with_coordinates(build_graph("C O *", "0-1 0-2"));
  set_r(root, 2, {1});
  RGroupMembers m;
  m[1] = {member("H", "")};
  const RGroupEnumeration e = enumerate_rgroups(root, m, {}, 10);
  ASSERT_EQ(e.products.size(), 1u);
  // The hydrogen does not stay as an atom of its own, so just carbon and oxygen are live.
  EXPECT_EQ(e.products[0].live_atom_count, 2);
  EXPECT_EQ(write_smiles(e.products[0]), canonical("CO"));
}

TEST(RGroupEnumeration, RingClosingMemberUsesBothAttachmentPoints) {
  // Four-ring C0-C3-C2 and C0-R1-C2; the member N-O joins C0 at N and C2 at O.
  MoleculeGraph root = with_coordinates(build_graph("C * C C", "0-1-2 2-3-0"));
  set_r(root, 1, {1});
  RGroupMembers m;
  // N carries the first attachment point and O the second, so the two bonds of the site end on
  // different atoms.
  m[1] = {member("N O", "0-1", {{0, 1}, {1, 2}})};
  const RGroupEnumeration e = enumerate_rgroups(root, m, {}, 10);
  ASSERT_EQ(e.products.size(), 1u);
  EXPECT_EQ(e.warnings, "");
  const MoleculeGraph& p = e.products[0];
  int32_t n = -1, o = -1;
  for (int32_t a : p.atom_slots()) {
    if (p.atoms[size_t(a)].elem == 7) n = a;
    if (p.atoms[size_t(a)].elem == 8) o = a;
  }
  // Root atoms keep their ids in the product, so 0 and 2 still name the old neighbours of the
  // site. One site atom gives way to two member atoms, which turns the four-ring into a five-ring.
  EXPECT_GE(p.bond_between(0, n), 0);
  EXPECT_GE(p.bond_between(2, o), 0);
  EXPECT_EQ(write_smiles(p), canonical("C1CONC1"));
}

TEST(RGroupEnumeration, FallbackWarningsAreRaisedOncePerEnumeration) {
  MoleculeGraph root = with_coordinates(build_graph("C * C", "0-1-2"));
  set_r(root, 1, {1});
  RGroupMembers m;
  // Neither member has an attachment point, so each of the two products meets both fallbacks. The
  // text must still hold each warning once.
  m[1] = {member("O C", "0-1", {}), member("S C", "0-1", {})};
  const RGroupEnumeration e = enumerate_rgroups(root, m, {}, 10);
  ASSERT_EQ(e.products.size(), 2u);
  EXPECT_EQ(e.warnings,
            "a member without an attachment point was attached by its first atom; a site with two "
            "bonds took a member with one attachment point");
  // Both bonds of the site went to the member's lowest atom.
  for (const MoleculeGraph& p : e.products) {
    int32_t head = -1;
    for (int32_t a : p.atom_slots())
      if (p.atoms[size_t(a)].elem == 8 || p.atoms[size_t(a)].elem == 16) head = a;
    ASSERT_GE(head, 0);
    // Three neighbours are the two root carbons and the member's own carbon.
    EXPECT_EQ(p.neighbors(head).size(), 3u);
  }
  // A second-point-only member joins by that atom.
  MoleculeGraph chain = with_coordinates(build_graph("C *", "0-1"));
  set_r(chain, 1, {1});
  RGroupMembers second;
  // Only atom 1, the oxygen, has a mark, and it is the second-point bit. Joining by the first atom
  // would give CCO instead of COC.
  second[1] = {member("C O", "0-1", {{1, 2}})};
  const RGroupEnumeration s = enumerate_rgroups(chain, second, {}, 10);
  EXPECT_EQ(s.warnings, "");
  EXPECT_EQ(write_smiles(s.products[0]), canonical("COC"));
}

TEST(RGroupEnumeration, TotalIsCappedWithoutOverflow) {
  // Each site has ten members, so the full count is 10 to the power of the number of sites. The
  // limit of 0 means that no product is built and only the count is worked out.
  auto many_sites = [](int sites) {
    MoleculeGraph root;
    // The first atom of the empty graph gets id 0, which the add_bond call in the loop relies on.
    const int32_t hub = root.add_atom(6);
    (void)hub;
    RGroupMembers m;
    for (int i = 1; i <= sites; ++i) {
      const int32_t r = root.add_atom(0);
      root.add_bond(0, r);
      set_r(root, r, {i});
      for (int k = 0; k < 10; ++k) m[i].push_back(member("C", ""));
    }
    return enumerate_rgroups(root, m, {}, 0);
  };
  const RGroupEnumeration nine = many_sites(9);
  // Nine sites reach the cap of 1000000000 exactly. Ten would give 10000000000, too large for 32
  // bits, so the count must stop at the cap instead of wrapping round.
  EXPECT_EQ(nine.total, 1000000000u);
  EXPECT_TRUE(nine.products.empty());
  EXPECT_TRUE(nine.truncated);
  EXPECT_EQ(many_sites(10).total, 1000000000u);
  EXPECT_EQ(many_sites(12).total, 1000000000u);
}

TEST(RGroupEnumeration, ProductsArePerceivedAromatic) {
  MoleculeGraph root = with_coordinates(build_graph("C *", "0-1"));
  set_r(root, 1, {1});
  RGroupMembers m;
  // The ring is given with alternating single and double bonds and no aromatic flags, so the six
  // flags counted below were set during enumeration.
  m[1] = {member("C C C C C C", "0-1=2-3=4-5=0")};
  const RGroupEnumeration e = enumerate_rgroups(root, m, {}, 1);
  ASSERT_EQ(e.products.size(), 1u);
  int aromatic = 0;
  for (int32_t a : e.products[0].atom_slots()) aromatic += e.products[0].atoms[size_t(a)].aromatic;
  EXPECT_EQ(aromatic, 6);
  EXPECT_EQ(write_smiles(e.products[0]), canonical("Cc1ccccc1"));
}

TEST(RGroupEnumeration, EmptyMemberFragmentsCountAsMissing) {
  MoleculeGraph root = with_coordinates(build_graph("C *", "0-1"));
  set_r(root, 1, {1});
  RGroupMembers m;
  // A fragment without atoms gives the same warning as an empty list. No other site can be filled,
  // so no product results.
  m[1] = {MoleculeGraph{}};
  const RGroupEnumeration e = enumerate_rgroups(root, m, {}, 10);
  EXPECT_EQ(e.warnings, "R1 has no members defined");
  EXPECT_TRUE(e.products.empty());
}

TEST(RGroupMembers, ComponentsAndSplitting) {
  // The "~" bond between atoms 1 and 2 does not hold a component together, so the drawing falls
  // into {0, 1, 4} and {2, 3}.
  MoleculeGraph drawing = build_graph("C O N C Cl", "0-1 1~2 2-3 4-0");
  drawing.member = 2;
  drawing.attachment_points[3] = 1;
  drawing.attachment_points[0] = 2;
  AtomQuery q;
  q.kind = 3;
  q.elements = {17, 35};
  drawing.atom_queries[4] = q;
  BondQuery bq;
  bq.kind = 4;
  drawing.bond_queries[2] = bq;  // bond 2-3
  EXPECT_EQ(connected_components(drawing),
            (std::vector<std::vector<int32_t>>{{0, 1, 4}, {2, 3}}));
  const std::vector<MoleculeGraph> parts = split_rgroup_members(drawing);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].live_atom_count, 3);
  EXPECT_EQ(parts[0].member, 2);
  // Atoms are renumbered within each part and their records follow: old atom 4 becomes 2 in the
  // first part, old atom 3 becomes 1 in the second, and old bond 2 becomes bond 0.
  EXPECT_EQ(parts[0].attachment_points, (std::map<int32_t, uint8_t>{{0, 2}}));
  EXPECT_EQ(parts[0].atom_queries.at(2).elements, (std::vector<int32_t>{17, 35}));
  EXPECT_EQ(parts[1].live_atom_count, 2);
  EXPECT_EQ(parts[1].member, 2);
  EXPECT_EQ(parts[1].attachment_points, (std::map<int32_t, uint8_t>{{1, 1}}));
  EXPECT_EQ(parts[1].bond_queries.at(0).kind, 4);
}

TEST(RGroupMembers, AttachPlacesAndOrientsTheMember) {
  MoleculeGraph product = build_graph("C", "");
  MoleculeGraph m = build_graph("O C N", "0-1 1-2");
  m.atoms[0].x = 0, m.atoms[0].y = 0;
  m.atoms[1].x = 1, m.atoms[1].y = 0;
  m.atoms[2].x = 2, m.atoms[2].y = 0;
  m.atoms[2].color = 0x123456;
  AtomQuery q;
  q.kind = 4;
  q.smarts = "#7";
  m.atom_queries[2] = q;
  // The last four arguments are the site position (5, 5) and the direction (0, 1). The member lies
  // along x, so it is turned onto y, and its nitrogen, two units from the oxygen, lands at (5, 7).
  // The returned map leads from member atom ids to product ids.
  const auto map = attach_rgroup_member(product, m, 0, 5.0f, 5.0f, 0.0f, 1.0f);
  ASSERT_EQ(map.size(), 3u);
  const AtomRecord& o = product.atoms[size_t(map.at(0))];
  const AtomRecord& n = product.atoms[size_t(map.at(2))];
  EXPECT_FLOAT_EQ(o.x, 5.0f);
  EXPECT_FLOAT_EQ(o.y, 5.0f);
  EXPECT_NEAR(n.x, 5.0f, 1e-5);
  EXPECT_NEAR(n.y, 7.0f, 1e-5);
  EXPECT_EQ(n.z, 0.0f);
  EXPECT_EQ(n.color, 0x123456);
  EXPECT_EQ(product.atom_queries.at(map.at(2)).smarts, "#7");
  // Both bonds are the member's own. The bond to the rest of the product is not made by this call,
  // so the caller has to add it.
  EXPECT_EQ(product.live_bond_count, 2);

  // Missing coordinates collapse onto the site instead of spreading NaN.
  MoleculeGraph bare = build_graph("O C", "0-1");
  MoleculeGraph target;
  const auto bm = attach_rgroup_member(target, bare, 0, 1.0f, 2.0f, 1.0f, 0.0f);
  EXPECT_FLOAT_EQ(target.atoms[size_t(bm.at(1))].x, 1.0f);
  EXPECT_FLOAT_EQ(target.atoms[size_t(bm.at(1))].y, 2.0f);
}

}  // namespace
}  // namespace quorvane
