#include "naming/oc/numbering/ring_hydrogen.h"

#include <algorithm>
#include <bit>
#include <map>
#include <optional>
#include <string>

#include "chem/covering_matching.h"
#include "naming/oc/base/name_text.h"
#include "naming/oc/base/namer_rules.h"
#include "naming/oc/retained/hantzsch_widman.h"
#include "naming/oc/retained/retained_fused_templates.h"

namespace quorvane::naming::oc {
namespace {

// Matching checks one ring may spend before the ring is left to the general rules.
constexpr int kMatchingBudget = 20000;

int order_between(const Molecule& m, int a, int b) {
  const Molecule::Bond* bond = m.bond_between(a, b);
  return bond ? bond->order : 0;
}

// A ring atom that takes one ring double bond in the mancude parent hydride: carbon
// and the trivalent and tetravalent elements with room for it, and the onium
// forms of nitrogen, oxygen and sulfur (pyridinium, pyrylium); never a neutral
// ring chalcogen or a neutral nitrogen with three ring bonds.
bool takes_ring_double_bond(const std::string& symbol, int charge, int ring_degree) {
  if (charge > 0) return (symbol == "N" && ring_degree <= 3) || ((symbol == "O" || symbol == "S") && ring_degree == 2);
  if (symbol == "C" || symbol == "Si" || symbol == "Ge" || symbol == "Sn") return ring_degree <= 3;
  if (symbol == "N" || symbol == "P" || symbol == "As" || symbol == "Sb" || symbol == "B") return ring_degree == 2;
  return false;
}

// Lower locants at the first point of difference, the lists sorted first.
bool lower_locants(std::vector<std::string> a, std::vector<std::string> b) {
  const auto less = [](const std::string& x, const std::string& y) { return locant_sort_key(x) < locant_sort_key(y); };
  std::sort(a.begin(), a.end(), less);
  std::sort(b.begin(), b.end(), less);
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (less(a[i], b[i])) return true;
    if (less(b[i], a[i])) return false;
  }
  return a.size() < b.size();
}

// Every subset of the positions (bit masks) of the given size, in order.
void subsets_of_size(const std::vector<int>& positions, size_t k, size_t from, uint64_t chosen,
                     std::vector<uint64_t>& out) {
  if (k == 0) {
    out.push_back(chosen);
    return;
  }
  for (size_t i = from; i + k <= positions.size(); ++i)
    subsets_of_size(positions, k - 1, i + 1, chosen | (uint64_t(1) << positions[i]), out);
}

struct Choice {
  uint64_t indicated = 0;
  uint64_t added = 0;
};

}  // namespace

int named_double_bonds(const std::string& name, size_t size) {
  if (name.empty()) return 0;
  const std::string bare = without_indicated_hydrogen(name);
  for (const RetainedFusedTemplate& t : retained_fused_templates(true)) {
    if (!t.has_mancude_double_bonds || t.atoms.size() != size) continue;
    const bool named = t.name == name || without_indicated_hydrogen(t.name) == bare ||
                       std::find(t.aliases.begin(), t.aliases.end(), name) != t.aliases.end();
    if (named) return t.mancude_double_bonds;
  }
  for (const oc_json::Value& row : namer_rules().retained_monocycle_specs->as_array())
    if (row.at("name").as_string() == name && size_t(row.at("size").as_int()) == size)
      return int(row.at("double_bonds").as_int());
  // A Hantzsch-Widman name of a mancude ring (azepine, 1,3-oxazine).
  for (const std::string& text : {name, bare}) {
    RetainedRingSpec spec;
    if (find_retained_ring_spec(text, spec) && spec.size == int(size) && spec.double_bonds > 0) return spec.double_bonds;
  }
  return 0;
}

int maximum_matching(const std::vector<uint64_t>& adjacency) {
  // At most 64 vertices: a few thousand edge scans per augmenting search, far
  // below the matcher's work limit.
  std::vector<std::vector<int32_t>> lists(adjacency.size());
  for (size_t v = 0; v < adjacency.size(); ++v)
    for (uint64_t rest = adjacency[v]; rest; rest &= rest - 1) lists[v].push_back(int32_t(std::countr_zero(rest)));
  std::vector<int32_t> mate;
  largest_matching(lists, mate);
  int matched = 0;
  for (const int32_t m : mate) matched += m >= 0;
  return matched / 2;
}

std::optional<RingHydrogen> resolve_ring_hydrogen(const Molecule& m, const std::vector<int>& P, int named,
                                                  const std::set<int>& suffix_atoms,
                                                  const std::function<std::string(int)>& locant_of) {
  const std::set<int> V(P.begin(), P.end());
  if (P.size() < 3 || named <= 0) return std::nullopt;
  // The atoms that can take a ring double bond, by their position in P.
  std::vector<int> capable;
  std::map<int, int> bit;
  for (const int a : P) {
    const Molecule::Atom& at = m.atom(a);
    // An anionic ring atom (indazol-1-ide) is left to the charge spelling rules.
    if (at.charge < 0) return std::nullopt;
    int ring_degree = 0;
    for (const int n : m.neighbors(a)) ring_degree += V.count(n) > 0;
    if (ring_degree < 2) return std::nullopt;
    if (!takes_ring_double_bond(at.symbol, at.charge, ring_degree)) continue;
    if (capable.size() == 64) return std::nullopt;
    bit[a] = int(capable.size());
    capable.push_back(a);
  }
  std::vector<uint64_t> adjacency(capable.size(), 0);
  for (size_t i = 0; i < capable.size(); ++i)
    for (const int n : m.neighbors(capable[i]))
      if (const auto it = bit.find(n); it != bit.end()) adjacency[i] |= uint64_t(1) << it->second;
  const uint64_t all = capable.size() == 64 ? ~uint64_t(0) : (uint64_t(1) << capable.size()) - 1;
  int budget = kMatchingBudget;
  // Whether the capable atoms outside the mask hold a double bond each; none when
  // the budget is spent.
  const auto holds_double_bonds = [&](uint64_t removed) -> std::optional<bool> {
    if (--budget < 0) return std::nullopt;
    const uint64_t rest = all & ~removed;
    if (std::popcount(rest) % 2) return false;
    std::vector<int> index(capable.size(), -1);
    std::vector<int> kept;
    for (size_t i = 0; i < capable.size(); ++i)
      if (rest >> i & 1) {
        index[i] = int(kept.size());
        kept.push_back(int(i));
      }
    std::vector<uint64_t> sub(kept.size(), 0);
    for (size_t j = 0; j < kept.size(); ++j)
      for (uint64_t r = adjacency[size_t(kept[j])] & rest; r; r &= r - 1)
        sub[j] |= uint64_t(1) << index[size_t(std::countr_zero(r))];
    return maximum_matching(sub) * 2 == int(kept.size());
  };
  // The name must state the mancude ring: as many double bonds as the ring holds.
  if (maximum_matching(adjacency) != named) return std::nullopt;
  const size_t h0 = capable.size() - 2 * size_t(named);

  // The drawn ring: saturated positions and the suffix atoms among them whose
  // exocyclic double bond the suffix states.
  std::vector<int> saturated;
  uint64_t saturated_mask = 0, suffix_mask = 0;
  for (size_t i = 0; i < capable.size(); ++i) {
    const int a = capable[i];
    bool ring_double = false, exocyclic_double = false;
    for (const int n : m.neighbors(a)) {
      if (order_between(m, a, n) < 2) continue;
      (V.count(n) ? ring_double : exocyclic_double) = true;
    }
    if (ring_double) continue;
    saturated.push_back(int(i));
    saturated_mask |= uint64_t(1) << i;
    if (exocyclic_double && suffix_atoms.count(a)) suffix_mask |= uint64_t(1) << i;
  }
  const std::optional<bool> drawn = holds_double_bonds(saturated_mask);
  if (!drawn || !*drawn || saturated.size() < h0) return std::nullopt;

  const auto locants_of = [&](uint64_t mask) {
    std::vector<std::string> out;
    for (uint64_t r = mask; r; r &= r - 1) out.push_back(locant_of(capable[size_t(std::countr_zero(r))]));
    return out;
  };
  // The preference between two choices: fewer added hydrogens, more indicated
  // hydrogen on suffix atoms, then lower indicated and lower added locants.
  const auto better = [&](const Choice& x, const Choice& y) {
    const int ax = std::popcount(x.added), ay = std::popcount(y.added);
    if (ax != ay) return ax < ay;
    const int kx = std::popcount(x.indicated & suffix_mask), ky = std::popcount(y.indicated & suffix_mask);
    if (kx != ky) return kx > ky;
    const std::vector<std::string> ix = locants_of(x.indicated), iy = locants_of(y.indicated);
    if (ix != iy) return lower_locants(ix, iy);
    return lower_locants(locants_of(x.added), locants_of(y.added));
  };
  // Each indicated-hydrogen set the drawn ring allows, with its fewest added
  // hydrogens (the lowest locants among equals).
  std::vector<Choice> choices;
  std::vector<uint64_t> indicated_sets;
  subsets_of_size(saturated, h0, 0, 0, indicated_sets);
  for (const uint64_t indicated : indicated_sets) {
    const std::optional<bool> parent_ok = holds_double_bonds(indicated);
    if (!parent_ok) return std::nullopt;
    if (!*parent_ok) continue;
    const uint64_t carried = suffix_mask & ~indicated;
    std::vector<int> free;
    for (const int i : saturated)
      if (!((indicated | carried) >> i & 1)) free.push_back(i);
    std::optional<Choice> own;
    for (size_t k = 0; k <= free.size() && !own; ++k) {
      std::vector<uint64_t> added_sets;
      subsets_of_size(free, k, 0, 0, added_sets);
      for (const uint64_t added : added_sets) {
        const std::optional<bool> ok = holds_double_bonds(indicated | carried | added);
        if (!ok) return std::nullopt;
        if (!*ok) continue;
        const Choice c{indicated, added};
        if (!own || better(c, *own)) own = c;
      }
    }
    if (own) choices.push_back(*own);
  }
  std::optional<Choice> best, lowest;
  for (const Choice& c : choices) {
    if (!best || better(c, *best)) best = c;
    if (!lowest || lower_locants(locants_of(c.indicated), locants_of(lowest->indicated))) lowest = c;
  }
  // The lowest indicated hydrogen the ring allows, standing on a suffix atom, is
  // kept at the cost of added hydrogen where the choice with fewer added
  // hydrogens puts it on no suffix atom: 1H-isoindole-1,3(2H)-dione and
  // 1H-indene-1,3(2H)-dione, not 2H-isoindole-1,3-dione.
  if (best && !(best->indicated & suffix_mask) && (lowest->indicated & suffix_mask)) best = lowest;
  if (!best) return std::nullopt;
  RingHydrogen out;
  for (const int i : saturated) {
    const int a = capable[size_t(i)];
    if (best->indicated >> i & 1) {
      out.indicated.push_back(a);
    } else if (best->added >> i & 1) {
      out.added.push_back(a);
    } else if (!(suffix_mask >> i & 1)) {
      out.hydro.push_back(a);
    }
  }
  return out;
}

bool cite_mancude_ring_hydrogen(const Molecule& m, NameParts& parts, const std::vector<int>& P,
                                const LocantMap& locants) {
  if (parts.spiro || parts.ring_assembly || !parts.has_parent_name) return false;
  const int named = parts.has_retained_template && parts.retained_template.mancude_double_bonds > 0
                        ? parts.retained_template.mancude_double_bonds
                        : named_double_bonds(parts.parent_name, P.size());
  std::set<int> suffix_atoms;
  if (parts.has_principal_group) suffix_atoms = parts.principal_group.atoms;
  if (parts.is_substituent && parts.attached_by_double)
    if (const auto it = parts.locant_atoms.find(parts.attachment_locant); it != parts.locant_atoms.end())
      suffix_atoms.insert(it->second);
  const std::optional<RingHydrogen> r = resolve_ring_hydrogen(
      m, P, named, suffix_atoms, [&](int a) { return locants.locant_of(a); });
  if (!r) return false;
  parts.hydrogen_citations.clear();
  parts.indicated_h_locants.clear();
  const auto cite = [&](int a, const char* kind, const char* rule) {
    HydrogenCitation c;
    c.kind = kind;
    c.rule = rule;
    c.locants = {locants.locant_of(a)};
    c.atoms = {a};
    parts.indicated_h_locants.push_back(c.locants.front());
    parts.hydrogen_citations.push_back(std::move(c));
  };
  for (const int a : r->indicated) cite(a, "indicated_hydrogen", "Retained unsaturated parent requires indicated-hydrogen locant.");
  for (const int a : r->added) cite(a, "added_hydrogen", "Principal-group saturation is cited as added hydrogen (P-14.7).");
  if (!r->hydro.empty()) {
    // In ring order: the assembly cites the hydro locants ascending.
    HydrogenCitation c;
    c.kind = "additive_hydrogen";
    c.rule = "Saturation beyond the parent is cited as a hydro prefix.";
    c.citation = "additive_hydrogen";
    for (const int a : r->hydro) {
      c.locants.push_back(locants.locant_of(a));
      c.atoms.push_back(a);
    }
    parts.hydrogen_citations.push_back(std::move(c));
  }
  return true;
}

}  // namespace quorvane::naming::oc
