// Rules 4b (like descriptor pairs above unlike ones) and 5 ('R'-like above
// 'S'-like): comparisons of two branches of the viewing root by the pattern of
// auxiliary descriptors inside them.
#include <algorithm>
#include <limits>

#include "chem/cip_digraph.h"
#include "chem/cip_rules.h"

namespace quorvane {

namespace {

// Atom nodes that continue a sequence: more than one neighbour in the tree.
bool qualifies(CipDigraph& dg, CipNode* node) {
  // Duplicate nodes and implicit hydrogens end a branch here, whatever their position in the tree.
  if (node->kind != CipNodeKind::Atom) return false;
  // The parent counts as one neighbour, so a terminal atom reaches only 0 + 1 = 1 and is dropped,
  // while a chain atom with one child reaches 2 and stays.
  return dg.expand(node).size() + (node->parent ? 1 : 0) > 1;
}

}  // namespace

// Position 0 of each string is its own reference, so the strings are compared by like/unlike
// pattern and not by letter. For "RRS" against "SSS", position 1 is like in both, position 2 is
// unlike in the first only, and the result is -1. Unequal lengths go to cip_fail.
int compare_like_unlike(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) cip_fail();
  for (size_t i = 1; i < a.size(); ++i) {
    const bool la = a[i] == a[0], lb = b[i] == b[0];
    if (la != lb) return la ? 1 : -1;
  }
  return 0;
}

std::vector<CipNode*> CipDigraph::qualifying_ranked(CipNode* node, const CipRuleList& list) {
  const std::vector<CipNode*> order = ranked_branches(node, list).order;
  std::vector<CipNode*> out;
  out.reserve(order.size());
  for (CipNode* n : order)
    if (qualifies(*this, n)) out.push_back(n);
  return out;
}

// Searches the branch level by level, each level being a list of tied groups in rank order. The
// first group that holds any R-like or S-like descriptor settles the answer, so lower groups and
// deeper levels are not looked at.
std::vector<char> CipDigraph::reference_descriptors(CipNode* branch) {
  const CipRuleList& list = cip_rule_set().prefixes[5];
  std::vector<std::vector<CipNode*>> level{{branch}};
  for (;;) {
    for (const auto& group : level) {
      // The majority in the group gives the reference: two R-like and one S-like give {'R'}. Equal
      // counts leave both letters as candidates, and callers then build one sequence for each.
      int r = 0, s = 0;
      for (const CipNode* n : group) {
        const char sense = cip_descriptor_sense(n->descriptor);
        if (sense == 'R') ++r;
        if (sense == 'S') ++s;
      }
      if (r + s > 0) {
        if (r > s) return {'R'};
        if (s > r) return {'S'};
        return {'R', 'S'};
      }
    }
    std::vector<std::vector<CipNode*>> next;
    for (const auto& group : level) {
      std::vector<std::vector<std::vector<CipNode*>>> per_node;
      // The maximum value means that no node of the group has been split yet. Every later node
      // must split into as many tie groups as the first, because the groups are joined by index
      // below.
      size_t count = std::numeric_limits<size_t>::max();
      for (CipNode* n : group) {
        auto groups = group_ties(n, qualifying_ranked(n, list), list);
        if (count == std::numeric_limits<size_t>::max())
          count = groups.size();
        else if (groups.size() != count)
          cip_fail();
        per_node.push_back(std::move(groups));
      }
      if (count == std::numeric_limits<size_t>::max()) continue;
      // Tie group k of every node merges into one group: two tied nodes that each split into
      // groups of one and two give joined groups of two and four.
      for (size_t k = 0; k < count; ++k) {
        std::vector<CipNode*> joined;
        for (const auto& groups : per_node)
          joined.insert(joined.end(), groups[k].begin(), groups[k].end());
        next.push_back(std::move(joined));
      }
    }
    // The branch is exhausted without a descriptor, so there is no reference; an empty result is a
    // valid outcome that callers must handle.
    if (next.empty()) return {};
    level = std::move(next);
  }
}

std::string CipDigraph::descriptor_sequence(CipNode* branch, char reference,
                                            const CipRuleList& list) {
  std::string sequence(1, reference);
  std::vector<CipNode*> queue{branch};
  // The queue grows inside the loop, which gives breadth-first order. Indexing stays valid when
  // push_back reallocates, as an iterator would not.
  for (size_t i = 0; i < queue.size(); ++i) {
    CipNode* n = queue[i];
    const char sense = cip_descriptor_sense(n->descriptor);
    // A node without a sense adds no character, yet its children are still queued.
    if (sense) sequence += sense;
    for (CipNode* x : qualifying_ranked(n, list)) queue.push_back(x);
  }
  return sequence;
}

std::vector<std::string> CipDigraph::descriptor_sequences(CipNode* branch,
                                                          const std::vector<char>& refs) {
  std::vector<std::string> out;
  // Each reference ranks the branches with its own list, so the two sequences can visit nodes in
  // different orders. The insertion sort below then puts the better sequence first.
  for (char ref : refs) out.push_back(descriptor_sequence(branch, ref, like_unlike_list(ref)));
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && compare_like_unlike(out[j], out[j - 1]) > 0; --j)
      std::swap(out[j], out[j - 1]);
  return out;
}

int CipDigraph::compare_like_unlike_branches(CipNode* a, CipNode* b) {
  const std::vector<char> ra = reference_descriptors(a);
  const std::vector<char> rb = reference_descriptors(b);
  if (ra.empty() != rb.empty()) cip_fail();
  // With one reference on each side the two walks advance in step, node against node. A node
  // without a descriptor holds its place and counts as not like, whereas the string form skips it.
  if (ra.size() == 1 && rb.size() == 1) {
    const CipRuleList& la_list = like_unlike_list(ra[0]);
    const CipRuleList& lb_list = like_unlike_list(rb[0]);
    std::vector<CipNode*> qa{a}, qb{b};
    for (size_t k = 0; k < qa.size() && k < qb.size(); ++k) {
      const bool la = cip_descriptor_sense(qa[k]->descriptor) == ra[0];
      const bool lb = cip_descriptor_sense(qb[k]->descriptor) == rb[0];
      if (la != lb) return la ? 1 : -1;
      // Children are queued only after the current pair has tied, so neither branch is ranked
      // further than the decision needs.
      for (CipNode* x : qualifying_ranked(qa[k], la_list)) qa.push_back(x);
      for (CipNode* x : qualifying_ranked(qb[k], lb_list)) qb.push_back(x);
    }
    return 0;
  }
  const std::vector<std::string> sa = descriptor_sequences(a, ra);
  const std::vector<std::string> sb = descriptor_sequences(b, rb);
  // Best is compared with best. If one side has two sequences and the other has one, only the
  // first pair counts; two empty lists give 0.
  for (size_t i = 0; i < sa.size() && i < sb.size(); ++i) {
    const int c = compare_like_unlike(sa[i], sb[i]);
    if (c != 0) return c;
  }
  return 0;
}

// The sign tells which branch wins with reference 'R'; the size tells whether reference 'S'
// agrees. For R against S, "RR" beats "RS" but "SR" loses to "SS", so the result is 2. A win under
// both references gives 1, and a tie under 'R' gives 0 whatever 'S' says.
int CipDigraph::compare_r_over_s(CipNode* a, CipNode* b) {
  const std::string ar = descriptor_sequence(a, 'R', r_over_s_list('R'));
  const std::string br = descriptor_sequence(b, 'R', r_over_s_list('R'));
  const std::string as = descriptor_sequence(a, 'S', r_over_s_list('S'));
  const std::string bs = descriptor_sequence(b, 'S', r_over_s_list('S'));
  const int cr = compare_like_unlike(ar, br);
  const int cs = compare_like_unlike(as, bs);
  if (cr == 0) return 0;
  if (cr > 0) return cs > 0 ? 1 : 2;
  return cs < 0 ? -1 : -2;
}

}  // namespace quorvane
