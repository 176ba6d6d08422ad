/*
 * Numbers a drawing by finding a known natural-product skeleton inside it and copying that
 * skeleton's locants onto the atoms it lands on. The fixed names are expanded into candidates, the
 * parser turns these into skeleton graphs once per process, and number_by_natural_product tries
 * them from the largest down. embed_skeleton does the matching by backtracking over heavy atoms,
 * and all tries for one drawing draw on a single step budget. The first skeleton that fits decides
 * the result: its images must cover the same drawing atoms, and embedding_key then picks among the
 * symmetric ones.
 */
#include "naming/oc/adapter/skeleton_numbering.h"

#include <algorithm>
#include <cstdio>
#include <deque>

#include "naming/oc/retained/fused_parent_namer.h"
#include "platform/environment.h"

namespace quorvane::naming::oc {
namespace {

// The switch is read once and kept, so changing it while the process runs has no effect on the
// trace.
bool np_trace() {
  static const bool on = platform::switch_on(platform::Switch::skeleton_trace);
  return on;
}

// Atom ids come out in ascending order. embed_skeleton and number_by_natural_product both call
// this on the skeleton, and index k of an embedding means the same skeleton atom in both only
// because the order is the same.
std::vector<int32_t> heavy_atoms(const MoleculeGraph& g) {
  std::vector<int32_t> out;
  for (int32_t a = 0; a < g.atom_slot_count; ++a)
    if (g.is_atom_live(a) && g.atoms[size_t(a)].elem != 1) out.push_back(a);
  return out;
}

// Backtracking search that works on positions in the heavy-atom lists, not on atom ids. The
// reference members are bound to locals of embed_skeleton, so a search must not outlive that call;
// budget is bound to the caller's counter, so steps spent here stay spent for the next skeleton.
struct EmbedSearch {
  const std::vector<int16_t>& pattern_elem;
  const std::vector<int16_t>& target_elem;
  const std::vector<std::vector<int>>& pattern_adj;
  const std::vector<int>& target_degree;
  const std::vector<uint8_t>& target_matrix;
  size_t target_count;
  const std::vector<int>& order;
  int limit;
  long& budget;
  std::vector<int> mapping;
  std::vector<uint8_t> used;
  std::vector<std::vector<int>> results;

  bool pattern_bonded(int x, int y) const {
    const std::vector<int>& n = pattern_adj[size_t(x)];
    return std::find(n.begin(), n.end(), y) != n.end();
  }
  // The matrix is a flat row-by-row square, which makes this test a single look-up inside the
  // innermost loop of the search.
  bool target_bonded(int t, int u) const { return target_matrix[size_t(t) * target_count + size_t(u)] != 0; }
  bool done() const { return int(results.size()) >= limit || budget <= 0; }

  // Places the pattern atom order[depth] on each free target atom in turn and recurses; reaching
  // the full depth records one complete mapping. Mappings that differ only by symmetry are
  // recorded separately, and each counts towards the limit.
  void step(size_t depth) {
    if (done()) return;
    if (depth == order.size()) {
      results.push_back(mapping);
      return;
    }
    const int x = order[depth];
    for (size_t t = 0; t < target_count; ++t) {
      if (used[t]) continue;
      // The unit is paid before any test, so rejected atoms cost as much as accepted ones. The
      // search stops when the counter reaches zero, and mappings already recorded are kept.
      if (--budget <= 0) return;
      if (target_elem[t] != pattern_elem[size_t(x)]) continue;
      // The drawing atom may carry more heavy neighbours than the skeleton atom, since
      // substituents are expected, but never fewer.
      if (target_degree[t] < int(pattern_adj[size_t(x)].size())) continue;
      bool consistent = true;
      for (size_t k = 0; k < depth && consistent; ++k) {
        const int y = order[k];
        // Equality in both directions makes the match induced: atoms not bonded in the skeleton
        // must not be bonded in the drawing either. A three-carbon chain therefore does not fit a
        // three-membered carbon ring, because its end atoms would be bonded there. Bond orders are
        // not compared, so a saturated skeleton also fits an unsaturated drawing.
        consistent = pattern_bonded(x, y) == target_bonded(int(t), mapping[size_t(y)]);
      }
      if (!consistent) continue;
      mapping[size_t(x)] = int(t);
      used[t] = 1;
      step(depth + 1);
      // Both marks are undone before the next target atom is tried; otherwise this atom would stay
      // blocked for the other branches.
      used[t] = 0;
      mapping[size_t(x)] = -1;
      if (done()) return;
    }
  }
};

// Locant lists compared locant by locant, each as a number first ("9" before
// "10"), then as text ("4a", "1'").
bool locants_less(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  // A list that is the beginning of another counts as lower, and an empty list is lower than any
  // filled one.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), locant_less);
}

// Where the skeleton's symmetry leaves a choice (the two methyls on C4 of abietane,
// the two sides of the menthane ring), the lowest locants go first to the skeleton
// atoms that carry a heteroatom of the drawing, then to those in a multiple bond,
// then to those that carry any other drawn atom.
std::vector<std::vector<std::string>> embedding_key(const NpSkeleton& skeleton, const std::vector<int32_t>& pattern,
                                                   const std::vector<int32_t>& image, const MoleculeGraph& drawing) {
  // Marks the drawing atoms the skeleton covers, so that bonds inside it can be told from bonds to
  // substituents.
  std::vector<uint8_t> inside(size_t(drawing.atom_slot_count), 0);
  for (const int32_t t : image)
    if (t >= 0) inside[size_t(t)] = 1;
  // Three lists in falling priority: atoms with an outside heteroatom, atoms in a multiple or
  // aromatic bond, atoms with any outside heavy neighbour.
  std::vector<std::vector<std::string>> key(3);
  for (size_t k = 0; k < pattern.size(); ++k) {
    const auto it = skeleton.locants.find(pattern[k]);
    const int32_t t = image[k];
    if (it == skeleton.locants.end() || t < 0) continue;
    bool hetero = false, multiple = false, other = false;
    for (const int32_t b : drawing.incident_bonds(t)) {
      const auto& bond = drawing.bonds[size_t(b)];
      const int32_t n = bond.atom1 == t ? bond.atom2 : bond.atom1;
      if (drawing.atoms[size_t(n)].elem == 1) continue;
      // Tested before the inside check on purpose: a double bond between two skeleton atoms has to
      // count, while the hetero and other flags concern only neighbours outside the skeleton.
      if (bond.order > 1 || bond.aromatic) multiple = true;
      if (inside[size_t(n)]) continue;
      other = true;
      if (drawing.atoms[size_t(n)].elem != 6) hetero = true;
    }
    if (hetero) key[0].push_back(it->second);
    if (multiple) key[1].push_back(it->second);
    if (other) key[2].push_back(it->second);
  }
  // Sorting makes the lists comparable whatever order the skeleton atoms were visited in.
  for (std::vector<std::string>& v : key) std::sort(v.begin(), v.end(), locant_less);
  return key;
}

}  // namespace

const std::vector<NpSkeletonName>& natural_product_names() {
  static const std::vector<NpSkeletonName> names = [] {
    const char* const list[] = {
        "oleanane",      "ursane",       "lupane",       "dammarane",     "protostane",    "lanostane",
        "cycloartane",   "hopane",       "friedelane",   "cucurbitane",   "labdane",       "abietane",
        "pimarane",      "isopimarane",  "kaurane",      "clerodane",     "atisane",       "beyerane",
        "trachylobane",  "taxane",       "tigliane",     "jatrophane",    "podocarpane",   "drimane",
        "eudesmane",     "guaiane",      "cadinane",     "eremophilane",  "germacrane",    "humulane",
        "bisabolane",    "gonane",       "estrane",      "androstane",    "pregnane",      "cholane",
        "cholestane",    "ergostane",    "campestane",   "stigmastane",   "poriferastane", "gorgostane",
        "furostan",      "spirostan",    "cardanolide",  "cardenolide",   "bufanolide",    "bufadienolide",
        "bornane",       "norbornane",   "pinane",       "norpinane",     "carane",        "norcarane",
        "thujane",       "p-menthane",   "m-menthane",   "o-menthane",    "penam",         "penem",
        "cepham",        "cephem",       "morphinan",    "tropane",       "aconitane",     "ajmalan",
        "aporphine",     "berbine",      "ergoline",     "cinchonan",     "yohimban",      "crinan",
        "emetan",        "aspidospermidine", "ibogamine", "strychnidine", "prostane",      "thromboxane",
        "pterocarpan",   "prismane"};
    const std::string ent[] = {"labdane", "abietane", "pimarane", "isopimarane", "kaurane",
                               "clerodane", "atisane", "beyerane", "trachylobane", "podocarpane"};
    std::vector<NpSkeletonName> out;
    // The flag is on from gonane to bufadienolide, both included, because it is set before a row
    // is added and cleared after. Reordering the list therefore changes which names get 5alpha-
    // and 5beta- forms. Cucurbitane stands ahead of that range and is tested by name.
    bool steroid = false;
    for (const char* n : list) {
      const std::string s = n;
      if (s == "gonane") steroid = true;
      const bool variants = steroid || s == "cucurbitane";
      out.push_back({n, variants, std::find(std::begin(ent), std::end(ent), s) != std::end(ent)});
      if (s == "bufadienolide") steroid = false;
    }
    return out;
  }();
  return names;
}

// The 17 names from gonane to bufadienolide and cucurbitane give two extra forms each, and ten
// names give an ent- form: 80 + 36 + 10 = 126.
std::vector<std::string> natural_product_candidates() {
  std::vector<std::string> out;
  for (const NpSkeletonName& row : natural_product_names()) {
    if (row.steroid_variants) {
      out.push_back(std::string("5alpha-") + row.name);
      out.push_back(std::string("5beta-") + row.name);
    }
    out.push_back(row.name);
    if (row.ent_variant) out.push_back(std::string("ent-") + row.name);
  }
  return out;
}

std::vector<NpSkeleton> build_natural_product_skeletons(const NameParser& parser) {
  std::vector<NpSkeleton> out;
  for (const std::string& name : natural_product_candidates()) {
    ParsedName parsed;
    try {
      // The numbering matches constitution alone, so the skeleton's name is read
      // without its configuration (5alpha-, ent- and the implied one).
      parsed = parser.parse_constitution(name);
    } catch (const std::exception&) {
      continue;
    }
    NpSkeleton s;
    s.name = name;
    // An atom keeps the first of its locant texts that begins with a digit. An atom without such a
    // text gets no entry, and the numbering later passes over it.
    for (const auto& [atom, texts] : parsed.locants)
      for (const std::string& t : texts)
        if (!t.empty() && t[0] >= '0' && t[0] <= '9') {
          s.locants[atom] = t;
          break;
        }
    s.graph = std::move(parsed.graph);
    out.push_back(std::move(s));
  }
  return out;
}

const std::vector<NpSkeleton>& natural_product_skeletons() {
  // The list is never deleted, so references to it stay valid until the process ends.
  static const std::vector<NpSkeleton>* list =
      new std::vector<NpSkeleton>(build_natural_product_skeletons(program_name_parser()));
  return *list;
}

std::vector<int32_t> heavy_neighbors(const MoleculeGraph& graph, int32_t atom) {
  std::vector<int32_t> out;
  for (const int32_t n : graph.neighbors(atom))
    if (graph.atoms[size_t(n)].elem != 1) out.push_back(n);
  return out;
}

std::vector<std::vector<int32_t>> embed_skeleton(const MoleculeGraph& skeleton, const MoleculeGraph& drawing,
                                                 int limit, long& budget) {
  const std::vector<int32_t> P = heavy_atoms(skeleton), T = heavy_atoms(drawing);
  // An empty skeleton would otherwise match trivially with an empty mapping.
  if (P.empty() || T.size() < P.size()) return {};
  // Translate atom ids to positions in P and T; -1 marks slots that are not heavy atoms.
  std::vector<int> p_pos(size_t(skeleton.atom_slot_count), -1), t_pos(size_t(drawing.atom_slot_count), -1);
  for (size_t i = 0; i < P.size(); ++i) p_pos[size_t(P[i])] = int(i);
  for (size_t i = 0; i < T.size(); ++i) t_pos[size_t(T[i])] = int(i);
  std::vector<int16_t> p_elem, t_elem;
  std::vector<std::vector<int>> p_adj(P.size());
  std::vector<int> t_degree(T.size(), 0);
  std::vector<uint8_t> matrix(T.size() * T.size(), 0);
  for (size_t i = 0; i < P.size(); ++i) {
    p_elem.push_back(skeleton.atoms[size_t(P[i])].elem);
    for (const int32_t n : heavy_neighbors(skeleton, P[i])) p_adj[i].push_back(p_pos[size_t(n)]);
  }
  for (size_t i = 0; i < T.size(); ++i) {
    t_elem.push_back(drawing.atoms[size_t(T[i])].elem);
    for (const int32_t n : heavy_neighbors(drawing, T[i])) {
      ++t_degree[i];
      matrix[i * T.size() + size_t(t_pos[size_t(n)])] = 1;
    }
  }
  // Breadth-first match order from position 0, then from each unvisited position.
  std::vector<int> order;
  // In this order every atom but the first of its connected part is bonded to one already placed,
  // so the bond test rejects most wrong positions at once. For a chain 0-1-2 the order is 0, 1, 2.
  // The outer loop picks up skeletons of several unconnected parts.
  std::vector<uint8_t> seen(P.size(), 0);
  for (size_t s = 0; s < P.size(); ++s) {
    if (seen[s]) continue;
    std::deque<int> queue{int(s)};
    seen[s] = 1;
    while (!queue.empty()) {
      const int x = queue.front();
      queue.pop_front();
      order.push_back(x);
      for (const int y : p_adj[size_t(x)])
        if (!seen[size_t(y)]) {
          seen[size_t(y)] = 1;
          queue.push_back(y);
        }
    }
  }
  EmbedSearch search{p_elem, t_elem, p_adj, t_degree, matrix, T.size(), order, limit, budget, {}, {}, {}};
  search.mapping.assign(P.size(), -1);
  search.used.assign(T.size(), 0);
  search.step(0);
  // Results go from positions back to drawing atom ids; the index stays the position in P.
  std::vector<std::vector<int32_t>> out;
  for (const std::vector<int>& m : search.results) {
    std::vector<int32_t> e(m.size(), -1);
    for (size_t k = 0; k < m.size(); ++k)
      if (m[k] >= 0) e[k] = T[size_t(m[k])];
    out.push_back(std::move(e));
  }
  return out;
}

// Returns true only when at least one atom received a locant. The output is cleared first and
// filled last, so each false return leaves it empty.
bool number_by_natural_product(const MoleculeGraph& drawing, NpNumbering& out,
                               const std::vector<NpSkeleton>& skeletons) {
  out = NpNumbering{};
  if (drawing.live_atom_count == 0) return false;
  std::vector<const NpSkeleton*> candidates;
  // A skeleton without locants could match and end the search with nothing to hand out, so it is
  // left out beforehand.
  for (const NpSkeleton& s : skeletons)
    if (!s.locants.empty()) candidates.push_back(&s);
  // Larger skeletons go first, so that a drawing is not numbered by a small one that also fits
  // inside it. Equal sizes are ordered by name, which makes the choice independent of the order of
  // the input list.
  std::stable_sort(candidates.begin(), candidates.end(), [](const NpSkeleton* a, const NpSkeleton* b) {
    if (a->graph.live_atom_count != b->graph.live_atom_count)
      return a->graph.live_atom_count > b->graph.live_atom_count;
    return a->name < b->name;
  });
  // One budget serves all candidates, which bounds the work for a whole drawing rather than for
  // each skeleton. When it runs out without a match, the drawing stays unnumbered.
  long budget = kNpStepBudget;
  const NpSkeleton* taken = nullptr;
  std::vector<std::vector<int32_t>> embeddings;
  for (const NpSkeleton* s : candidates) {
    if (budget < 1) break;
    if (s->graph.live_atom_count > drawing.live_atom_count) continue;
    embeddings = embed_skeleton(s->graph, drawing, kNpEmbeddingLimit, budget);
    if (!embeddings.empty()) {
      taken = s;
      break;
    }
  }
  if (!taken) return false;
  // Compares embeddings by the set of atoms they cover. The same set means the skeleton sits in
  // one place and only its symmetry varies; different sets leave no ground for choosing, so the
  // numbering is declined. Only the embeddings collected within the limit and the budget are
  // compared.
  const auto covered = [](const std::vector<int32_t>& e) {
    std::vector<int32_t> atoms = e;
    std::sort(atoms.begin(), atoms.end());
    return atoms;
  };
  const std::vector<int32_t> first = covered(embeddings[0]);
  for (const std::vector<int32_t>& e : embeddings)
    if (covered(e) != first) {
      if (np_trace()) std::fprintf(stderr, "[np] numbering declined: %s embeds in two different places\n", taken->name.c_str());
      return false;
    }
  const std::vector<int32_t> pattern = heavy_atoms(taken->graph);
  size_t best = 0;
  std::vector<std::vector<std::string>> best_key = embedding_key(*taken, pattern, embeddings[0], drawing);
  for (size_t e = 1; e < embeddings.size(); ++e) {
    std::vector<std::vector<std::string>> key = embedding_key(*taken, pattern, embeddings[e], drawing);
    bool less = false;
    // The first level that differs decides. If one image puts a heteroatom substituent on locant 3
    // and another on 5, the first wins, whatever the lists for multiple bonds say. On a full tie
    // the embedding found earlier stays.
    for (size_t level = 0; level < key.size(); ++level) {
      if (locants_less(key[level], best_key[level])) {
        less = true;
        break;
      }
      if (locants_less(best_key[level], key[level])) break;
    }
    if (less) {
      best = e;
      best_key = std::move(key);
    }
  }
  for (size_t k = 0; k < pattern.size(); ++k) {
    const auto it = taken->locants.find(pattern[k]);
    const int32_t image = embeddings[best][k];
    if (it != taken->locants.end() && drawing.is_atom_live(image)) out.atom_locants[image] = it->second;
  }
  if (out.atom_locants.empty()) return false;
  const size_t dash = taken->name.find('-');
  out.skeleton_name = dash == std::string::npos ? taken->name : taken->name.substr(dash + 1);
  if (np_trace())
    std::fprintf(stderr, "[np] numbering from %s: %d atoms\n", out.skeleton_name.c_str(), int(out.atom_locants.size()));
  return true;
}

// The first call also pays for parsing the candidate names into skeletons.
bool number_by_natural_product(const MoleculeGraph& drawing, NpNumbering& out) {
  return number_by_natural_product(drawing, out, natural_product_skeletons());
}

}  // namespace quorvane::naming::oc
