/*
 * Turns reference rows that resemble an activated C-H site into a pKa for that site. A query is
 * prepared once: its atom maps are cleared, environment hashes are taken for the whole graph and
 * its connected parts are numbered. That context then goes to the match of each site, which scores
 * the table rows and keeps the best one. Matching also fills the context's SMILES cache, so
 * threads sharing one context would need a lock.
 */
#include "chem/pka_estimate.h"

#include <algorithm>

#include "chem/smiles_writer.h"
#include "core/graph_transfer.h"

namespace quorvane {

namespace {

// The score is level + bonuses + 0.49 * similarity, sized so that exactness decides first, then
// level, then group, then similarity. Level 5 with the same group and similarity 1 gives 5.99,
// still below level 6 from another group with similarity 0.
constexpr float kExactBonus = 100.0f;
constexpr float kSameGroupBonus = 0.5f;
constexpr float kSimilarityFactor = 0.49f;
// Keeps the weight of a row with similarity 0 above zero, so the mean never divides by zero.
constexpr double kWeightFloor = 0.05;
constexpr int kOtherGroupMinLevel = 2;

// Shared values of two ascending lists, repeats counted.
size_t shared_count(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
  // A merge walk that needs both lists ascending. {3, 3, 5} and {3, 5, 5} share 2: one 3 and one
  // 5.
  size_t i = 0, j = 0, n = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i] == b[j]) {
      ++n;
      ++i;
      ++j;
    } else if (a[i] < b[j]) {
      ++i;
    } else {
      ++j;
    }
  }
  return n;
}

struct Candidate {
  size_t row;
  int level;
  float similarity;
  bool same_group;
  bool exact;
};

}  // namespace

PkaQueryContext prepare_pka_query(const MoleculeGraph& graph) {
  PkaQueryContext ctx;
  ctx.graph = graph;
  // Table rows are hashed and written with their maps cleared too; a map left here could spoil the
  // comparison.
  for (int32_t a : ctx.graph.atom_slots()) ctx.graph.atoms[size_t(a)].atom_map = 0;
  ctx.layers = atom_environment_hashes(ctx.graph, 6);
  ctx.component.assign(size_t(ctx.graph.atom_slot_count), -1);
  int32_t parts = 0;
  std::vector<int32_t> stack;
  for (int32_t a : ctx.graph.atom_slots()) {
    if (ctx.component[size_t(a)] >= 0) continue;
    const int32_t part = parts++;
    ctx.component[size_t(a)] = part;
    // Atoms are marked when pushed, not when popped, so none enters the stack twice.
    stack.assign(1, a);
    while (!stack.empty()) {
      const int32_t x = stack.back();
      stack.pop_back();
      for (int32_t n : ctx.graph.neighbors(x))
        if (ctx.component[size_t(n)] < 0) {
          ctx.component[size_t(n)] = part;
          stack.push_back(n);
        }
    }
  }
  ctx.component_smiles.assign(size_t(parts), std::string());
  ctx.computed.assign(size_t(parts), 0);
  return ctx;
}

const std::string& component_smiles(PkaQueryContext& context, int32_t atom) {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string none;
  if (!context.graph.is_atom_live(atom) || size_t(atom) >= context.component.size()) return none;
  const int32_t part = context.component[size_t(atom)];
  if (part < 0) return none;
  std::string& text = context.component_smiles[size_t(part)];
  if (!context.computed[size_t(part)]) {
    context.computed[size_t(part)] = 1;
    try {
      std::vector<int32_t> atoms;
      for (int32_t a : context.graph.atom_slots())
        if (context.component[size_t(a)] == part) atoms.push_back(a);
      text = write_smiles(extract_subgraph(context.graph, atoms));
    } catch (const std::exception&) {
      text.clear();  // such a part never matches exactly; not tried again
    }
  }
  return text;
}

PkaMatch match_pka_site(PkaQueryContext& context, const ChSite& site, const PkaTable& table) {
  PkaMatch none;
  if (site.atom < 0 || !context.graph.is_atom_live(site.atom) || table.empty()) return none;
  std::vector<uint64_t> shells, hood;
  site_environment(context.graph, context.layers, site.atom, shells, hood);
  if (shells.size() < 7) return none;
  const std::string& smiles = component_smiles(context, site.atom);

  std::vector<Candidate> candidates;
  float best = -1.0f;
  size_t best_row = 0;
  for (size_t i = 0; i < table.size(); ++i) {
    const PkaReference& row = table[i];
    if (row.shells.size() < 7 || !row.graph.is_atom_live(row.site) ||
        row.graph.atoms[size_t(row.site)].elem != 6)
      continue;
    // Radii 0 and 1 must agree for a row to count at all, so the level below is at least 1.
    if (row.shells[0] != shells[0] || row.shells[1] != shells[1]) continue;
    int level = 6;
    // The level is the last radius before the first mismatch: shells differing first at radius 4
    // give level 3.
    for (int r = 2; r <= 6; ++r)
      if (row.shells[size_t(r)] != shells[size_t(r)]) {
        level = r - 1;
        break;
      }
    const bool same_group = row.group == site.label;
    if (!same_group && level < kOtherGroupMinLevel) continue;
    // Equal SMILES only prove the same molecule; level 6 is also asked for because the row may
    // mark a different carbon in it.
    const bool exact = !smiles.empty() && smiles == row.canonical && level == 6;
    const size_t shared = shared_count(hood, row.neighbourhood);
    // Shared over union, repeats counted: lists of 5 and 4 hashes with 3 shared give 3 / 6 = 0.5.
    const size_t denominator = hood.size() + row.neighbourhood.size() - shared;
    const float similarity = denominator == 0 ? 0.0f : float(shared) / float(denominator);
    candidates.push_back({i, level, similarity, same_group, exact});
    float score = float(level);
    score += exact ? kExactBonus : 0.0f;
    score += same_group ? kSameGroupBonus : 0.0f;
    score += kSimilarityFactor * similarity;
    // Strictly greater, so the earliest row of the table wins a tie.
    if (score > best) {
      best = score;
      best_row = i;
    }
  }
  if (candidates.empty()) return none;

  // Every candidate scores at least 1, above the initial -1, so best_row names a candidate and the
  // search finds it.
  const Candidate& top = *std::find_if(candidates.begin(), candidates.end(),
                                       [&](const Candidate& c) { return c.row == best_row; });
  PkaMatch m;
  m.found = true;
  m.reference = int(top.row);
  m.level = top.level;
  m.exact = top.exact;
  if (top.exact) {
    m.pka = table[top.row].pka;
    return m;
  }
  double sum = 0.0, weights = 0.0;
  for (const Candidate& c : candidates) {
    // The best row passes its own filter, so at least one weight is summed. With pKa 20 at
    // similarity 0.75 and 24 at 0.15 the weights are 0.80 and 0.20, and the mean is 20.8.
    if (c.level != top.level || c.same_group != top.same_group) continue;
    const double w = double(c.similarity) + kWeightFloor;
    sum += double(table[c.row].pka) * w;
    weights += w;
  }
  m.pka = float(sum / weights);
  return m;
}

std::vector<PkaEstimate> estimate_ch_acidity(const MoleculeGraph& graph, const PkaTable* table) {
  const PkaTable& rows = table ? *table : process_pka_table();
  std::vector<PkaEstimate> out;
  const std::vector<ChSite> sites = classify_ch_sites(graph, false);
  if (sites.empty()) return out;
  PkaQueryContext context = prepare_pka_query(graph);
  for (const ChSite& site : sites) {
    PkaEstimate e;
    e.atom = site.atom;
    e.hydrogens = site.hydrogens;
    e.groups = site.groups;
    e.label = site.label;
    // With an empty table the sites are still listed, with found left false.
    if (!rows.empty()) {
      const PkaMatch m = match_pka_site(context, site, rows);
      e.found = m.found;
      e.pka = m.pka;
      e.exact = m.exact;
      e.level = m.level;
      e.reference = m.reference;
      if (m.found && m.reference >= 0) {
        e.reference_label = rows[size_t(m.reference)].label;
        e.reference_source = rows[size_t(m.reference)].source;
      }
    }
    out.push_back(std::move(e));
  }
  // Sites without a match compare equal to one another, so the stable sort leaves them in the
  // order of classify_ch_sites.
  std::stable_sort(out.begin(), out.end(), [](const PkaEstimate& a, const PkaEstimate& b) {
    if (a.found != b.found) return a.found;
    return a.found && a.pka < b.pka;
  });
  return out;
}

}  // namespace quorvane
