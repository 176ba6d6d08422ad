/*
 * Finds a name for a fused ring system and numbers the drawn atoms by it. The ring atoms are
 * copied into a graph of their own, a name is sought for that graph, the name is parsed back, and
 * the parsed skeleton is laid over the drawn one to carry the locants across. A system that gets
 * no name but has an aromatic ring is tried again as its most unsaturated forms, and then also
 * registers a template summary for its hydrogen. Caches per thread keep names by structure and
 * parsed graphs by name, failures included.
 */
#include "naming/oc/retained/fused_parent_namer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <set>

#include "chem/aromaticity.h"
#include "chem/sssr.h"
#include "chem/smiles_writer.h"
#include "naming/n2s/pipeline/structure_comparison.h"
#include "naming/oc/base/name_parser.h"
#include "naming/oc/base/name_text.h"
#include "naming/oc/retained/fusion_names.h"
#include "naming/oc/retained/retained_fused_templates.h"
#include "platform/environment.h"

namespace quorvane::naming::oc {
namespace {

// Splits a locant for numeric order: 9 comes before 10, and 4 before 4a before 5. One without
// leading digits gets number 0 and sorts ahead of the numbered ones.
std::pair<long, std::string> split_locant_number(const std::string& l) {
  size_t i = 0;
  while (i < l.size() && l[i] >= '0' && l[i] <= '9') ++i;
  return {i == 0 ? 0 : std::stol(l.substr(0, i)), l.substr(i)};
}

// Atoms that can take a ring double bond: carbon, and nitrogen with two ring
// neighbours.
bool may_take_double_bond(const MoleculeGraph& g, int32_t a) {
  const int z = g.atoms[size_t(a)].elem;
  // The graph holds ring atoms alone, and a neutral nitrogen with three of them as neighbours has
  // no valence left.
  return z == 6 || (z == 7 && g.neighbors(a).size() == 2);
}

bool has_aromatic_ring(const MoleculeGraph& g) {
  for (const Ring& r : find_sssr(g))
    if (std::all_of(r.begin(), r.end(), [&](int32_t a) { return g.atoms[size_t(a)].aromatic != 0; })) return true;
  return false;
}

thread_local bool tl_no_mancude_parents = false;
thread_local long tl_mancude_parents_given = 0;

}  // namespace

// Restores the earlier value instead of clearing the flag, so that nested scopes on one thread
// work.
ScopedNoMancudeParents::ScopedNoMancudeParents() : previous_(tl_no_mancude_parents) { tl_no_mancude_parents = true; }
ScopedNoMancudeParents::~ScopedNoMancudeParents() { tl_no_mancude_parents = previous_; }
long mancude_parents_given() { return tl_mancude_parents_given; }
bool mancude_parents_withheld() { return tl_no_mancude_parents; }
void count_mancude_parents_given(long n) { tl_mancude_parents_given += n; }

// Searches by backtracking for the largest set of disjoint double bonds the skeleton can hold and
// returns one graph per set of atoms left over. double_bonds is written only if that number
// exceeds the drawn one; otherwise the result is empty.
std::vector<MoleculeGraph> mancude_ring_graphs(const MoleculeGraph& ring, int drawn_double_bonds,
                                               int& double_bonds) {
  const int n = ring.atom_slot_count;
  std::vector<std::vector<int32_t>> next(size_t(std::max(n, 0)));
  for (int32_t a = 0; a < n; ++a)
    for (const int32_t b : ring.neighbors(a))
      if (may_take_double_bond(ring, a) && may_take_double_bond(ring, b)) next[size_t(a)].push_back(b);
  // Every most-double-bonded form, one per set of positions left without a
  // double bond; a bounded search.
  std::vector<int32_t> mate(size_t(n), -1);
  // Maps the atoms left over to the first pairing found for them; emplace drops later pairings
  // with the same leftovers. In mate, -1 is undecided, -2 left over, and other values the
  // partner's index.
  std::map<std::vector<int32_t>, std::vector<int32_t>> forms;
  int best = -1;
  long steps = 0;
  std::function<void(int32_t, int)> search = [&](int32_t a, int pairs) {
    // Past either bound the search stops deepening and what was found so far is used.
    if (++steps > kMancudeSearchSteps || forms.size() > kMancudeForms) return;
    while (a < n && (mate[size_t(a)] >= 0 || next[size_t(a)].empty())) ++a;
    // The undecided atoms can add at most half their number in pairs, so a branch that cannot
    // reach best is cut: 3 pairs and 3 open atoms give 4 at most, too few against 5. Equal counts
    // go on, since they may leave other atoms over.
    int open = 0;
    for (int32_t x = a; x < n; ++x) open += mate[size_t(x)] == -1 && !next[size_t(x)].empty();
    if (pairs + open / 2 < best) return;
    if (a >= n) {
      // A better count voids all forms held so far. It is recorded even when this form is then
      // refused below for the place of its hydrogen, so forms with fewer double bonds do not come
      // back in.
      if (pairs > best) forms.clear();
      best = std::max(best, pairs);
      std::vector<int32_t> left;
      bool drawn_left = true;
      for (int32_t x = 0; x < n; ++x)
        if (mate[size_t(x)] == -2) {
          left.push_back(x);
          drawn_left = drawn_left && is_indicated_hydrogen_position(ring, x);
        }
      // The parent's hydrogen stands where the drawn system has hydrogen.
      if (drawn_left) forms.emplace(left, mate);
      return;
    }
    // Atoms before a that could pair are all decided, so a still undecided partner lies after it
    // and each pairing is tried from its lower atom.
    for (const int32_t b : next[size_t(a)]) {
      if (mate[size_t(b)] != -1) continue;
      mate[size_t(a)] = b;
      mate[size_t(b)] = a;
      search(a + 1, pairs + 1);
      mate[size_t(a)] = mate[size_t(b)] = -1;
    }
    mate[size_t(a)] = -2;  // left without a double bond
    search(a + 1, pairs);
    mate[size_t(a)] = -1;
  };
  search(0, 0);
  std::vector<MoleculeGraph> out;
  // A ring drawn with as many double bonds as it can hold is already mancude and gives no other
  // form.
  if (best <= drawn_double_bonds) return out;
  double_bonds = best;
  for (const auto& [left, form] : forms) {
    if (out.size() >= kMancudeForms) break;
    // Works on a copy and sets each bond afresh, so double bonds of the drawing outside the
    // pairing turn single.
    MoleculeGraph g = ring.copy_structure();
    for (const int32_t b : g.bond_slots()) {
      BondRecord& r = g.bonds[size_t(b)];
      r.order = form[size_t(r.atom1)] == r.atom2 ? 2 : 1;
      r.bond_type = r.order == 2 ? BT_DOUBLE : BT_SINGLE;
      r.aromatic = 0;
    }
    // Hydrogen counts follow the new bond orders.
    for (const int32_t a : g.atom_slots()) {
      g.atoms[size_t(a)].aromatic = 0;
      g.atoms[size_t(a)].explicit_h = -1;
    }
    // Old aromatic flags were cleared first; they described the drawn bonds and not these.
    perceive_aromaticity(g, RingSet{});
    out.push_back(std::move(g));
  }
  return out;
}

const std::vector<std::string>& listed_fused_names() {
  static const std::vector<std::string> names = {
      "pyrene",         "chrysene",   "perylene",      "fluoranthene", "naphthacene",
      "triphenylene",   "coronene",   "azulene",       "acenaphthylene", "benzo[a]pyrene",
      "s-indacene",     "as-indacene", "acenaphthene", "pleiadene",    "picene"};
  return names;
}

bool fused_parent_trace_enabled() {
  static const bool on = platform::switch_on(platform::Switch::fused_parent_trace);
  return on;
}

// Returns false so that a caller can log and decline in one return statement.
bool fused_parent_decline(const std::string& reason) {
  if (fused_parent_trace_enabled()) std::fprintf(stderr, "[fusedparent] decline: %s\n", reason.c_str());
  return false;
}

// 0 stands for an element the fused namer does not handle; callers test for it or fail to match on
// it.
int ring_element_number(const std::string& s) {
  if (s == "C") return 6;
  if (s == "N") return 7;
  if (s == "O") return 8;
  if (s == "S") return 16;
  return 0;
}

bool locant_less(const std::string& a, const std::string& b) { return split_locant_number(a) < split_locant_number(b); }

// Parses a name and reduces it to its non-hydrogen atoms, with elements, neighbours and locants
// sharing one index. Failed names are cached as not ok, so they are parsed once per thread. The
// reference stays valid while the thread lives, because map entries do not move.
const FusedNameReadBack& read_back_fused_name(const std::string& name) {
  thread_local std::map<std::string, FusedNameReadBack> cache;
  if (const auto it = cache.find(name); it != cache.end()) return it->second;
  FusedNameReadBack r;
  try {
    ParsedName parsed = parse_name(name);
    const MoleculeGraph& g = parsed.graph;
    std::vector<int> kept;
    for (int32_t a = 0; a < g.atom_slot_count; ++a)
      if (g.is_atom_live(a) && g.atoms[size_t(a)].elem != 1) kept.push_back(a);
    std::map<int, int> position;
    for (size_t i = 0; i < kept.size(); ++i) position[kept[i]] = int(i);
    bool every_locant = true;
    for (const int a : kept) {
      r.skeleton.elements.push_back(g.atoms[size_t(a)].elem);
      std::vector<int> ns;
      for (const int32_t n : g.neighbors(a))
        if (const auto it = position.find(n); it != position.end()) ns.push_back(it->second);
      // skeleton_isomorphisms searches these lists by bisection and needs them sorted.
      std::sort(ns.begin(), ns.end());
      r.skeleton.neighbours.push_back(std::move(ns));
      const auto l = parsed.locants.find(a);
      // One atom without a locant makes the whole name unusable, since numberings are built from
      // all of them.
      if (l == parsed.locants.end() || l->second.empty()) {
        every_locant = false;
        r.locants.emplace_back();
      } else {
        r.locants.push_back(l->second.front());
      }
    }
    r.ok = every_locant && !kept.empty();
    r.graph = g.copy_structure();
  } catch (const std::exception&) {
    r = FusedNameReadBack{};
  }
  return cache.emplace(name, std::move(r)).first->second;
}

// Finds mappings from p to t that keep elements, bonds and non-bonds; bond orders play no part.
// Entry i of a result is the vertex of t for vertex i of p. The budget drops by one per vertex
// pair tried and is shared through the reference, so an empty result can also mean that it ran
// out.
std::vector<std::vector<int>> skeleton_isomorphisms(const SkeletonGraph& p, const SkeletonGraph& t, size_t limit,
                                                    long& budget) {
  std::vector<std::vector<int>> results;
  const size_t n = p.elements.size();
  if (n != t.elements.size()) return results;
  std::vector<int> visit;
  std::vector<bool> seen(n, false);
  // Breadth-first order makes each vertex after the first of its component a neighbour of one
  // already mapped, so wrong choices fail early.
  for (size_t s = 0; s < n; ++s) {
    if (seen[s]) continue;
    std::deque<int> queue{int(s)};
    seen[s] = true;
    while (!queue.empty()) {
      const int u = queue.front();
      queue.pop_front();
      visit.push_back(u);
      for (const int v : p.neighbours[size_t(u)])
        if (!seen[size_t(v)]) {
          seen[size_t(v)] = true;
          queue.push_back(v);
        }
    }
  }
  std::vector<int> mapping(n, -1);
  std::vector<bool> used(n, false);
  const auto adjacent = [](const SkeletonGraph& g, int a, int b) {
    return std::binary_search(g.neighbours[size_t(a)].begin(), g.neighbours[size_t(a)].end(), b);
  };
  std::function<void(size_t)> step = [&](size_t d) {
    if (results.size() >= limit || budget <= 0) return;
    if (d == n) {
      results.push_back(mapping);
      return;
    }
    const int u = visit[d];
    for (size_t t_pos = 0; t_pos < n; ++t_pos) {
      if (used[t_pos]) continue;
      if (--budget <= 0) return;
      const int tv = int(t_pos);
      bool ok = p.elements[size_t(u)] == t.elements[t_pos] &&
                p.neighbours[size_t(u)].size() == t.neighbours[t_pos].size();
      for (const int w : p.neighbours[size_t(u)])
        if (ok && mapping[size_t(w)] >= 0 && !adjacent(t, mapping[size_t(w)], tv)) ok = false;
      // Checks non-bonds as well as bonds against each vertex placed so far.
      for (size_t e = 0; ok && e < d; ++e) {
        const int w = visit[e];
        if (adjacent(p, u, w) != adjacent(t, tv, mapping[size_t(w)])) ok = false;
      }
      if (!ok) continue;
      mapping[size_t(u)] = tv;
      used[t_pos] = true;
      step(d + 1);
      // Undone before the next trial, so that mapping and used describe the current branch alone.
      mapping[size_t(u)] = -1;
      used[t_pos] = false;
      if (results.size() >= limit || budget <= 0) return;
    }
  };
  step(0);
  return results;
}

std::string try_listed_fused_names(const MoleculeGraph& ring_graph, int n) {
  for (const std::string& name : listed_fused_names()) {
    const FusedNameReadBack& r = read_back_fused_name(name);
    // The atom count is compared first to spare the structure comparison.
    if (!r.ok || int(r.skeleton.elements.size()) != n) continue;
    if (naming::compare_structures(ring_graph, r.graph).same_constitution) return name;
  }
  return "";
}

std::string retained_name_of_system(const MoleculeGraph& ring_graph, int n, bool made_form) {
  SkeletonGraph target;
  std::map<int32_t, int> position;
  for (const int32_t a : ring_graph.atom_slots())
    if (ring_graph.atoms[size_t(a)].elem != 1) {
      position[a] = int(target.elements.size());
      target.elements.push_back(ring_graph.atoms[size_t(a)].elem);
    }
  target.neighbours.resize(target.elements.size());
  for (const auto& [a, p] : position)
    for (const int32_t x : ring_graph.neighbors(a))
      if (const auto it = position.find(x); it != position.end()) target.neighbours[size_t(p)].push_back(it->second);
  for (std::vector<int>& ns : target.neighbours) std::sort(ns.begin(), ns.end());
  std::vector<int> elements = target.elements;
  std::sort(elements.begin(), elements.end());
  // Tests run from cheap to costly: atom count, elements, skeleton, then the name read back. The
  // skeleton ignores bond orders, so a match there is not yet a name.
  for (const RetainedFusedTemplate& t : retained_fused_templates(true)) {
    if (int(t.atoms.size()) != n) continue;
    SkeletonGraph pattern;
    std::map<std::string, int> index;
    for (const RetainedFusedTemplateAtom& a : t.atoms) {
      index[a.locant] = int(pattern.elements.size());
      pattern.elements.push_back(ring_element_number(a.symbol));
    }
    std::vector<int> sorted = pattern.elements;
    std::sort(sorted.begin(), sorted.end());
    if (sorted != elements) continue;
    pattern.neighbours.resize(pattern.elements.size());
    for (const RetainedFusedTemplateBond& b : t.bonds) {
      const int x = index.at(b.first), y = index.at(b.second);
      pattern.neighbours[size_t(x)].push_back(y);
      pattern.neighbours[size_t(y)].push_back(x);
    }
    for (std::vector<int>& ns : pattern.neighbours) std::sort(ns.begin(), ns.end());
    long budget = kFusedIsomorphismBudget;
    if (skeleton_isomorphisms(pattern, target, 1, budget).empty()) continue;
    // Without indicated hydrogen the template's name is read as it stands, and one structure
    // comparison settles the matter.
    if (indicated_hydrogen_locants(t.name).empty()) {
      const FusedNameReadBack& back = read_back_fused_name(t.name);
      if (back.ok && naming::compare_structures(ring_graph, back.graph).same_constitution) return t.name;
      continue;
    }
    // A parent with indicated hydrogen states it where this system has its
    // hydrogen (1H-isoindole, 5H-benzo[7]annulene).
    int attempts = kFusionFormReadBacks;
    std::string verified;
    if (verify_fusion_name(ring_graph, without_indicated_hydrogen(t.name), n, attempts, verified, made_form))
      return verified;
  }
  return "";
}

std::string benzo_name_of_system(const MoleculeGraph& ring_graph, int n, const std::string& name, bool made_form) {
  // benzo[x] on one heteromonocycle: the base's bare name, without its bracketed
  // locants, and the locants the system's numbering gives its heteroatoms.
  const std::string bare = without_indicated_hydrogen(name);
  // Accepts a single fusion letter: in benzo[b]thiepine index 7 is the closing bracket and the
  // base starts at index 8.
  if (bare.size() < 9 || bare.compare(0, 6, "benzo[") != 0 || bare[7] != ']') return "";
  std::string base = bare.substr(8);
  // Drops the base's own locants, as in benzo[b][1,4]dioxine, which leaves dioxine.
  if (!base.empty() && base.front() == '[') {
    const size_t close = base.find(']');
    if (close == std::string::npos) return "";
    base = base.substr(close + 1);
  }
  // Retained names with benzo names of their own (quinoline, indole, benzimidazole)
  // are the retained templates; a base outside the monocycle rows is left alone.
  static const std::map<std::string, std::string> bases = {
      {"azepine", "azepine"},   {"oxepine", "oxepine"},   {"thiepine", "thiepine"},     {"dithiine", "dithiine"},
      {"triazine", "triazine"}, {"thiazine", "thiazine"}, {"oxazine", "oxazine"},       {"dioxine", "dioxine"},
      {"oxazole", "oxazole"},   {"thiazole", "thiazole"}, {"isoxazole", "oxazole"},     {"isothiazole", "thiazole"}};
  const auto row = bases.find(base);
  if (row == bases.end()) return "";
  base = row->second;
  // The heteroatoms' locants, from the saturated form where the bare name leaves
  // its indicated hydrogen open (1-benzazepine: 1H or 3H).
  const FusedNameReadBack* back = &read_back_fused_name(bare);
  if (!back->ok) back = &read_back_fused_name(saturated_form(bare));
  if (!back->ok) return "";
  // Heteroatom locants in the order of their prefixes (oxa, thia, aza).
  std::vector<std::pair<int, std::string>> hetero;
  for (size_t i = 0; i < back->locants.size(); ++i) {
    const int z = back->skeleton.elements[i];
    if (z == 6) continue;
    hetero.emplace_back(z == 8 ? 0 : z == 16 ? 1 : 2, back->locants[i]);
  }
  if (hetero.empty()) return "";
  // Oxygen goes before sulfur and sulfur before nitrogen, whatever the locants: oxygen at 2 and
  // nitrogen at 1 give 2,1-benzoxazole.
  std::stable_sort(hetero.begin(), hetero.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : locant_less(a.second, b.second);
  });
  std::string locants;
  for (const auto& [rank, l] : hetero) locants += (locants.empty() ? "" : ",") + l;
  const bool vowel = std::string("aeiou").find(base.front()) != std::string::npos;
  // The o of benzo drops before a vowel: 1-benzazepine but 1-benzothiepine.
  const std::string benzo = locants + "-" + (vowel ? "benz" : "benzo") + base;
  int attempts = kFusionFormReadBacks;
  std::string verified;
  // The assembled text is given out only after verify_fusion_name accepts it for this ring.
  return verify_fusion_name(ring_graph, benzo, n, attempts, verified, made_form) ? verified : "";
}

// Tries listed names first, then the fusion namer; its name serves as a base that a retained or a
// benzo name may replace, in that order. An empty string means no name and is cached too.
const std::string& fused_parent_candidate_name(const MoleculeGraph& ring_graph, int n, bool made_form) {
  thread_local std::map<std::string, std::string> cache;
  // made_form goes into the key because it is passed on to the naming and checking steps and may
  // change their result for the same structure.
  const std::string key = write_smiles(ring_graph) + (made_form ? " made" : "");
  if (const auto it = cache.find(key); it != cache.end()) return it->second;
  std::string name = try_listed_fused_names(ring_graph, n);
  if (name.empty()) {
    const std::vector<std::string> names = fusion_namer(ring_graph, made_form);
    if (!names.empty()) name = names.front();
    // A system with a retained name of its own goes by it (the retained-ring
    // recogniser may have missed it in the drawn bond orders).
    if (!name.empty()) {
      if (const std::string retained = retained_name_of_system(ring_graph, n, made_form); !retained.empty()) {
        name = retained;
      } else if (const std::string benzo = benzo_name_of_system(ring_graph, n, name, made_form); !benzo.empty()) {
        // A benzene ring on a heteromonocycle takes its benzo name (1-benzothiepine).
        name = benzo;
      }
    }
  }
  return cache.emplace(key, std::move(name)).first->second;
}

// Returns false with an empty result on every refusal. Numberings are filled in after the last
// check, and a standard exception from any step resets the result.
bool name_systematic_fused_parent(const Molecule& m, const std::vector<int>& path, FusedParentResult& result) {
  result = FusedParentResult{};
  const int n = int(path.size());
  if (n < 8 || n > 40) return false;
  try {
    std::vector<int> atoms = path;
    // The position in this sorted list is the atom's index in ring and target alike, and leads
    // back to the molecule through atoms.
    std::sort(atoms.begin(), atoms.end());
    atoms.erase(std::unique(atoms.begin(), atoms.end()), atoms.end());
    if (int(atoms.size()) < n) return fused_parent_decline("parent path repeats an atom");
    for (const int a : atoms) {
      const Molecule::Atom& at = m.atom(a);
      if (at.charge != 0) return fused_parent_decline("charged ring atom");
      if (at.isotope != 0) return fused_parent_decline("isotope-labelled ring atom");
      if (ring_element_number(at.symbol) == 0) return fused_parent_decline("element outside C/N/O/S");
    }
    MoleculeGraph ring;
    SkeletonGraph target;
    std::map<int, int> position;
    for (size_t k = 0; k < atoms.size(); ++k) {
      const int z = ring_element_number(m.atom(atoms[k]).symbol);
      ring.add_atom(int16_t(z), 0, 0, 0, -1, 0, false, NAN, NAN, NAN, 0);
      target.elements.push_back(z);
      target.neighbours.emplace_back();
      position[atoms[k]] = int(k);
    }
    for (size_t l = 0; l < atoms.size(); ++l)
      for (const int x : m.neighbors(atoms[l])) {
        const auto it = position.find(x);
        // Takes each bond once, from its lower index, and enters it in both neighbour lists.
        if (it == position.end() || it->second <= int(l)) continue;
        const Molecule::Bond* b = m.bond_between(atoms[l], x);
        if (!b) continue;
        ring.add_bond(int32_t(l), it->second, uint8_t(b->order), 0, 0, false);
        target.neighbours[l].push_back(it->second);
        target.neighbours[size_t(it->second)].push_back(int(l));
      }
    for (std::vector<int>& ns : target.neighbours) std::sort(ns.begin(), ns.end());
    perceive_aromaticity(ring, RingSet{});
    std::string candidate = fused_parent_candidate_name(ring, n);
    bool hydro_parent = false;
    int mancude_double_bonds = 0;
    if (candidate.empty() && !tl_no_mancude_parents && has_aromatic_ring(ring)) {
      // A partly saturated system with an aromatic ring is named by its mancude
      // parent hydride, the one whose indicated hydrogen has the lowest
      // locants; the saturation is cited against it as against a retained
      // template. One without keeps its von Baeyer name.
      int drawn = 0;
      // Counts double bonds as drawn in the molecule, going from graph indices back to its atoms.
      for (const int32_t b : ring.bond_slots()) drawn += m.bond_between(atoms[size_t(ring.bonds[size_t(b)].atom1)],
                                                                        atoms[size_t(ring.bonds[size_t(b)].atom2)])
                                                             ->order == 2;
      // The trials run on the first form only; the others differ in where the
      // hydrogen stands and are read back under the same name.
      std::vector<std::string> lowest;
      const std::vector<MoleculeGraph> forms = mancude_ring_graphs(ring, drawn, mancude_double_bonds);
      const std::string first = forms.empty() ? std::string() : fused_parent_candidate_name(forms.front(), n, true);
      const std::string base = without_indicated_hydrogen(first);
      for (size_t k = 0; k < forms.size() && !first.empty(); ++k) {
        std::string name = first;
        int budget = kFusionFormReadBacks;
        // Form 0 already has its name. For the rest the base is checked anew, and one that fails
        // is dropped.
        if (k > 0 && !verify_fusion_name(forms[k], base, n, budget, name, true)) continue;
        const std::set<std::string> h = indicated_hydrogen_locants(name);
        std::vector<std::string> locants(h.begin(), h.end());
        std::sort(locants.begin(), locants.end(), locant_less);
        // Replaces the choice when the new locants are strictly lower, number before letter: 1
        // beats 3, and 3 beats 10. A name with no indicated hydrogen cannot be beaten and ends the
        // loop.
        if (!candidate.empty() &&
            !std::lexicographical_compare(locants.begin(), locants.end(), lowest.begin(), lowest.end(), locant_less))
          continue;
        candidate = name;
        lowest = locants;
        if (lowest.empty()) break;
      }
      hydro_parent = !candidate.empty();
    }
    if (candidate.empty()) return fused_parent_decline("fusion_namer produced no verified name");
    const FusedNameReadBack& back = read_back_fused_name(candidate);
    if (!back.ok) return fused_parent_decline("reader numbered the name incompletely");
    long budget = kFusedIsomorphismBudget;
    // A symmetric system yields several mappings, and each becomes a candidate numbering; the
    // number kept is bounded.
    const std::vector<std::vector<int>> maps =
        skeleton_isomorphisms(back.skeleton, target, kFusedIsomorphismLimit, budget);
    if (maps.empty()) return fused_parent_decline("name's skeleton is not isomorphic to the ring system");
    std::vector<int> order(back.locants.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return locant_less(back.locants[size_t(a)], back.locants[size_t(b)]); });
    for (const std::vector<int>& mapping : maps) {
      LocantList list;
      // Goes from the reader's vertex s through the mapping to the graph index and from there to
      // the molecule's atom.
      for (const int s : order) set_locant(list, atoms[size_t(mapping[size_t(s)])], back.locants[size_t(s)]);
      result.numberings.push_back(std::move(list));
    }
    result.name = candidate;
    if (hydro_parent) {
      RetainedFusedTemplateSummary summary;
      const std::set<std::string> indicated = indicated_hydrogen_locants(candidate);
      summary.default_indicated_h.assign(indicated.begin(), indicated.end());
      // Three or more ring neighbours mark an atom shared by rings.
      for (size_t s = 0; s < back.locants.size(); ++s)
        if (back.skeleton.neighbours[s].size() >= 3) summary.fusion_atoms.push_back(back.locants[s]);
      summary.derivative_stem = without_indicated_hydrogen(candidate);
      summary.hydrogen_position_count = int32_t(indicated.size());
      summary.mancude_double_bonds = mancude_double_bonds;
      // The summary is stored under the name given out, which look_up_template points the caller
      // to.
      register_fusion_parent_summary(candidate, summary);
      result.look_up_template = true;
      ++tl_mancude_parents_given;
    }
    if (fused_parent_trace_enabled())
      std::fprintf(stderr, "[fusedparent] %s (%d numbering%s)\n", candidate.c_str(), int(result.numberings.size()),
                   result.numberings.size() == 1 ? "" : "s");
    return true;
  } catch (const std::exception&) {
    result = FusedParentResult{};
    return fused_parent_decline("threw");
  }
}

}  // namespace quorvane::naming::oc
