// The CIP rule set and the hierarchical comparison and ranking of digraph branches.
#include "chem/cip_rules.h"

#include <algorithm>
#include <cstdlib>

#include "chem/cip_digraph.h"

namespace quorvane {

namespace {

// Builds the fixed rules and rule lists once, then compares and ranks digraph branches with them.
// compare_branches tests two nodes and passes a tie to compare_hierarchically, which walks both
// subtrees sphere by sphere. That walk needs ranked children, so it calls ranked_branches and
// rank, which call compare_branches again one level further out under the rule's prefix list.
// Rankings are cached on the nodes per list, and descriptor_stamp_ retires those that depend on
// descriptors. A positive result means the first node ranks higher.
void fill_rule_set(CipRuleSet& s) {
  for (int i = 0; i < 9; ++i) {
    CipRule& r = s.rules[size_t(i)];
    r.type = i;
    r.root_only = (i == 5 || i == 7) ? 1 : 0;
    CipRuleList& p = s.prefixes[size_t(i)];
    // Prefix i holds rules 0 to i, so prefix 2 holds rules 0, 1 and 2. The entries point into the
    // set itself, which therefore must not be copied or moved once filled.
    for (int k = 0; k <= i; ++k) p.rules.push_back(&s.rules[size_t(k)]);
    // Rules 0 to 2 read only numbers, duplicates and masses; from rule 3 on descriptors count, so
    // cached rankings can go stale.
    p.uses_stereo = i > 2 ? 1 : 0;
    r.prefix = &p;
  }
  // A reference rule's prefix holds just that rule, so during its walk children are ranked by
  // reference descriptor alone.
  auto reference = [](CipRule& r, CipRuleList& p, char ref) {
    r.type = 9;
    r.reference = ref;
    p.rules = {&r};
    p.uses_stereo = 1;
    r.prefix = &p;
  };
  reference(s.r1, s.r1_prefix, 'R');
  reference(s.s1, s.s1_prefix, 'S');
  reference(s.r2, s.r2_prefix, 'R');
  reference(s.s2, s.s2_prefix, 'S');
  for (int k = 0; k < 3; ++k) s.constitutional.rules.push_back(&s.rules[size_t(k)]);
  s.constitutional.uses_stereo = 0;
  for (int k = 0; k < 9; ++k) s.full.rules.push_back(&s.rules[size_t(k)]);
  s.full.uses_stereo = 1;
  // With last = 4 the list gets rules 0 to 4 and then the reference rule, six in all.
  auto with_reference = [&](CipRuleList& list, int last, const CipRule& ref) {
    for (int k = 0; k <= last; ++k) list.rules.push_back(&s.rules[size_t(k)]);
    list.rules.push_back(&ref);
    list.uses_stereo = 1;
  };
  with_reference(s.like_unlike_r, 4, s.r1);
  with_reference(s.like_unlike_s, 4, s.s1);
  with_reference(s.r_over_s_r, 6, s.r2);
  with_reference(s.r_over_s_s, 6, s.s2);
}

int sign_of(double d) { return d > 0 ? 1 : (d < 0 ? -1 : 0); }

int ez_value(char d) { return d == 'Z' ? 2 : (d == 'E' ? 1 : 0); }

// Other descriptors score 0, including R and S.
int rule_4c_value(char d) {
  if (d == 'r' || d == 'm') return 2;
  if (d == 's' || d == 'p') return 1;
  return 0;
}

}  // namespace

const CipRuleSet& cip_rule_set() {
  static CipRuleSet set;
  // The set is filled in place after its own construction, which keeps its internal pointers
  // valid. Initialisation of function statics runs once even when several threads arrive together.
  static const bool filled = (fill_rule_set(set), true);
  (void)filled;
  return set;
}

const CipRuleList& like_unlike_list(char reference) {
  const CipRuleSet& s = cip_rule_set();
  return reference == 'S' ? s.like_unlike_s : s.like_unlike_r;
}

const CipRuleList& r_over_s_list(char reference) {
  const CipRuleSet& s = cip_rule_set();
  return reference == 'S' ? s.r_over_s_s : s.r_over_s_r;
}

int CipDigraph::compare_nodes(const CipRule& rule, const CipNode* a, const CipNode* b,
                              bool top) {
  switch (rule.type) {
    case 0:
      return sign_of(a->rank_number - b->rank_number);
    case 1: {
      const bool da = a->kind == CipNodeKind::RingDuplicate;
      const bool db = b->kind == CipNodeKind::RingDuplicate;
      // A ring duplicate outranks any other node. Between two of them the smaller dup_depth wins,
      // so 1 beats 3.
      if (da != db) return da ? 1 : -1;
      if (da && a->dup_depth != b->dup_depth) return a->dup_depth < b->dup_depth ? 1 : -1;
      return 0;
    }
    case 2:
      // Masses are compared only if at least one node carries an isotope label; two unlabelled
      // nodes tie whatever their masses.
      if (a->isotope == 0 && b->isotope == 0) return 0;
      return sign_of(a->mass - b->mass);
    case 3:
      return sign_of(ez_value(a->descriptor) - ez_value(b->descriptor));
    case 4:
      return sign_of(cip_descriptor_class(a->descriptor) - cip_descriptor_class(b->descriptor));
    case 5:
      return top ? compare_like_unlike_branches(const_cast<CipNode*>(a), const_cast<CipNode*>(b))
                 : 0;
    case 6:
      return sign_of(rule_4c_value(a->descriptor) - rule_4c_value(b->descriptor));
    case 7:
      return top ? compare_r_over_s(const_cast<CipNode*>(a), const_cast<CipNode*>(b)) : 0;
    case 8: {
      if (chosen_atom_ < 0) return 0;
      const bool ca = a->atom == chosen_atom_, cb = b->atom == chosen_atom_;
      if (ca == cb) return 0;
      // Strength 2 lets rank tell a decision made by the chosen atom from an ordinary one.
      return ca ? 2 : -2;
    }
    case 9: {
      // A node without a descriptor ties with everything. With reference R, M against S gives +1,
      // since M has the sense of R.
      if (!a->descriptor || !b->descriptor) return 0;
      const bool ra = cip_descriptor_sense(a->descriptor) == rule.reference;
      const bool rb = cip_descriptor_sense(b->descriptor) == rule.reference;
      if (ra == rb) return 0;
      return ra ? 1 : -1;
    }
    default:
      return 0;
  }
}

// Looks at the nodes' own values only, not their subtrees. A node moves up only when strictly
// higher, so ties keep their incoming order.
void CipDigraph::sort_in_place(std::vector<CipNode*>& out, const CipRule& rule) {
  const CipRuleList& prefix = *rule.prefix;
  auto compare = [&](const CipNode* x, const CipNode* y) {
    for (const CipRule* r : prefix.rules) {
      if (r->type == 5 || r->type == 7) continue;
      if (r->type == 8 && chosen_atom_ < 0) continue;
      const int c = compare_nodes(*r, x, y, false);
      if (c != 0) return c;
    }
    return 0;
  };
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && compare(out[j], out[j - 1]) > 0; --j) std::swap(out[j], out[j - 1]);
}

// Counts one per pair of branches or roots, not per node pair met in the walk. The comparison
// after number 100000 in one digraph throws.
void CipDigraph::count_comparison() {
  ++comparison_count_;
  ++counters_.comparisons;
  if (comparison_count_ > kMaxComparisons || counters_.comparisons > kMaxCallComparisons)
    cip_fail();
}

int CipDigraph::compare_hierarchically(const CipRule& rule, CipNode* a, CipDigraph& other,
                                       CipNode* b) {
  // The queues run in step: qa[i] and qb[i] are partners that have tied so far. They grow inside
  // the loop, which makes the walk breadth first.
  std::vector<CipNode*> qa{a}, qb{b};
  std::vector<CipNode*> sa, sb;
  for (size_t i = 0; i < qa.size(); ++i) {
    branches_into(qa[i], sa);
    other.branches_into(qb[i], sb);
    sort_in_place(sa, rule);
    other.sort_in_place(sb, rule);
    const size_t n = std::min(sa.size(), sb.size());
    for (size_t k = 0; k < n; ++k) {
      const int c = compare_nodes(rule, sa[k], sb[k], false);
      if (c != 0) return c;
    }
    // Reached when all paired nodes tie, so the longer set wins: numbers 6, 1 against 6 give +1.
    if (sa.size() != sb.size()) return sa.size() > sb.size() ? 1 : -1;
    // The two subtrees are disjoint, so ranking one never touches the other's cache.
    const std::vector<CipNode*>& ra = ranked_branches(qa[i], *rule.prefix).order;
    const std::vector<CipNode*>& rb = other.ranked_branches(qb[i], *rule.prefix).order;
    for (size_t j = 0; j < ra.size() && j < rb.size(); ++j) {
      const int c = compare_nodes(rule, ra[j], rb[j], false);
      if (c != 0) return c;
      // Pairs are queued in rank order, so in the next sphere the branches of higher-ranked nodes
      // are examined first.
      qa.push_back(ra[j]);
      qb.push_back(rb[j]);
    }
  }
  return 0;
}

int CipDigraph::compare_branches(const CipRule& rule, CipNode* p, CipNode* a, CipNode* b) {
  count_comparison();
  const bool top = p == viewing_root_;
  const int r = compare_nodes(rule, a, b, top);
  // Root-only rules stop here, so away from the viewing root they tie without a walk.
  if (r != 0 || rule.root_only) return r;
  return compare_hierarchically(rule, a, *this, b);
}

int CipDigraph::compare_roots(const CipRule& rule, CipNode* a, CipDigraph& other, CipNode* b) {
  count_comparison();
  const int r = compare_nodes(rule, a, b, false);
  if (r != 0) return r;
  return compare_hierarchically(rule, a, other, b);
}

int CipDigraph::compare_by_rules(CipNode* p, CipNode* a, CipNode* b, const CipRuleList& list) {
  for (const CipRule* rule : list.rules) {
    // The chosen-atom rule comes last in the full list, so with no atom chosen the result is a
    // tie.
    if (rule->type == 8 && chosen_atom_ < 0) return 0;
    const int r = compare_branches(*rule, p, a, b);
    if (r != 0) return r;
  }
  return 0;
}

// An insertion sort in which the first rule to decide settles each pair. A tie ends the shift,
// keeps the incoming order and clears all_distinct.
CipRanking CipDigraph::rank(CipNode* p, std::vector<CipNode*> list, const CipRuleList& rules) {
  CipRanking ranking;
  ranking.order = std::move(list);
  ranking.all_distinct = true;
  int strong = 0;
  auto& order = ranking.order;
  for (size_t i = 1; i < order.size(); ++i) {
    for (size_t j = i; j > 0; --j) {
      int r = 0;
      for (const CipRule* rule : rules.rules) {
        if (rule->type == 8 && chosen_atom_ < 0) break;
        r = compare_branches(*rule, p, order[j - 1], order[j]);
        if (r != 0) break;
      }
      // Counts decisions and not nodes: a node that moves up two places on the chosen atom adds 2,
      // and one_strong is then false.
      if (std::abs(r) == 2) ++strong;
      if (r == 0) {
        ranking.all_distinct = false;
        break;
      }
      if (r > 0) break;
      std::swap(order[j - 1], order[j]);
    }
  }
  ranking.one_strong = strong == 1;
  ranking.stamp = descriptor_stamp_;
  return ranking;
}

// Lists that ignore stereo stay cached for good; others only while the stamp matches. The
// reference points into the node's vector, so ranking the same node under another list may move
// it.
const CipRanking& CipDigraph::ranked_branches(CipNode* node, const CipRuleList& list) {
  for (auto& [key, ranking] : node->rankings)
    if (key == &list && (!list.uses_stereo || ranking.stamp == descriptor_stamp_)) return ranking;
  CipRanking fresh = rank(node, branches(node), list);
  // A stale entry is overwritten, which keeps one entry per list.
  for (auto& [key, ranking] : node->rankings)
    if (key == &list) {
      ranking = std::move(fresh);
      return ranking;
    }
  if (node->rankings.empty()) node->rankings.reserve(4);
  node->rankings.emplace_back(&list, std::move(fresh));
  return node->rankings.back().second;
}

// Compares neighbours only, so the order must already be ranked. If a beats b and b ties with c,
// the groups are {a} and {b, c}.
std::vector<std::vector<CipNode*>> CipDigraph::group_ties(CipNode* p,
                                                          const std::vector<CipNode*>& order,
                                                          const CipRuleList& list) {
  std::vector<std::vector<CipNode*>> groups;
  for (size_t k = 0; k < order.size(); ++k) {
    bool tie = false;
    if (k > 0) {
      int r = 0;
      for (const CipRule* rule : list.rules) {
        if (rule->type == 8 && chosen_atom_ < 0) break;
        r = compare_branches(*rule, p, order[k - 1], order[k]);
        if (r != 0) break;
      }
      tie = r == 0;
    }
    if (tie)
      groups.back().push_back(order[k]);
    else
      groups.push_back({order[k]});
  }
  return groups;
}

std::vector<std::vector<CipNode*>> CipDigraph::tie_groups(CipNode* p, const CipRanking& ranking,
                                                          const CipRuleList& list) {
  return group_ties(p, ranking.order, list);
}

CipRanking CipDigraph::rank_with_chosen_atom(const CipRanking& ranking, int atom,
                                             const CipRuleList& list) {
  chosen_atom_ = atom;
  // The stamp changes on entry and again on exit, so stereo rankings cached while an atom is
  // chosen are not reused without it, or the other way round.
  ++descriptor_stamp_;
  CipRanking result;
  try {
    result = rank(viewing_root_, ranking.order, list);
  } catch (...) {
    // The choice is undone before rethrowing; otherwise the chosen-atom rule would stay active in
    // later comparisons.
    chosen_atom_ = -1;
    ++descriptor_stamp_;
    throw;
  }
  chosen_atom_ = -1;
  ++descriptor_stamp_;
  return result;
}

}  // namespace quorvane
