#include "chem/canonical/rank_graph.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <optional>
#include <tuple>

#include "chem/canonical/atom_invariants.h"
#include "chem/canonical/canonical_search.h"

namespace quorvane::canonical {

std::vector<int> rank_graph(const MoleculeGraph& graph, const MoleculeGraph* original, bool* exact,
                            bool* apart) {
  thread_local InvariantPool pool;
  pool.collect_atoms(graph);
  const std::vector<int32_t>& atoms = pool.atoms;
  const RankInvariants& inv = pool.inv;
  std::vector<int> out(size_t(graph.atom_slot_count), -1);
  if (apart) *apart = false;
  if (atoms.empty()) return out;
  // The lists of the context are kept per thread between rankings.
  thread_local RankLists kept;
  RankContext c(graph, atoms, &kept);
  pool.collect_rows(graph, c);
  const int n = int(atoms.size());
  const std::vector<int> initial = pool.initial();
  std::vector<int> classes = refine_from(c, initial);
  if (apart) *apart = count_distinct(classes) == n;

  // Connected components are put in canonical form one by one and then ordered
  // by that form, so that many like parts cost one search each. The walk's
  // arrays are kept per thread, as the pool is.
  thread_local std::vector<int> comp_of, stack;
  comp_of.assign(size_t(n), -1);
  {
    // One component (the usual case) needs no member lists.
    stack.assign(1, 0);
    comp_of[0] = 0;
    int reached = 0;
    while (!stack.empty()) {
      const int p = stack.back();
      stack.pop_back();
      ++reached;
      for (const auto& [cls, q] : c.neigh(p)) {
        (void)cls;
        if (comp_of[size_t(q)] < 0) {
          comp_of[size_t(q)] = 0;
          stack.push_back(q);
        }
      }
    }
    if (reached == n) {
      CanonicalSearch search(c, inv, original, initial);
      const std::vector<int> ranks = search.run(std::move(classes), false);
      if (exact && !search.exact()) *exact = false;
      for (int p = 0; p < n; ++p) out[size_t(atoms[size_t(p)])] = ranks[size_t(p)];
      return out;
    }
    std::fill(comp_of.begin(), comp_of.end(), -1);
  }
  std::vector<std::vector<int>> comps;
  for (int start = 0; start < n; ++start) {
    if (comp_of[size_t(start)] >= 0) continue;
    std::vector<int> members;
    stack.assign(1, start);
    comp_of[size_t(start)] = int(comps.size());
    while (!stack.empty()) {
      const int p = stack.back();
      stack.pop_back();
      members.push_back(p);
      for (const auto& [cls, q] : c.neigh(p)) {
        (void)cls;
        if (comp_of[size_t(q)] < 0) {
          comp_of[size_t(q)] = int(comps.size());
          stack.push_back(q);
        }
      }
    }
    std::sort(members.begin(), members.end());
    comps.push_back(std::move(members));
  }
  if (comps.size() == 1) {
    CanonicalSearch search(c, inv, original, initial);
    const std::vector<int> ranks = search.run(std::move(classes), false);
    if (exact && !search.exact()) *exact = false;
    for (int p = 0; p < n; ++p) out[size_t(atoms[size_t(p)])] = ranks[size_t(p)];
    return out;
  }

  // Parts that share no refined class are told apart by their classes alone:
  // the order of their forms then decides nothing, and no form is made.
  bool forms_needed = false;
  {
    thread_local std::vector<int> part_of_class;
    part_of_class.assign(size_t(n), -1);
    for (int p = 0; p < n && !forms_needed; ++p) {
      const int cls = classes[size_t(p)];
      if (cls < 0 || cls >= n) {
        forms_needed = true;
      } else if (part_of_class[size_t(cls)] < 0) {
        part_of_class[size_t(cls)] = comp_of[size_t(p)];
      } else if (part_of_class[size_t(cls)] != comp_of[size_t(p)]) {
        forms_needed = true;
      }
    }
  }

  std::vector<int> local_rank(size_t(n), 0);
  // Each part keeps what its search hashed its path with, for the values that
  // comparing the forms needs. The parts are kept per thread, as the pool is:
  // their lists keep their storage from one ranking to the next (salts are
  // common, and small).
  struct Part {
    std::vector<int32_t> atoms;
    RankInvariants inv;
    std::vector<int> initial;
    RankLists lists;
    std::optional<RankContext> context;
    Leaf form;
    LazyPath lazy;
  };
  static constexpr size_t kKeptParts = 16;
  // Kept storage of all parts together; a part past it starts afresh next time (a
  // large structure of several parts would otherwise hold its lists for good).
  static constexpr size_t kKeptPartBytes = size_t(8) << 20;
  thread_local std::vector<std::unique_ptr<Part>> kept_parts;
  thread_local std::vector<int> start, sorted;
  while (kept_parts.size() < comps.size()) kept_parts.push_back(std::make_unique<Part>());
  // The contexts refer to the graph: they end (handing their lists back) with
  // this call. Parts beyond the first few are not kept (a graph of many parts
  // would leave them all behind).
  struct EndContexts {
    size_t count;
    static size_t bytes(const Part& p) {
      const auto of = [](const auto& v) { return v.capacity() * sizeof(v[0]); };
      size_t total = of(p.atoms) + of(p.inv) + of(p.initial) + of(p.lists.arcs) +
                     of(p.lists.arcs_at) + of(p.lists.pos) + of(p.lists.refine.offsets) +
                     of(p.lists.refine.arcs) + of(p.form.path) + of(p.form.cert) +
                     of(p.form.ranks) + of(p.lazy.at) + of(p.lazy.ranks) +
                     of(p.lazy.path_ranks) + of(p.lazy.starts) + of(p.lazy.positions) +
                     of(p.lazy.run_at) + of(p.lazy.steps);
      for (const std::vector<int64_t>& row : p.inv) total += of(row);
      return total;
    }
    ~EndContexts() {
      for (size_t k = 0; k < count; ++k) kept_parts[k]->context.reset();
      if (kept_parts.size() > kKeptParts) kept_parts.resize(kKeptParts);
      size_t kept = 0;
      for (std::unique_ptr<Part>& part : kept_parts) {
        kept += bytes(*part);
        if (kept > kKeptPartBytes) part = std::make_unique<Part>();
      }
    }
  } end_contexts{comps.size()};
  const std::vector<std::unique_ptr<Part>>& parts = kept_parts;
  // Positions within the parts by atom slot, for all parts at once: a part's
  // context then costs what the part holds, not a table of the whole graph.
  thread_local std::vector<int32_t> part_of_atom, position_in_part;
  part_of_atom.assign(size_t(graph.atom_slot_count), -1);
  position_in_part.assign(size_t(graph.atom_slot_count), -1);
  for (size_t k = 0; k < comps.size(); ++k)
    for (size_t i = 0; i < comps[k].size(); ++i) {
      const int32_t a = atoms[size_t(comps[k][i])];
      part_of_atom[size_t(a)] = int32_t(k);
      position_in_part[size_t(a)] = int32_t(i);
    }
  int original_bonds_differ = -1;
  for (size_t k = 0; k < comps.size(); ++k) {
    const std::vector<int>& members = comps[k];
    Part& part = *parts[k];
    std::vector<int32_t>& sub_atoms = part.atoms;
    RankInvariants& sub_inv = part.inv;
    sub_atoms.clear();
    sub_inv.resize(members.size());
    start.clear();
    for (size_t i = 0; i < members.size(); ++i) {
      const int p = members[i];
      sub_atoms.push_back(atoms[size_t(p)]);
      sub_inv[i].assign(inv[size_t(p)].begin(), inv[size_t(p)].end());
      start.push_back(classes[size_t(p)]);
    }
    // Dense again within the component; the order of the classes is kept.
    sorted.assign(start.begin(), start.end());
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (int& r : start)
      r = int(std::lower_bound(sorted.begin(), sorted.end(), r) - sorted.begin());
    part.context.emplace(graph, sub_atoms, &part.lists,
                         PartPositions{&part_of_atom, &position_in_part, int32_t(k),
                                                      &original_bonds_differ});
    std::vector<int>& sub_initial = part.initial;
    sub_initial.clear();
    for (int p : members) sub_initial.push_back(initial[size_t(p)]);
    CanonicalSearch search(*part.context, sub_inv, original, sub_initial);
    const std::vector<int> r = search.run(start, forms_needed);
    if (exact && !search.exact()) *exact = false;
    for (size_t i = 0; i < members.size(); ++i) local_rank[size_t(members[i])] = r[i];
    if (forms_needed) search.best_form(part.form, part.lazy);
  }
  // Lazy path entries are hashed once, when a comparison reaches them: the
  // entries after that one too, since a comparison that gets so far mostly
  // meets like parts, which agree all the way.
  thread_local std::vector<int> child;
  auto path_value = [&](Part& part, size_t i) {
    std::vector<int64_t>& lazy = part.lazy.at;
    if (lazy[i] != -1) {
      CanonicalSearch search(*part.context, part.inv, original, part.initial);
      for (size_t j = i; j < lazy.size(); ++j) {
        if (lazy[j] == -1) continue;
        part.lazy.child_ranks(*part.context, j, child);
        part.form.path[j] = search.child_hash(child.data());
        ++search_counters().form_values;
        lazy[j] = -1;
      }
    }
    return part.form.path[i];
  };
  // Whether the paths of two forms are known to agree without their values
  // (see best_form): like parts mostly are.
  auto same_paths = [](const Part& a, const Part& b) {
    const LazyPath& x = a.lazy;
    const LazyPath& y = b.lazy;
    const size_t length = x.signature_length;
    return x.path_ranks.size() == a.form.path.size() && x.path_ranks == y.path_ranks &&
           b.form.path.size() == y.path_ranks.size() && y.signature_length == length &&
           a.form.cert.size() >= length && b.form.cert.size() >= length &&
           std::equal(a.form.cert.begin(), a.form.cert.begin() + long(length), b.form.cert.begin());
  };
  // Forms by path values, lexicographically, then by certificate.
  auto form_less = [&](int x, int y) {
    Part& a = *parts[size_t(x)];
    Part& b = *parts[size_t(y)];
    if (same_paths(a, b)) return values_less(a.form.cert, b.form.cert);
    const size_t common = std::min(a.form.path.size(), b.form.path.size());
    for (size_t i = 0; i < common; ++i) {
      const uint64_t u = path_value(a, i), v = path_value(b, i);
      if (u != v) return u < v;
    }
    if (a.form.path.size() != b.form.path.size()) return a.form.path.size() < b.form.path.size();
    return values_less(a.form.cert, b.form.cert);
  };
  std::vector<int> comp_order(comps.size());
  std::iota(comp_order.begin(), comp_order.end(), 0);
  if (forms_needed) std::stable_sort(comp_order.begin(), comp_order.end(), form_less);
  std::vector<int> place(comps.size());
  for (size_t i = 0; i < comp_order.size(); ++i) place[size_t(comp_order[i])] = int(i);
  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  auto key = [&](int p) {
    return std::make_tuple(classes[size_t(p)], place[size_t(comp_of[size_t(p)])],
                           local_rank[size_t(p)]);
  };
  std::sort(order.begin(), order.end(), [&](int x, int y) { return key(x) < key(y); });
  for (int i = 0; i < n; ++i) out[size_t(atoms[size_t(order[size_t(i)])])] = i;
  return out;
}

}  // namespace quorvane::canonical
