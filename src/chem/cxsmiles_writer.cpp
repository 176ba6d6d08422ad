/*
 * Writes canonical SMILES and appends a tail for atom labels, stereo groups, axis wedges and
 * polymer S-groups. write_cxsmiles works on a prepared copy of the graph, and the atom order
 * returned with the SMILES text is what the four field functions use to turn atom ids into text
 * positions. The wedge field also needs bond numbers, so it reads the SMILES back and chooses each
 * mark by predicting what axes_from_topology will make of it. Changes to the reader's rules for
 * references or axis ends must therefore be matched here.
 */
#include "chem/cxsmiles_writer.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "chem/canonical_ranking.h"
#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"

namespace quorvane {

namespace {

// An id absent from the map is how the callers recognise an atom that was not written. An id
// listed twice would keep its first position.
std::unordered_map<int32_t, int32_t> position_map(const std::vector<int32_t>& order) {
  std::unordered_map<int32_t, int32_t> pos;
  pos.reserve(order.size());
  for (size_t i = 0; i < order.size(); ++i) pos.emplace(order[i], int32_t(i));
  return pos;
}

std::string join_ints(const std::vector<int32_t>& v) {
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(v[i]);
  }
  return out;
}

// Must choose as the function of the same name in cxsmiles_tail.cpp does, since the wedge
// calculation depends on both finding the same reference.
int32_t lowest_neighbour_except(const MoleculeGraph& g, int32_t atom, int32_t except) {
  int32_t best = -1;
  for (int32_t n : g.neighbors(atom))
    if (n != except && (best < 0 || n < best)) best = n;
  return best;
}

}  // namespace

std::string cxsmiles_atom_labels(const MoleculeGraph& g, const std::vector<int32_t>& order) {
  static constexpr std::pair<std::string_view, const char*> kGroups[] = {
      {"A", "star_e"}, {"AH", "AH_p"}, {"Q", "Q_e"}, {"QH", "QH_p"},
      {"X", "X_p"},    {"XH", "XH_p"}, {"M", "M_p"}, {"MH", "MH_p"}};
  // One label per written atom, empty ones included, because the reader assigns labels by
  // counting. Three atoms with R1 on the second give "$;_R1;$".
  std::vector<std::string> labels;
  labels.reserve(order.size());
  bool any = false;
  for (int32_t atom : order) {
    std::string label;
    auto it = g.atom_queries.find(atom);
    if (it != g.atom_queries.end()) {
      const AtomQuery& q = it->second;
      if (q.kind == 1) {
        // Only the first R number is written; the others in the list do not reach the text.
        label = q.r_numbers.empty() ? "R" : "_R" + std::to_string(q.r_numbers.front());
      } else if (q.kind == 2) {
        // A group label that is not in the table leaves the label empty.
        for (const auto& [name, text] : kGroups)
          if (q.group_label == name) label = text;
      }
    }
    any = any || !label.empty();
    labels.push_back(std::move(label));
  }
  if (!any) return "";
  std::string out = "$";
  for (size_t i = 0; i < labels.size(); ++i) {
    if (i) out += ';';
    out += labels[i];
  }
  out += '$';
  return out;
}

std::string cxsmiles_stereo_groups(const MoleculeGraph& g, const std::vector<int32_t>& order) {
  const auto pos = position_map(order);
  size_t counted = 0;
  std::map<std::pair<uint8_t, uint16_t>, std::vector<int32_t>> groups;
  for (int32_t a : g.atom_slots()) {
    if (g.atoms[size_t(a)].chirality == 0) continue;
    auto p = pos.find(a);
    if (p == pos.end()) continue;
    // Counts the written atoms with a chirality, including those of type 0 that join no group, so
    // that the short form "r" can be told from a partial group.
    ++counted;
    const uint32_t grp = g.stereo_group(a);
    if (stereo_group_type(grp) == 0) continue;
    groups[{stereo_group_type(grp), stereo_group_number(grp)}].push_back(p->second);
  }
  if (groups.empty()) return "";
  std::vector<std::pair<uint8_t, std::vector<int32_t>>> list;
  for (auto& [key, positions] : groups) {
    std::sort(positions.begin(), positions.end());
    list.emplace_back(key.first, positions);
  }
  // The reader applies "r" to each atom with a chirality, so it fits only when one type 1 group
  // covers them all.
  if (list.size() == 1 && list[0].first == 1 && list[0].second.size() == counted) return "r";
  // Sorting by positions makes the new numbers follow the text rather than the stored ones. Stored
  // groups &7 at 4,5, &2 at 8 and o3 at 1 come out as "o1:1,&1:4,5,&2:8", with the two types
  // counted separately.
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& x, const auto& y) { return x.second < y.second; });
  std::string out;
  int and_number = 0, or_number = 0;
  for (const auto& [type, positions] : list) {
    if (!out.empty()) out += ',';
    if (type == 1)
      out += "&" + std::to_string(++and_number);
    else
      out += "o" + std::to_string(++or_number);
    out += ':';
    out += join_ints(positions);
  }
  return out;
}

std::string cxsmiles_axis_wedges(const MoleculeGraph& g, std::string_view smiles,
                                 const std::vector<int32_t>& order) {
  if (std::none_of(g.stereo_elements.begin(), g.stereo_elements.end(),
                   [](const StereoElement& e) { return e.kind == SE_AXIS; }))
    return "";
  MoleculeGraph r;
  try {
    // The bond numbers in the tail are those the reader assigns, so they are taken from a graph
    // built from the same text. If that text cannot be read, the field is left out.
    SmilesBuilder builder(tokenize_smiles(split_cxsmiles_tail(smiles).first));
    r = build_smiles_graph(builder);
  } catch (const std::exception&) {
    return "";
  }
  // From here on a text position is used directly as an atom id of r, which needs both atom counts
  // to agree.
  if (size_t(r.live_atom_count) != order.size()) return "";
  const auto pos = position_map(order);

  struct Axis {
    int32_t ref[4];
    uint8_t config;
    int32_t bond;
    int32_t wedge_atom = -1;
    int32_t wedge_bond = -1;
  };
  std::vector<Axis> axes;
  std::set<int32_t> axis_bonds;
  for (const StereoElement& e : g.stereo_elements) {
    if (e.kind != SE_AXIS || !g.is_stereo_element_valid(e)) continue;
    Axis ax{};
    bool ok = true;
    const int32_t refs[4] = {e.ref0, e.ref1, e.ref2, e.ref3};
    for (int k = 0; k < 4; ++k) {
      // An element with a reference outside the text, such as -1, is dropped.
      auto p = pos.find(refs[k]);
      if (p == pos.end()) {
        ok = false;
        break;
      }
      ax.ref[k] = p->second;
    }
    if (!ok) continue;
    ax.bond = r.bond_between(ax.ref[1], ax.ref[2]);
    if (ax.bond < 0) continue;
    ax.config = e.config;
    axes.push_back(ax);
    axis_bonds.insert(ax.bond);
  }

  for (Axis& ax : axes) {
    const int32_t h = std::min(ax.ref[1], ax.ref[2]);
    const int32_t l = std::max(ax.ref[1], ax.ref[2]);
    // Pass 0 looks for a bond that marks this axis only; pass 1 settles for the first single bond.
    // Both try the lower axis atom first and then neighbours in ascending order, so the choice is
    // repeatable.
    for (int pass = 0; pass < 2 && ax.wedge_bond < 0; ++pass) {
      for (int32_t m : {h, l}) {
        const int32_t far_axis = m == h ? l : h;
        std::vector<int32_t> nbs = r.neighbors(m);
        std::sort(nbs.begin(), nbs.end());
        for (int32_t n : nbs) {
          if (n == far_axis) continue;
          const int32_t cand = r.bond_between(m, n);
          if (cand < 0 || r.bonds[size_t(cand)].order != 1) continue;
          if (pass == 0) {
            if (axis_bonds.count(cand)) continue;
            // The reader applies a note to each single bond from the noted atom to a conjugable
            // neighbour. Another such bond at m would make it see a second axis, so pass 0 turns m
            // down.
            bool third = false;
            if (r.is_conjugable_atom(m)) {
              for (int32_t b : r.incident_bonds(m)) {
                if (b == cand || b == ax.bond) continue;
                const BondRecord& br = r.bonds[size_t(b)];
                if (br.order == 1 && !br.aromatic && r.is_conjugable_atom(r.other_atom(b, m)))
                  third = true;
              }
            }
            if (third) continue;
          }
          ax.wedge_bond = cand;
          ax.wedge_atom = m;
          break;
        }
        if (ax.wedge_bond >= 0) break;
      }
    }
  }

  std::unordered_map<int32_t, int32_t> wedge_map;
  // Filled before any direction is worked out, because a wedge that lies on another axis's bond
  // changes which end the reader puts first there.
  for (const Axis& ax : axes)
    if (ax.wedge_bond >= 0) wedge_map[ax.wedge_bond] = ax.wedge_atom;

  std::vector<std::pair<int32_t, int32_t>> ups, downs;
  auto swap_config = [](uint8_t c) -> uint8_t { return c == 1 ? 2 : 1; };
  for (const Axis& ax : axes) {
    if (ax.wedge_bond < 0) continue;
    const BondRecord& axis_bond = r.bonds[size_t(ax.bond)];
    // Same choice as in axes_from_topology: the noted atom if the axis bond is itself a wedge,
    // otherwise the lower id.
    int32_t a = std::min(axis_bond.atom1, axis_bond.atom2);
    if (auto it = wedge_map.find(ax.bond); it != wedge_map.end()) a = it->second;
    const int32_t b = a == axis_bond.atom1 ? axis_bond.atom2 : axis_bond.atom1;
    // z and y are the references stored at the a and b ends, v and p the ones the reader will
    // pick. Each difference flips the config, so two differences cancel out.
    const int32_t z = a == ax.ref[1] ? ax.ref[0] : ax.ref[3];
    const int32_t y = a == ax.ref[1] ? ax.ref[3] : ax.ref[0];
    const int32_t v = lowest_neighbour_except(r, a, b);
    const int32_t p = lowest_neighbour_except(r, b, a);
    uint8_t c = ax.config;
    if (z != v) c = swap_config(c);
    if (y != p) c = swap_config(c);
    const int32_t w = ax.wedge_atom;
    const int32_t e = r.other_atom(ax.wedge_bond, w);
    const int32_t rr = lowest_neighbour_except(r, w, w == a ? b : a);
    // Inverts the reader's rule by parity. Config 2 noted at a on the reference neighbour sums to
    // 0 and is written up, which the reader turns back into 2; config 1 sums to 1 and is written
    // down.
    const int odd = int(e != rr) + int(w != a) + int(c == 1);
    (odd % 2 == 0 ? ups : downs).emplace_back(w, ax.wedge_bond);
  }
  // Sorted so that the text does not depend on the order of the stereo elements.
  std::sort(ups.begin(), ups.end());
  std::sort(downs.begin(), downs.end());
  auto entries = [](const std::vector<std::pair<int32_t, int32_t>>& list) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
      if (i) out += ',';
      out += std::to_string(list[i].first) + "." + std::to_string(list[i].second);
    }
    return out;
  };
  std::string out;
  if (!ups.empty()) out += "wU:" + entries(ups);
  if (!downs.empty()) {
    if (!out.empty()) out += ',';
    out += "wD:" + entries(downs);
  }
  return out;
}

std::string cxsmiles_polymer_sgroups(const MoleculeGraph& g, const std::vector<int32_t>& order) {
  const auto pos = position_map(order);
  std::string out;
  for (const PolymerSGroup& s : g.polymer_sgroups) {
    std::vector<int32_t> positions;
    bool ok = true;
    for (int32_t a : s.atoms) {
      auto p = pos.find(a);
      if (p == pos.end()) {
        // One unwritten atom drops the whole group, so no group appears with part of its atoms.
        ok = false;
        break;
      }
      positions.push_back(p->second);
    }
    if (!ok) continue;
    std::sort(positions.begin(), positions.end());
    std::string type;
    switch (s.type) {
      case 0: type = "n"; break;
      case 1: type = s.subtype == 1 ? "ran" : s.subtype == 2 ? "alt" : s.subtype == 3 ? "blk" : "co";
        break;
      case 2: type = "mon"; break;
      case 3: type = "mer"; break;
      case 4: type = "gen"; break;
      default: break;
    }
    // Type 0 on atoms 1 and 2 with label "n" and connect 0 gives "Sg:n:1,2::ht:::". The label can
    // stay empty because the reader fills in "n" for that type.
    std::string text = "Sg:" + type + ":" + join_ints(positions) + ":";
    text += (s.type == 0 && s.label == "n") ? std::string() : s.label;
    text += ':';
    if (s.type == 0) text += s.connect == 1 ? "hh" : s.connect == 2 ? "eu" : "ht";
    text += ":::";
    if (!out.empty()) out += ',';
    out += text;
  }
  return out;
}

std::string write_cxsmiles(const MoleculeGraph& graph) {
  MoleculeGraph q = prepare_for_smiles(graph);
  std::vector<int> drop = non_stereogenic_elements(q);
  // Removal runs from the highest index down, so the remaining indices in drop still point at the
  // right elements.
  std::sort(drop.begin(), drop.end());
  for (auto it = drop.rbegin(); it != drop.rend(); ++it) q.remove_stereo_element(*it);
  std::vector<int32_t> order;
  // The fields below use this order, so they must be given the same q and the text written here.
  const std::string smiles = write_smiles_with_order(q, true, &order);
  if (smiles.empty()) return smiles;
  std::string tail;
  // No coordinates are written, so the reader resolves the wedges through axes_from_topology, the
  // route cxsmiles_axis_wedges calculates for.
  for (const std::string& field :
       {cxsmiles_atom_labels(q, order), cxsmiles_stereo_groups(q, order),
        cxsmiles_axis_wedges(q, smiles, order), cxsmiles_polymer_sgroups(q, order)}) {
    if (field.empty()) continue;
    if (!tail.empty()) tail += ',';
    tail += field;
  }
  return tail.empty() ? smiles : smiles + " |" + tail + "|";
}

}  // namespace quorvane
