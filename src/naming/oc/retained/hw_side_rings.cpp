/*
 * Names a heteromonocycle by trying its atom orders and keeping the best one. An order is a vector
 * whose position k stands for locant k + 1, so a name, a key and a locant map belong together when
 * they come from the same order. name_hantzsch_widman_ring starts orders at the most senior
 * heteroatoms in both directions, asks hantzsch_widman_name for the text and hw_numbering_key for
 * the rank, and returns the winner's text and locants. An empty string passes upward as the sign
 * that no name exists.
 */
#include "naming/oc/retained/hw_side_rings.h"

#include <algorithm>
#include <tuple>

#include "naming/oc/base/name_text.h"
#include "naming/oc/base/vocabulary.h"
#include "naming/oc/retained/ring_parent_helpers.h"

namespace quorvane::naming::oc {

// A smaller key is a better numbering: heteroatoms at {1,3} beat {1,4} whatever the double bonds,
// which decide when both heteroatom fields tie.
bool HwNumberingKey::operator<(const HwNumberingKey& o) const {
  return std::tie(hetero_locants, hetero_locants_by_seniority, double_bond_locants) <
         std::tie(o.hetero_locants, o.hetero_locants_by_seniority, o.double_bond_locants);
}

// Sizes outside 3 to 10 give an empty ending, which makes the caller drop the name. One double
// bond is enough for the unsaturated form, and nitrogen matters up to size 6: five atoms without a
// double bond end in "olidine" with it and in "olane" without.
std::string hantzsch_widman_ending(int size, int double_bonds, bool nitrogen) {
  const bool unsaturated = double_bonds > 0;
  switch (size) {
    case 3: return unsaturated ? (nitrogen ? "irine" : "irene") : (nitrogen ? "iridine" : "irane");
    case 4: return unsaturated ? "ete" : (nitrogen ? "etidine" : "etane");
    case 5: return unsaturated ? "ole" : (nitrogen ? "olidine" : "olane");
    case 6: return unsaturated ? "ine" : (nitrogen ? "inane" : "ane");
    default: break;
  }
  static const std::map<int, std::pair<const char*, const char*>> larger = {
      {7, {"epine", "epane"}}, {8, {"ocine", "ocane"}}, {9, {"onine", "onane"}}, {10, {"ecine", "ecane"}}};
  const auto it = larger.find(size);
  if (it == larger.end()) return "";
  return unsaturated ? it->second.first : it->second.second;
}

// A listed seniority of 0 counts as none and gives 999 too.
int atom_replacement_seniority(const Molecule& m, int atom) {
  const ElementVocabEntry& e = element_entry(m.atom(atom).symbol);
  return e.has_replacement_prefix && e.has_replacement_seniority && e.replacement_seniority != 0
             ? e.replacement_seniority
             : 999;
}

std::string join_name_parts(const std::vector<std::string>& parts) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out = i ? join_eliding_final_a(out, parts[i]) : parts[i];
  return out;
}

std::string hantzsch_widman_name(const Molecule& m, const std::vector<int>& ring) {
  struct Record {
    int locant;
    int seniority;
    std::string prefix;
  };
  std::vector<Record> records;
  for (size_t k = 0; k < ring.size(); ++k) {
    const std::string& s = m.atom(ring[k]).symbol;
    if (s == "C") continue;
    const ElementVocabEntry& e = element_entry(s);
    records.push_back({int(k) + 1, atom_replacement_seniority(m, ring[k]), e.has_replacement_prefix ? e.replacement_prefix : ""});
  }
  if (records.empty()) return "";
  // The map is walked in ascending seniority, so prefixes and locants come out by rank and not by
  // ring position: a first group at 1 and 4 followed by a second at 2 gives the lead "1,4,2-".
  std::map<int, std::vector<Record>> groups;
  for (const Record& r : records) {
    if (r.prefix.empty()) return "";
    groups[r.seniority].push_back(r);
  }
  std::vector<std::string> locants, parts;
  for (auto& [seniority, members] : groups) {
    std::sort(members.begin(), members.end(),
              [](const Record& a, const Record& b) { return std::tie(a.locant, a.prefix) < std::tie(b.locant, b.prefix); });
    for (const Record& r : members) locants.push_back(std::to_string(r.locant));
    parts.push_back(members.size() == 1 ? members.front().prefix
                                        : join_eliding_final_a(simple_multiplier(int32_t(members.size())),
                                                               members.front().prefix));
  }
  bool nitrogen = false;
  for (const int a : ring) nitrogen = nitrogen || m.atom(a).symbol == "N";
  const std::string ending = hantzsch_widman_ending(int(ring.size()), ring_double_bond_count(m, ring), nitrogen);
  if (ending.empty()) return "";
  parts.push_back(ending);
  const std::string stem = join_name_parts(parts);
  // A lone heteroatom is cited without a locant, since name_hantzsch_widman_ring starts the
  // numbering at it.
  if (records.size() < 2) return stem;
  std::string lead;
  for (size_t i = 0; i < locants.size(); ++i) lead += (i ? "," : "") + locants[i];
  return lead + "-" + stem;
}

HwNumberingKey hw_numbering_key(const Molecule& m, const std::vector<int>& ring) {
  HwNumberingKey key;
  std::map<int, std::vector<int>> by_seniority;
  for (size_t k = 0; k < ring.size(); ++k) {
    if (m.atom(ring[k]).symbol == "C") continue;
    key.hetero_locants.push_back(int(k) + 1);
    by_seniority[atom_replacement_seniority(m, ring[k])].push_back(int(k) + 1);
  }
  for (const auto& [s, l] : by_seniority) key.hetero_locants_by_seniority.push_back(l);
  const size_t n = ring.size();
  for (size_t k = 0; k < n; ++k) {
    // The modulo closes the ring: with five atoms, k = 4 looks up the bond between the fifth atom
    // and the first, and a double bond there gets locant 5.
    const auto it = m.pair_index.find(Molecule::pair_key(ring[k], ring[(k + 1) % n]));
    if (it != m.pair_index.end() && m.bonds.at(it->second).order == 2) key.double_bond_locants.push_back(int(k) + 1);
  }
  std::sort(key.double_bond_locants.begin(), key.double_bond_locants.end());
  return key;
}

bool name_hantzsch_widman_ring(const Molecule& m, const std::vector<int>& ring, std::string& name,
                               std::map<int, std::string>& locants) {
  if (ring.empty()) return false;
  const size_t n = ring.size();
  int most_senior = 999;
  for (const int a : ring)
    if (m.atom(a).symbol != "C" && element_entry(m.atom(a).symbol).has_replacement_prefix)
      most_senior = std::min(most_senior, atom_replacement_seniority(m, a));
  bool found = false;
  HwNumberingKey best_key;
  std::string best_name;
  std::vector<int> best_order;
  for (size_t i = 0; i < n; ++i) {
    std::vector<int> rotation(ring.begin() + long(i), ring.end());
    rotation.insert(rotation.end(), ring.begin(), ring.begin() + long(i));
    // The reverse order keeps the same first atom: for a rotation a b c d, stopping one short of
    // rend() gives a d c b.
    std::vector<int> reverse{rotation.front()};
    reverse.insert(reverse.end(), rotation.rbegin(), rotation.rend() - 1);
    for (const std::vector<int>* order : {&rotation, &reverse}) {
      const std::string& s = m.atom(order->front()).symbol;
      if (s == "C" || !element_entry(s).has_replacement_prefix) continue;
      if (atom_replacement_seniority(m, order->front()) != most_senior) continue;
      const std::string text = hantzsch_widman_name(m, *order);
      if (text.empty()) continue;
      const HwNumberingKey key = hw_numbering_key(m, *order);
      // Equal keys fall back to the smaller text, and a full tie keeps the order found first. The
      // outputs are written after the loop, so a failed call leaves them as they were.
      if (!found || key < best_key || (key == best_key && text < best_name)) {
        found = true;
        best_key = key;
        best_name = text;
        best_order = *order;
      }
    }
  }
  if (!found) return false;
  name = best_name;
  locants.clear();
  for (size_t k = 0; k < best_order.size(); ++k) locants[best_order[k]] = std::to_string(k + 1);
  return true;
}

}  // namespace quorvane::naming::oc
