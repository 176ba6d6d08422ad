/*
 * Compares rings with the retained rows held by namer_rules() and tells by name which parents take
 * indicated hydrogen. Matching runs from cheap counts to structure: size and bond counts first,
 * then elements, then the spacing of heteroatoms or the bonds between degree-3 atoms. A ring short
 * of double bonds goes on to match_retained_ring_by_name, which finds the mancude count for the
 * name and hands it to match_retained_ring_spec for the hydrogen split. The finders return
 * pointers into the rule rows, which the caller must not delete.
 */
#include "naming/oc/retained/retained_ring_specs.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "naming/oc/base/baked_documents.h"
#include "naming/oc/base/namer_rules.h"
#include "naming/oc/retained/hantzsch_widman.h"

namespace quorvane::naming::oc {
namespace {

using oc_json::Value;

// A null section or one that is no array gives the shared empty list, so callers can loop without
// a check of their own. The list is static because a reference is returned.
const std::vector<Value>& rows_of(const Value* section) {
  static const std::vector<Value> none;
  return section && section->kind == oc_json::kArray ? section->as_array() : none;
}

bool is_chalcogen(const std::string& s) { return s == "O" || s == "S" || s == "Se" || s == "Te"; }

// Positions left over once each double bond has taken two atoms and each chalcogen one must hold
// hydrogen. A five-membered row with two double bonds leaves 5 - 4 = 1, so it needs the prefix;
// with one oxygen it leaves 0 and does not.
bool row_needs_indicated_hydrogen(const Value& row) {
  const RetainedRingSpec spec = read_retained_monocycle_spec(row);
  if (spec.double_bonds == 0) return false;
  int chalcogens = 0;
  for (const std::string& s : spec.symbols) chalcogens += is_chalcogen(s);
  return spec.size - 2 * spec.double_bonds - chalcogens > 0;
}

}  // namespace

// The spec counts heteroatoms and leaves carbon out: carbon is added from the ring itself at the
// end, so a listed carbon would count twice. A null or empty spec therefore fits just an
// all-carbon ring.
bool ring_symbols_match(const std::vector<std::string>& symbols, const Value* spec) {
  std::map<std::string, int64_t> want;
  if (spec && spec->kind == oc_json::kObject)
    for (const oc_json::Member& m : spec->as_object()) want[m.key] += m.value.as_int();
  std::map<std::string, int64_t> have;
  for (const std::string& s : symbols) ++have[s];
  int64_t listed = 0;
  for (const auto& [symbol, count] : want) {
    if (have[symbol] != count) return false;
    listed += count;
  }
  for (const char* s : {"N", "O", "S"})
    if (!want.count(s) && have[s] != 0) return false;
  // Catches elements that neither loop looks at. One Se and four C against an empty spec give 0 +
  // 4, which is not 5, so the ring is refused.
  return listed + have["C"] == int64_t(symbols.size());
}

// Row order decides between rows that both fit, and `name` is written on success alone. A missing
// or null distance or gap field puts no condition on the ring.
bool match_retained_monocycle_spec(const Molecule& m, const std::vector<int>& ring, int n, int bond_count, int c,
                                   const std::vector<std::string>& symbols, std::string& name, bool partial) {
  // A single cycle has as many bonds as atoms; a fused system has more and stops here.
  if (n != bond_count) return false;
  for (const Value& row : rows_of(namer_rules().retained_monocycle_specs)) {
    if (row.at("size").as_int() != n) continue;
    const int d = int(row.at("double_bonds").as_int());
    if (!partial) {
      if (c != d) continue;
    } else {
      const Value* sym = row.find("symbols");
      // An all-carbon row is never matched partly saturated, and a ring with no double bond left
      // does not count as partial either.
      if (!sym || sym->kind != oc_json::kObject || sym->as_object().empty() || !(0 < c && c < d)) continue;
    }
    if (json_bool_or(row.find("no_cumulated_double_bonds"), false) && !no_cumulated_double_bonds(m, ring)) continue;
    if (!ring_symbols_match(symbols, row.find("symbols"))) continue;
    if (const Value* dist = row.find("hetero_distance_multiset"); dist && dist->kind != oc_json::kNull)
      if (!json_int_multiset_equals(*dist, hetero_distance_multiset(m, ring))) continue;
    if (const Value* gap = row.find("hetero_gap_multiset"); gap && gap->kind != oc_json::kNull)
      if (!json_int_multiset_equals(*gap, hetero_gap_multiset(m, ring))) continue;
    if (partial) {
      int indicated = 0, added = 0;
      std::vector<int> positions;
      // The hydrogen counts are thrown away. The call serves as a test that the saturated
      // positions can be split up at all, since a ring that fails it could not be cited with hydro
      // prefixes.
      if (!match_retained_ring_by_name(m, ring, row.at("name").as_string(), indicated, added, positions)) continue;
    }
    name = row.at("name").as_string();
    return true;
  }
  return false;
}

bool match_retained_polycycle_spec(const std::string& name, const RingSignature& sig,
                                   const std::vector<std::string>& symbols, const std::vector<int>& degree3,
                                   const Molecule& m, std::optional<int> degree3_edges) {
  const Value* row = find_retained_polycycle_spec(name);
  if (!row) return false;
  const Value& s = row->at("signature");
  if (s.at("size").as_int() != sig.size || s.at("total_bonds").as_int() != sig.total_bonds ||
      s.at("double_bonds").as_int() != sig.double_bonds || read_degree_counts(s.at("degree_counts")) != sig.degrees)
    return false;
  if (!ring_symbols_match(symbols, row->find("symbols"))) return false;
  if (const Value* f = row->find("fused_degree3_edges"); f && f->kind != oc_json::kNull)
    if (count_internal_bonds(m, degree3) != f->as_int()) return false;
  // A caller that has already counted the bonds between degree-3 atoms can pass the number in. It
  // replaces the count for deg3_edges alone; fused_degree3_edges above is counted from the
  // molecule each time.
  if (const Value* d = row->find("deg3_edges"); d && d->kind != oc_json::kNull)
    return (degree3_edges ? *degree3_edges : count_internal_bonds(m, degree3)) == d->as_int();
  return true;
}

bool match_any_retained_polycycle_spec(const std::vector<std::string>& names, const RingSignature& sig,
                                       const std::vector<std::string>& symbols, const std::vector<int>& degree3,
                                       const Molecule& m, std::optional<int> degree3_edges) {
  for (const std::string& name : names)
    if (match_retained_polycycle_spec(name, sig, symbols, degree3, m, degree3_edges)) return true;
  return false;
}

const Value* find_retained_monocycle_spec(const std::string& name, int size) {
  if (name.empty()) return nullptr;
  for (const Value& row : rows_of(namer_rules().retained_monocycle_specs)) {
    if (row.at("name").as_string() != name) continue;
    const Value* d = row.find("double_bonds");
    // Rows without double bonds are passed over, so a later row with the same name can still be
    // found, and callers may rely on a mancude count above zero.
    if (!d || d->as_int() == 0) continue;
    if (size >= 0 && row.at("size").as_int() != size) continue;
    return &row;
  }
  return nullptr;
}

const Value* find_retained_polycycle_spec(const std::string& name) {
  for (const Value& row : rows_of(namer_rules().retained_fused_polycycle_specs))
    if (const Value* n = row.find("name"); n && n->kind == oc_json::kString && n->text == name) return &row;
  return nullptr;
}

// A missing row throws, because the callers ask for names fixed in the code and a silent empty
// list would give a ring without locants. A row that merely has no locants array does return an
// empty list.
std::vector<std::string> retained_polycycle_locants(const std::string& name) {
  const Value* row = find_retained_polycycle_spec(name);
  if (!row)
    throw std::runtime_error("oc_retained_rings: no retained fused spec named '" + name +
                             "' - upstream may have respelled it");
  const Value* l = row->find("locants");
  return l && l->kind == oc_json::kArray ? l->as_string_list() : std::vector<std::string>{};
}

bool has_only_single_ring_bonds(const Molecule& m, int atom, const std::set<int>& set) {
  bool any = false;
  for (const int n : m.neighbors(atom)) {
    if (!set.count(n)) continue;
    const Molecule::Bond* b = m.bond_between(atom, n);
    if (!b) continue;
    if (b->order != 1) return false;
    any = true;
  }
  // An atom with no bond into the set gives false, not true.
  return any;
}

bool match_retained_ring_spec(const Molecule& m, const std::vector<int>& ring, int D, int& indicated, int& added,
                              std::vector<int>& positions) {
  indicated = added = 0;
  positions.clear();
  // A ring that already has its full count of double bonds has nothing to split and is refused,
  // with the outputs already reset.
  if (D < 1 || count_cycle_double_bonds(m, ring) >= D) return false;
  const std::set<int> set(ring.begin(), ring.end());
  std::vector<int> exo, saturated;
  for (const int a : ring) (has_exocyclic_multiple_bond(m, a, set) ? exo : saturated).push_back(a);
  std::vector<int> s;
  for (const int a : saturated)
    if (has_only_single_ring_bonds(m, a, set)) s.push_back(a);
  int x = 0;
  std::vector<int> p;
  for (const int a : s) {
    const Molecule::Atom& at = m.atom(a);
    int inside = 0;
    for (const int n : m.neighbors(a)) inside += set.count(n) > 0;
    // These atoms are saturated without taking a hydrogen prefix: a chalcogen, or an atom without
    // hydrogen that has three or more neighbours in the ring set. They are counted in x and kept
    // out of the positions.
    if (is_chalcogen(at.symbol) || (at.total_h == 0 && inside >= 3)) {
      ++x;
    } else {
      p.push_back(a);
    }
  }
  const int P = int(p.size());
  // Indicated hydrogen is served first, then one added hydrogen for each exocyclic multiple bond,
  // and the rest must pair up as hydro. Take a six-membered ring with one oxygen, D = 2 and one
  // double bond left: x = 1 and P = 3, so ind = 6 - 4 - 1 = 1, add = 0, and the two left over make
  // one hydro pair.
  const int ind = std::min(P, std::max(0, int(ring.size()) - 2 * D - x));
  const int add = std::min(P - ind, int(exo.size()));
  if ((P - ind - add) % 2 != 0) return false;
  indicated = ind;
  added = add;
  // The list holds the indicated, added and hydro positions together in ring order; which atom
  // plays which part is left to the caller.
  positions = std::move(p);
  return true;
}

bool match_retained_ring_by_name(const Molecule& m, const std::vector<int>& ring, const std::string& name,
                                 int& indicated, int& added, std::vector<int>& positions) {
  indicated = added = 0;
  positions.clear();
  int D = 0;
  if (const Value* row = find_retained_monocycle_spec(name, int(ring.size()))) {
    D = int(row->at("double_bonds").as_int());
  } else {
    RetainedRingSpec spec;
    // A spec found by name alone may belong to another ring size, so the size is checked here,
    // while the row lookup above already filters by it.
    if (!find_retained_ring_spec(name, spec) || spec.double_bonds == 0 || spec.size != int(ring.size())) return false;
    D = spec.double_bonds;
  }
  return match_retained_ring_spec(m, ring, D, indicated, added, positions);
}

const std::set<std::string>& indicated_hydrogen_parent_names() {
  static const std::set<std::string> names = [] {
    std::set<std::string> out;
    const Value* parents = baked_document("retained_fused_graph_templates.json").find("parents");
    if (parents && parents->kind == oc_json::kArray)
      for (const Value& p : parents->as_array())
        if (const Value* n = p.find("indicated_hydrogen_name"); n && n->kind == oc_json::kString) out.insert(n->text);
    return out;
  }();
  return names;
}

// The first source that knows the name settles the answer, even when that answer is no. The
// template names are asked last.
bool parent_takes_indicated_hydrogen(const std::string& name) {
  if (name.empty()) return false;
  RetainedRingSpec spec;
  if (find_retained_ring_spec(name, spec)) return ring_spec_needs_indicated_hydrogen(spec);
  for (const Value& row : rows_of(namer_rules().retained_monocycle_specs))
    if (row.at("name").as_string() == name) return row_needs_indicated_hydrogen(row);
  return indicated_hydrogen_parent_names().count(name) > 0;
}

bool is_indicated_hydrogen_token(const std::string& t) {
  size_t i = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
  if (i == 0) return false;
  // The optional letter covers fusion positions. In "4aH-carbazole" i goes from 1 to 2 and then
  // finds "H-"; "H-pyran" has no digit and was refused above.
  if (i < t.size() && t[i] >= 'a' && t[i] <= 'z') ++i;
  return i + 1 < t.size() && t[i] == 'H' && t[i + 1] == '-';
}

// Unlike find_retained_monocycle_spec, this also knows the rows without double bonds.
bool is_retained_monocycle_name(const std::string& text) {
  static const std::set<std::string> names = [] {
    std::set<std::string> out;
    for (const Value& s : rows_of(namer_rules().retained_monocycle_specs)) out.insert(s.at("name").as_string());
    return out;
  }();
  return names.count(text) > 0;
}

}  // namespace quorvane::naming::oc
