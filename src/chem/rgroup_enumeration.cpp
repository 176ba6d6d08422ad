/*
 * Builds the products of a root structure by putting members in place of its numbered R atoms.
 * enumerate_rgroups gathers the sites and their options, computes the capped total, and steps
 * through the combinations. For each one build_product copies the root, lets attach_rgroup_member
 * add the turned member, moves the site's bonds to it and removes the site. split_rgroup_members
 * turns a drawing into one graph per connected part. Warnings from both stages collect in one
 * list, joined into the result at the end.
 */
#include "chem/rgroup_enumeration.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "chem/aromaticity.h"
#include "chem/canonical_renumber.h"
#include "core/graph_transfer.h"

namespace quorvane {

namespace {

struct Site {
  int32_t atom = -1;
  std::vector<int32_t> r_numbers;
  // Options name members by key and index, so the members map must stay unchanged during the
  // enumeration.
  std::vector<std::pair<int32_t, size_t>> options;  // (R number, member index)
};

// Warnings that can arise while products are built, each raised once per call.
struct BuildWarnings {
  bool fallback_attachment = false;
  bool one_point_for_two_bonds = false;
  // Points at the caller's list; it must be set before the first build_product call.
  std::vector<std::string>* list = nullptr;
};

// The marks are a bit mask: an atom with value 3 answers for both bit 1 and bit 2. Gives -1 when
// no atom carries the bit.
int32_t lowest_with_bit(const MoleculeGraph& m, uint8_t bit) {
  for (int32_t a : m.atom_slots()) {
    auto it = m.attachment_points.find(a);
    if (it != m.attachment_points.end() && (it->second & bit)) return a;
  }
  return -1;
}

MoleculeGraph build_product(const MoleculeGraph& root, const RGroupMembers& members,
                            const std::vector<Site>& sites, const std::vector<size_t>& choice,
                            BuildWarnings& warn) {
  MoleculeGraph p = root.copy_structure();
  p.member = 0;
  p.attachment_points.clear();
  std::vector<int32_t> fold_on;

  // Sites are replaced in turn, so of two bonded sites the second already sees the first one's
  // attached atom as its neighbour.
  for (size_t si = 0; si < sites.size(); ++si) {
    const Site& site = sites[si];
    const int32_t s = site.atom;
    const auto& [r, k] = site.options[choice[si]];
    const MoleculeGraph& m = members.at(r)[k];

    int32_t a1 = lowest_with_bit(m, 1);
    int32_t a2 = lowest_with_bit(m, 2);
    // A member marked only with bit 2 counts as having one attachment point.
    if (a1 < 0 && a2 >= 0) {
      a1 = a2;
      a2 = -1;
    }
    if (a1 < 0) {
      // begin() is valid because only members with live atoms become options.
      a1 = *m.atom_slots().begin();
      if (!warn.fallback_attachment) {
        warn.fallback_attachment = true;
        warn.list->push_back("a member without an attachment point was attached by its first atom");
      }
    }

    // The direction points away from the rest of the structure.
    const std::vector<int32_t> nbrs = p.neighbors(s);
    const float sx = p.atoms[size_t(s)].x, sy = p.atoms[size_t(s)].y;
    // Sums the vectors from each neighbour to the site: neighbours at (-1,0) and (0,-1) of a site
    // at (0,0) give (1,1), scaled to about (0.71,0.71).
    float dx = 0.0f, dy = 0.0f;
    for (int32_t n : nbrs) {
      dx += sx - p.atoms[size_t(n)].x;
      dy += sy - p.atoms[size_t(n)].y;
    }
    const float length = std::hypot(dx, dy);
    // Without neighbours, or with opposite ones that cancel, there is no direction to scale; +x is
    // used and a division by zero avoided.
    if (length < 0.0001f) {
      dx = 1.0f;
      dy = 0.0f;
    } else {
      dx /= length;
      dy /= length;
    }

    const auto images = attach_rgroup_member(p, m, a1, sx, sy, dx, dy);
    const int32_t A1 = images.at(a1);
    const int32_t A2 = a2 >= 0 ? images.at(a2) : A1;

    if (m.live_atom_count == 1 && m.atoms[size_t(a1)].elem == 1 && !nbrs.empty())
      fold_on.insert(fold_on.end(), nbrs.begin(), nbrs.end());
    if (nbrs.size() >= 2 && a2 < 0 && !warn.one_point_for_two_bonds) {
      warn.one_point_for_two_bonds = true;
      warn.list->push_back("a site with two bonds took a member with one attachment point");
    }

    const std::vector<int32_t> incident = p.incident_bonds(s);
    for (size_t i = 0; i < incident.size(); ++i) {
      // A copy, not a reference, because add_bond below can grow p.bonds and move its records.
      const BondRecord b = p.bonds[size_t(incident[i])];
      const int32_t n = b.atom1 == s ? b.atom2 : b.atom1;
      // The first bond goes to the first attachment atom, every further one to the second, or to
      // the first again when there is no second.
      const int32_t A = i == 0 ? A1 : A2;
      // Keeps which end is atom1, since a wedge is read from its starting atom.
      if (b.atom1 == n)
        p.add_bond(n, A, b.order, b.bond_type, b.stereo, b.aromatic != 0);
      else
        p.add_bond(A, n, b.order, b.bond_type, b.stereo, b.aromatic != 0);
      // The new atom takes the site's position in the neighbour's reference order, so a chirality
      // stated against that order keeps its sense.
      std::vector<int32_t> order = p.reference_order(n);
      if (!order.empty()) {
        std::replace(order.begin(), order.end(), s, A);
        p.set_reference_order(n, order);
      }
    }
    // The site goes last, as its bonds are read above.
    p.remove_atom(s);
    p.atom_queries.erase(s);
  }
  p.prune_dead_queries();
  if (!fold_on.empty()) p.fold_explicit_hydrogens(&fold_on);
  try {
    perceive_aromaticity(p, RingSet{});
  } catch (const std::exception&) {
    // the product is kept as built
  }
  return p;
}

}  // namespace

std::vector<std::vector<int32_t>> connected_components(const MoleculeGraph& graph) {
  std::vector<std::vector<int32_t>> out = molecule_components(graph);
  // Sorting gives atoms in ascending id order, whatever order the traversal found them in.
  for (std::vector<int32_t>& part : out) std::sort(part.begin(), part.end());
  return out;
}

std::vector<MoleculeGraph> split_rgroup_members(const MoleculeGraph& drawing) {
  std::vector<MoleculeGraph> out;
  for (const std::vector<int32_t>& part : connected_components(drawing)) {
    std::vector<int32_t> source_atoms, source_bonds;
    MoleculeGraph g = extract_subgraph(drawing, part, &source_atoms, &source_bonds);
    IdMap atom_map, bond_map;
    // source_atoms lists the old id for each new index; the maps invert this, as the display
    // records need old to new.
    for (size_t i = 0; i < source_atoms.size(); ++i) atom_map[source_atoms[i]] = int32_t(i);
    for (size_t i = 0; i < source_bonds.size(); ++i)
      if (source_bonds[i] >= 0) bond_map[source_bonds[i]] = int32_t(i);
    remap_display_records(drawing, g, atom_map, bond_map);
    g.member = drawing.member;
    out.push_back(std::move(g));
  }
  return out;
}

// Adds the member without bonding it to the site; the caller does that through the returned map
// from member ids to product ids. The direction must have length 1, or the member is scaled too. A
// dead attach_atom adds nothing and gives an empty map.
std::unordered_map<int32_t, int32_t> attach_rgroup_member(MoleculeGraph& product,
                                                          const MoleculeGraph& member,
                                                          int32_t attach_atom, float site_x,
                                                          float site_y, float direction_x,
                                                          float direction_y) {
  std::unordered_map<int32_t, int32_t> atom_map;
  if (!member.is_atom_live(attach_atom)) return atom_map;
  const AtomRecord& anchor = member.atoms[size_t(attach_atom)];

  float cx = 0.0f, cy = 0.0f;
  int count = 0;
  for (int32_t a : member.atom_slots()) {
    cx += member.atoms[size_t(a)].x;
    cy += member.atoms[size_t(a)].y;
    ++count;
  }
  // The member's axis runs from the anchor to the centroid; a single atom, or a centroid on the
  // anchor, falls back to +x.
  float ux = 1.0f, uy = 0.0f;
  if (count >= 2) {
    const float vx = cx / float(count) - anchor.x, vy = cy / float(count) - anchor.y;
    const float length = std::hypot(vx, vy);
    if (length > 0.0001f) {
      ux = vx / length;
      uy = vy / length;
    }
  }
  // Dot and cross product give the turn from axis to direction: axis (1,0) and direction (0,1)
  // give cos 0, sin 1, taking offset (1,0) to (0,1). A pure rotation does not mirror the drawing,
  // so wedges stay valid.
  const float cos_t = ux * direction_x + uy * direction_y;
  const float sin_t = ux * direction_y - uy * direction_x;

  for (int32_t a : member.atom_slots()) {
    const AtomRecord& r = member.atoms[size_t(a)];
    float rx = r.x - anchor.x, ry = r.y - anchor.y;
    // An atom with unusable coordinates lands on the site itself.
    if (!std::isfinite(rx) || !std::isfinite(ry)) rx = ry = 0.0f;
    const int32_t n = product.add_atom(r.elem, r.iso, r.charge, r.radical, r.explicit_h,
                                       r.chirality, r.aromatic != 0, rx * cos_t - ry * sin_t + site_x,
                                       rx * sin_t + ry * cos_t + site_y, 0.0f, 0);
    AtomRecord& nr = product.atoms[size_t(n)];
    nr.color = r.color;
    nr.label_flags = r.label_flags;
    nr.label_show = r.label_show;
    atom_map[a] = n;
  }
  std::unordered_map<int32_t, int32_t> bond_map;
  for (int32_t b : member.bond_slots()) {
    const BondRecord& br = member.bonds[size_t(b)];
    bond_map[b] = product.add_bond(atom_map.at(br.atom1), atom_map.at(br.atom2), br.order,
                                   br.bond_type, br.stereo, br.aromatic != 0);
  }
  // Neighbour orders hold atom ids, so they can be translated only once all atoms are mapped.
  for (int32_t a : member.atom_slots()) {
    const std::vector<int32_t> order = member.reference_order(a);
    if (order.empty()) continue;
    std::vector<int32_t> mapped;
    for (int32_t x : order) {
      auto it = atom_map.find(x);
      if (it != atom_map.end()) mapped.push_back(it->second);
    }
    product.set_reference_order(atom_map.at(a), mapped);
  }
  for (const auto& [a, q] : member.atom_queries) {
    auto it = atom_map.find(a);
    if (it != atom_map.end()) product.atom_queries[it->second] = q;
  }
  for (const auto& [b, q] : member.bond_queries) {
    auto it = bond_map.find(b);
    if (it != bond_map.end()) product.bond_queries[it->second] = q;
  }
  member.copy_stereo_elements_to(product, atom_map);
  return atom_map;
}

RGroupEnumeration enumerate_rgroups(const MoleculeGraph& root, const RGroupMembers& members,
                                    const std::map<int32_t, RLogic>& rlogic, size_t limit) {
  RGroupEnumeration result;
  std::vector<std::string> warnings;
  std::vector<Site> sites;
  // A set, so a number used at several sites is reported once.
  std::set<int32_t> without_members;
  bool unnumbered = false;
  for (int32_t a : root.atom_slots()) {
    auto q = root.atom_queries.find(a);
    if (q == root.atom_queries.end() || q->second.kind != 1) continue;
    if (q->second.r_numbers.empty()) {
      unnumbered = true;
      continue;
    }
    Site site;
    site.atom = a;
    site.r_numbers = q->second.r_numbers;
    for (int32_t r : site.r_numbers) {
      // A fragment without live atoms cannot stand anywhere; it counts as no member.
      auto m = members.find(r);
      // Comparing sizes shows whether this R number added any option. Numbers 1 and 2 with two and
      // one usable members give (1,0), (1,1), (2,0).
      const size_t before = site.options.size();
      if (m != members.end())
        for (size_t k = 0; k < m->second.size(); ++k)
          if (m->second[k].live_atom_count > 0) site.options.emplace_back(r, k);
      if (site.options.size() == before) without_members.insert(r);
    }
    // A site without options is left out and stays an R atom in the products.
    if (!site.options.empty()) sites.push_back(std::move(site));
  }
  if (unnumbered) warnings.push_back("an unnumbered R has no members and stays as R");
  for (int32_t r : without_members)
    warnings.push_back("R" + std::to_string(r) + " has no members defined");
  if (!rlogic.empty())
    warnings.push_back("R-logic (occurrence, RestH, if-then) is not applied to enumeration");

  result.total = sites.empty() ? 0 : 1;
  for (const Site& s : sites) {
    const uint64_t n = s.options.size();
    // Dividing before multiplying avoids overflow, and n is at least 1 here. With a cap of 1000, a
    // total of 400 and n = 3, 400 > 333 sets the total to 1000.
    if (result.total > kRGroupTotalCap / n) {
      result.total = kRGroupTotalCap;
      break;
    }
    result.total *= n;
  }

  auto join = [&] {
    for (size_t i = 0; i < warnings.size(); ++i) {
      if (i) result.warnings += "; ";
      result.warnings += warnings[i];
    }
  };
  if (sites.empty()) {
    if (warnings.empty()) warnings.push_back("no numbered R-sites to enumerate");
    join();
    return result;
  }

  BuildWarnings build_warnings;
  build_warnings.list = &warnings;
  // One digit per site, the last turning fastest: two sites with 2 and 3 options run (0,0), (0,1),
  // (0,2), (1,0) and so on.
  std::vector<size_t> odometer(sites.size(), 0);
  for (;;) {
    // Tested before building, so a limit of 0 gives no products but still reports the total.
    if (result.products.size() >= limit) break;
    result.products.push_back(build_product(root, members, sites, odometer, build_warnings));
    size_t i = sites.size();
    bool carried_out = true;
    while (i-- > 0) {
      if (++odometer[i] < sites[i].options.size()) {
        carried_out = false;
        break;
      }
      odometer[i] = 0;
    }
    // Every digit wrapped back to 0, so all combinations are done.
    if (carried_out) break;
  }
  result.truncated = result.products.size() < result.total;
  // Joined only now, since build_product may have added warnings.
  join();
  return result;
}

}  // namespace quorvane
