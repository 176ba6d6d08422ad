/*
 * Searches a polycycle's bonds for the bracketed bridge descriptor that ranks best and returns the
 * numberings that give it. von_baeyer_polycycle_candidates pairs branch atoms, lists the paths
 * between them and combines three disjoint paths into a main ring and a main bridge.
 * build_von_baeyer_candidate has the remaining atoms and bonds sorted into secondary bridges,
 * numbers the atoms, writes the text and fills a rank key. audited_readings then picks the first
 * text in rank order with a reading that passes the audit. The walks share a per-thread visit
 * counter, which is set on entry to the search and reset on exit. Exceeding a limit gives an empty
 * list rather than a poorer descriptor.
 */
#include "naming/oc/ring_systems/von_baeyer_search.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <tuple>

#include "naming/oc/ring_systems/ring_numberings.h"
#include "platform/environment.h"

namespace quorvane::naming::oc {
namespace {

// A path list that reaches this length counts as incomplete, and its bridgehead pair is skipped.
constexpr int kPathCap = 96;
constexpr int kMaxRings = 8;
constexpr size_t kMaxBranchAtoms = 12;
// Limit for one call of longest_component_path. A walk that uses it up still returns the longest
// path it has met so far.
constexpr int kVisitBudget = 200000;
// Readings built per search: past it the search declines, so a large cage (a
// perhydro coronene) cannot hold the window for seconds.
constexpr int kBuildBudget = 4000;
// Walk steps of the path search between two bridgeheads; a pair whose paths take
// more is dropped like one with too many paths.
constexpr int kPathSteps = 20000;

// Depth-first visits left to the bridge walks of the current search, shared by
// every reading it builds (the walk's own cap is per call); -1 outside a search.
thread_local long search_visits_left = -1;
// Worth ten walks that run to their own limit. When the shared counter reaches 0, the whole search
// gives up.
constexpr long kSearchVisits = 2000000;

// Smaller atom first, the form in which path edges are compared with the bond set. The bonds
// passed in have to be stored the same way, or main-ring bonds would be taken for outside ones.
std::pair<int, int> ordered(int a, int b) { return a < b ? std::make_pair(a, b) : std::make_pair(b, a); }

bool vb_trace_enabled() {
  // The switch is read once, at the first call, so later changes to it have no effect in a running
  // process.
  static const bool on = platform::switch_on(platform::Switch::von_baeyer_trace);
  return on;
}

std::string path_text(const std::vector<int>& p) {
  if (p.empty()) return "(none)";
  std::string out;
  for (size_t i = 0; i < p.size(); ++i) out += (i ? "-" : "") + std::to_string(p[i]);
  return out;
}

void trace_vb_reject(const std::string& reason, const std::vector<int>& b1, const std::vector<int>& b2,
                     const std::vector<int>& m) {
  if (vb_trace_enabled())
    std::fprintf(stderr, "[vb] reject %-42s ring1=%s ring2=%s bridge=%s\n", reason.c_str(), path_text(b1).c_str(),
                 path_text(b2).c_str(), path_text(m).c_str());
}

// Joins neighbours in the list but not the last atom to the first, so a ring is covered by the
// union of its two branches. A path of one atom or none gives no edge.
EdgeSet path_edge_set(const std::vector<int>& p) {
  EdgeSet e;
  for (size_t i = 1; i < p.size(); ++i) e.insert(ordered(p[i - 1], p[i]));
  return e;
}

// Real locants start at 1, so 0 sorts below them and marks an atom that has not been numbered yet.
int locant_or_zero(const std::map<int, int>& locants, int atom) {
  const auto it = locants.find(atom);
  return it == locants.end() ? 0 : it->second;
}

// Independent first; then the higher of the attachment locants, the higher of
// the lower ones, the larger bridge.
bool bridge_numbered_before(const SecondaryBridge& x, const SecondaryBridge& y, const std::map<int, int>& loc) {
  if (x.dependent != y.dependent) return !x.dependent;
  const int xa = locant_or_zero(loc, x.attachment_a), xb = locant_or_zero(loc, x.attachment_b);
  const int ya = locant_or_zero(loc, y.attachment_a), yb = locant_or_zero(loc, y.attachment_b);
  // Attachments 3,7 are numbered before 4,5 because 7 is higher than 5, and 3,7 before 1,7 because
  // 3 is higher than 1.
  if (std::max(xa, xb) != std::max(ya, yb)) return std::max(xa, xb) > std::max(ya, yb);
  if (std::min(xa, xb) != std::min(ya, yb)) return std::min(xa, xb) > std::min(ya, yb);
  return x.size > y.size;
}

// The order in the bracket differs from the order of numbering: size counts before locants, and
// low locants come first. Of two independent bridges of equal size, 2,5 is cited before 3,7,
// although 3,7 is numbered first.
bool bridge_cited_before(const SecondaryBridge& x, const SecondaryBridge& y, const std::map<int, int>& loc) {
  if (x.dependent != y.dependent) return !x.dependent;
  if (x.size != y.size) return x.size > y.size;
  const int xa = locant_or_zero(loc, x.attachment_a), xb = locant_or_zero(loc, x.attachment_b);
  const int ya = locant_or_zero(loc, y.attachment_a), yb = locant_or_zero(loc, y.attachment_b);
  return std::make_pair(std::min(xa, xb), std::max(xa, xb)) < std::make_pair(std::min(ya, yb), std::max(ya, yb));
}

// The locant is the position plus one. The map is a snapshot, so it has to be rebuilt after the
// numbering grows.
std::map<int, int> locants_of(const std::vector<int>& numbering) {
  std::map<int, int> loc;
  for (size_t i = 0; i < numbering.size(); ++i) loc[numbering[i]] = int(i) + 1;
  return loc;
}

// Drops both bridgeheads. A direct bond between them, a path of two atoms, has an empty interior.
std::vector<int> interior(const std::vector<int>& p) {
  return p.size() < 2 ? std::vector<int>{} : std::vector<int>(p.begin() + 1, p.end() - 1);
}

}  // namespace

Adjacency ring_adjacency(const std::set<int>& atoms, const EdgeSet& bonds) {
  Adjacency adjacency;
  // An atom without bonds gets an empty entry too, so longest_component_path can use at() for the
  // members of its component.
  for (const int a : atoms) adjacency[a];
  for (const auto& [a, b] : bonds)
    if (atoms.count(a) && atoms.count(b)) {
      adjacency[a].insert(b);
      adjacency[b].insert(a);
    }
  return adjacency;
}

// True when the other atoms fall into two or more pieces once this one is taken out, so that the
// rings on either side meet in this atom alone.
bool is_spiro_cut_atom(int atom, const std::set<int>& atoms, const EdgeSet& bonds) {
  std::set<int> rest = atoms;
  rest.erase(atom);
  return !rest.empty() && connected_components(rest, bonds).size() >= 2;
}

bool polycycle_bridge_search_applies(const Molecule& molecule, const std::set<int>& atoms, const EdgeSet& bonds) {
  // For a connected system, bonds minus atoms plus one is the ring count: 10 atoms with 12 bonds
  // have 3 rings. Systems of one or two rings are turned away here.
  if (int(bonds.size()) - int(atoms.size()) + 1 < 3) return false;
  for (const int a : atoms)
    if (molecule.atom(a).aromatic) return false;
  // A spiro atom has at least two neighbours in each of the parts it joins, so the costlier
  // connectivity test runs just for atoms with four or more.
  for (const auto& [a, neighbours] : ring_adjacency(atoms, bonds))
    if (neighbours.size() >= 4 && is_spiro_cut_atom(a, atoms, bonds)) return false;
  return true;
}

// Lists the simple paths between two atoms, both ends included. Each stack entry carries its own
// path, and a path that reaches the target is stored and not extended. The cap is tested between
// stack entries, so the result can exceed it slightly; callers have to test with >=.
std::vector<std::vector<int>> bridgehead_paths(int from, int to, const Adjacency& adjacency, int cap) {
  std::vector<std::vector<int>> found;
  std::vector<std::pair<int, std::vector<int>>> stack{{from, {from}}};
  int steps = 0;
  while (!stack.empty() && int(found.size()) < cap) {
    if (++steps > kPathSteps) {
      // The loop condition keeps the list below the cap here, so resize pads it with empty paths.
      // They are not real paths, which is why the caller has to check the size before reading any
      // of them.
      found.resize(size_t(cap));  // reported as a full list: the pair is dropped
      break;
    }
    const auto [atom, path] = stack.back();
    stack.pop_back();
    const auto it = adjacency.find(atom);
    if (it == adjacency.end()) continue;
    for (const int e : it->second) {
      if (e == to) {
        std::vector<int> p = path;
        p.push_back(to);
        found.push_back(std::move(p));
      } else if (std::find(path.begin(), path.end(), e) == path.end()) {
        std::vector<int> p = path;
        p.push_back(e);
        stack.emplace_back(e, std::move(p));
      }
    }
  }
  // Longest first, then by atom numbers, so the order does not depend on how the stack was worked
  // off.
  std::stable_sort(found.begin(), found.end(), [](const std::vector<int>& a, const std::vector<int>& b) {
    return a.size() != b.size() ? a.size() > b.size() : a < b;
  });
  return found;
}

// Finds the longest simple path inside a component whose first atom is bonded to one given atom
// and whose last is bonded to the other. Those two atoms are not part of the result. A single atom
// bonded to both gives a path of one; an empty result means that no path was found.
std::vector<int> longest_component_path(const std::set<int>& atoms, int from, int to, const EdgeSet& bonds) {
  const Adjacency adjacency = ring_adjacency(atoms, bonds);
  std::set<int> starts, ends;
  for (const auto& [a, b] : bonds) {
    // Bonds are stored in one direction, so each is read both ways to find the component atom next
    // to either attachment.
    for (const auto& [x, y] : {std::make_pair(a, b), std::make_pair(b, a)}) {
      if (!atoms.count(y)) continue;
      if (x == from) starts.insert(y);
      if (x == to) ends.insert(y);
    }
  }
  std::vector<int> best, path;
  std::set<int> visited;
  int budget = kVisitBudget;
  std::function<void(int)> visit = [&](int atom) {
    // Outside a search the shared counter is -1, which neither stops the walk nor gets
    // decremented; the limit per call still holds.
    if (budget <= 0 || search_visits_left == 0) return;
    --budget;
    if (search_visits_left > 0) --search_visits_left;
    // The strict comparison keeps the first of several equally long paths. Starts and neighbours
    // are visited in ascending order, so the choice is repeatable.
    if (ends.count(atom) && path.size() > best.size()) best = path;
    for (const int n : adjacency.at(atom)) {
      if (visited.count(n)) continue;
      visited.insert(n);
      path.push_back(n);
      visit(n);
      path.pop_back();
      visited.erase(n);
    }
  };
  for (const int s : starts) {
    path = {s};
    visited = {s};
    visit(s);
  }
  return best;
}

// Divides what lies outside the main ring and main bridge into secondary bridges. In each
// connected piece the longest path between two main atoms becomes the independent bridge, and the
// rest has to hang on that path as dependent bridges. The result is written on success alone; on
// failure the caller's list stays as it was and the message gives the reason.
bool classify_secondary_bridges(const std::set<int>& atoms, const EdgeSet& bonds, const std::set<int>& main_atoms,
                                const EdgeSet& outside_bonds, std::vector<SecondaryBridge>& out,
                                std::string* message) {
  const auto fail = [&](const char* text) {
    if (message) *message = text;
    return false;
  };
  std::vector<SecondaryBridge> bridges;
  // An unused bond between two main atoms is an independent bridge of zero atoms.
  for (const auto& [a, b] : outside_bonds)
    if (main_atoms.count(a) && main_atoms.count(b)) bridges.push_back({0, a, b, {}, false});
  std::set<int> outside;
  for (const int a : atoms)
    if (!main_atoms.count(a)) outside.insert(a);
  std::set<int> classified;
  for (const std::set<int>& component : connected_components(outside, bonds)) {
    std::vector<std::pair<int, int>> attachments;
    for (const auto& [a, b] : outside_bonds) {
      if (main_atoms.count(a) && component.count(b)) attachments.emplace_back(a, b);
      if (main_atoms.count(b) && component.count(a)) attachments.emplace_back(b, a);
    }
    std::sort(attachments.begin(), attachments.end());
    std::set<int> main_contacts;
    for (const auto& at : attachments) main_contacts.insert(at.first);
    // A bridge has to end on two different main atoms; a piece held by one cannot be cited as a
    // bridge.
    if (main_contacts.size() < 2) return fail("component has < 2 attachments");
    struct Choice {
      size_t p, q;
      std::vector<int> path;
    };
    std::vector<Choice> choices;
    for (size_t p = 0; p < attachments.size(); ++p)
      for (size_t q = p + 1; q < attachments.size(); ++q) {
        if (attachments[p].first == attachments[q].first) continue;
        // When both bonds start from the same component atom, the bridge between them is that atom
        // alone. It can stand for the whole component just when there is nothing else in it.
        if (attachments[p].second == attachments[q].second && component.size() != 1) continue;
        std::vector<int> path = longest_component_path(component, attachments[p].first, attachments[q].first, bonds);
        if (!path.empty()) choices.push_back({p, q, std::move(path)});
      }
    if (choices.empty()) return fail("no independent secondary bridge");
    // Among equally long paths the pair with the lowest attachment atoms wins, which keeps the
    // choice independent of the order of the bonds.
    std::stable_sort(choices.begin(), choices.end(), [&](const Choice& x, const Choice& y) {
      if (x.path.size() != y.path.size()) return x.path.size() > y.path.size();
      return std::tie(attachments[x.p], attachments[x.q]) < std::tie(attachments[y.p], attachments[y.q]);
    });
    const Choice& win = choices.front();
    if (win.path.empty()) return fail("independent bridge path empty");
    std::vector<SecondaryBridge> own{
        {int(win.path.size()), attachments[win.p].first, attachments[win.q].first, win.path, false}};
    const std::set<int> on_path(win.path.begin(), win.path.end());
    std::set<int> left;
    for (const int a : component)
      if (!on_path.count(a)) left.insert(a);
    std::set<int> dependent_atoms;
    // The atoms off the winning path fall into pieces. Their anchors may be path atoms or main
    // atoms, but at least one has to be a path atom, since that is what makes the bridge
    // dependent.
    for (const std::set<int>& sub : connected_components(left, bonds)) {
      std::set<int> anchors;
      bool touches_path = false;
      for (const auto& [a, b] : bonds)
        for (const auto& [x, y] : {std::make_pair(a, b), std::make_pair(b, a)})
          if (sub.count(x) && (on_path.count(y) || main_atoms.count(y))) {
            anchors.insert(y);
            touches_path = touches_path || on_path.count(y) > 0;
          }
      if (!touches_path) return fail("sub-bridge touches no secondary-bridge atom");
      if (anchors.size() < 2) return fail("dependent sub-bridge has < 2 anchors");
      bool placed = false;
      for (auto i = anchors.begin(); i != anchors.end() && !placed; ++i)
        for (auto j = std::next(i); j != anchors.end() && !placed; ++j) {
          const std::vector<int> span = longest_component_path(sub, *i, *j, bonds);
          // The span has to use up the whole piece. A branched piece cannot be written as one
          // bridge, so if no pair of anchors works, the reading fails.
          if (span.empty() || std::set<int>(span.begin(), span.end()) != sub) continue;
          own.push_back({int(sub.size()), *i, *j, span, true});
          placed = true;
        }
      if (!placed) return fail("dependent sub-bridge span does not cover it");
      dependent_atoms.insert(sub.begin(), sub.end());
    }
    // Bonds from the path to main atoms that neither the winning pair nor a dependent piece has
    // used become dependent bridges of zero atoms, because one of their ends lies on the secondary
    // bridge.
    for (size_t k = 0; k < attachments.size(); ++k) {
      if (k == win.p || k == win.q || dependent_atoms.count(attachments[k].second)) continue;
      const auto [lo, hi] = ordered(attachments[k].first, attachments[k].second);
      own.push_back({0, lo, hi, {}, true});
    }
    bridges.insert(bridges.end(), own.begin(), own.end());
    classified.insert(component.begin(), component.end());
  }
  if (classified != outside) return fail("outside atoms left unclassified");
  out = std::move(bridges);
  return true;
}

// The smaller key ranks first. Sizes are stored negated, so a larger ring or bridge gives a
// smaller value; the asymmetry is stored as it is, so evenly divided rings go first.
bool rank_key_less(const VonBaeyerRankKey& x, const VonBaeyerRankKey& y) {
  if (x.main_ring != y.main_ring) return x.main_ring < y.main_ring;
  if (x.main_bridge != y.main_bridge) return x.main_bridge < y.main_bridge;
  if (x.asymmetry != y.asymmetry) return x.asymmetry < y.asymmetry;
  if (x.independent_sizes != y.independent_sizes) {
    const size_t n = std::min(x.independent_sizes.size(), y.independent_sizes.size());
    for (size_t i = 0; i < n; ++i)
      if (x.independent_sizes[i] != y.independent_sizes[i]) return x.independent_sizes[i] < y.independent_sizes[i];
    // When one list is the start of the other, the longer list goes first: {-2,-1} ranks before
    // {-2}. The plain vector comparison would put them the other way round.
    return x.independent_sizes.size() > y.independent_sizes.size();
  }
  if (x.dependent_count != y.dependent_count) return x.dependent_count < y.dependent_count;
  return std::tie(x.sorted_superscripts, x.superscripts, x.main_numbers) <
         std::tie(y.sorted_superscripts, y.superscripts, y.main_numbers);
}

// Turns one choice of main ring, main bridge and starting bridgehead into a numbered descriptor.
// It returns one candidate, or none if the reading is rejected. The paths are taken by value
// because they are swapped and reversed here.
std::vector<VonBaeyerCandidate> build_von_baeyer_candidate(const Molecule& molecule, const std::set<int>& atoms,
                                                           const EdgeSet& bonds, std::vector<int> b1,
                                                           std::vector<int> b2, std::vector<int> m, int head1,
                                                           int head2, int ring_count, bool audited) {
  // The longer branch takes the low locants. Branches of equal length keep the caller's order, so
  // the caller has to submit both orders.
  if (b2.size() > b1.size()) std::swap(b1, b2);
  for (std::vector<int>* p : {&b1, &b2, &m})
    if (!p->empty() && p->front() != head1) std::reverse(p->begin(), p->end());
  const auto reject = [&](const std::string& reason) {
    trace_vb_reject(reason, b1, b2, m);
    return std::vector<VonBaeyerCandidate>{};
  };
  EdgeSet main_edges;
  std::set<int> main_atoms;
  for (const std::vector<int>* p : {&b1, &b2, &m}) {
    const EdgeSet e = path_edge_set(*p);
    main_edges.insert(e.begin(), e.end());
    main_atoms.insert(p->begin(), p->end());
  }
  EdgeSet outside;
  for (const auto& bond : bonds)
    if (!main_edges.count(bond)) outside.insert(bond);
  std::vector<SecondaryBridge> bridges;
  std::string message;
  if (!classify_secondary_bridges(atoms, bonds, main_atoms, outside, bridges, &message))
    return reject("classify: " + message);
  // Each secondary bridge adds one ring to the two of the main bicycle, so 4 rings need 2 of them.
  // A bond that the classification did not count, such as one between two atoms of a bridge path
  // that are not neighbours in it, shows up as a mismatch here.
  if (ring_count != int(bridges.size()) + 2)
    return reject("bridge count " + std::to_string(bridges.size() + 2) + " != rings " + std::to_string(ring_count));
  // Up the longer branch from head1 to head2, back along the shorter one, then across the main
  // bridge from the head1 side. With paths of 4, 4 and 3 atoms the first branch gets 1 to 4, the
  // second 5 and 6, and the bridge 7.
  std::vector<int> numbering = b1;
  const std::vector<int> b2_inner = interior(b2), m_inner = interior(m);
  numbering.insert(numbering.end(), b2_inner.rbegin(), b2_inner.rend());
  numbering.insert(numbering.end(), m_inner.begin(), m_inner.end());
  std::map<int, int> loc = locants_of(numbering);
  std::vector<SecondaryBridge> numbered;
  std::vector<bool> done(bridges.size(), false);
  while (numbered.size() < bridges.size()) {
    int pick = -1;
    for (size_t i = 0; i < bridges.size(); ++i) {
      // A bridge can be numbered once both its attachment atoms have locants, so a dependent
      // bridge waits for the one it stands on. Newly numbered atoms can change the next pick,
      // hence the fresh search in each round.
      if (done[i] || !loc.count(bridges[i].attachment_a) || !loc.count(bridges[i].attachment_b)) continue;
      if (pick < 0 || bridge_numbered_before(bridges[i], bridges[size_t(pick)], loc)) pick = int(i);
    }
    // Without this exit, bridges whose attachments are never numbered would keep the loop running
    // forever.
    if (pick < 0) return reject("bridge attachment has no locant");
    SecondaryBridge b = bridges[size_t(pick)];
    done[size_t(pick)] = true;
    // The bridge is turned to run from its lower to its higher attachment. Appending its atoms in
    // reverse then numbers them from the end next to the higher one.
    if (loc.at(b.attachment_b) < loc.at(b.attachment_a)) {
      std::swap(b.attachment_a, b.attachment_b);
      std::reverse(b.atoms.begin(), b.atoms.end());
    }
    numbering.insert(numbering.end(), b.atoms.rbegin(), b.atoms.rend());
    loc = locants_of(numbering);
    numbered.push_back(std::move(b));
  }
  // The locants are final now, so sorting for citation changes the text but not the numbering.
  std::stable_sort(numbered.begin(), numbered.end(), [&](const SecondaryBridge& x, const SecondaryBridge& y) {
    return bridge_cited_before(x, y, loc);
  });
  const std::vector<int> main_numbers{int(b1.size()) - 2, int(b2.size()) - 2, int(m.size()) - 2};
  std::string bracket = "[" + std::to_string(main_numbers[0]) + "." + std::to_string(main_numbers[1]) + "." +
                        std::to_string(main_numbers[2]);
  for (const SecondaryBridge& b : numbered)
    bracket += "." + std::to_string(b.size) + "^{" + std::to_string(loc.at(b.attachment_a)) + "," +
               std::to_string(loc.at(b.attachment_b)) + "}";
  bracket += "]";
  const std::string text = polycycle_prefix_text(int(numbered.size()) + 1, bracket);
  NumberingCandidate audit;
  if (audited) {
    audit = audit_polycycle_descriptor(text, numbering, bonds, &molecule);
    if (!audit.audited) {
      std::string reason = "audit " + text;
      for (const std::string& f : audit.failures) reason += " | " + f;
      return reject(reason);
    }
  }
  VonBaeyerRankKey key;
  // A set, because the branches share both bridgeheads: two branches of 4 atoms make a ring of 6,
  // stored as -6.
  std::set<int> ring(b1.begin(), b1.end());
  ring.insert(b2.begin(), b2.end());
  key.main_ring = -int(ring.size());
  key.main_bridge = -int(m_inner.size());
  key.asymmetry = std::abs(main_numbers[0] - main_numbers[1]);
  for (const SecondaryBridge& b : numbered) {
    if (b.dependent) {
      ++key.dependent_count;
    } else {
      key.independent_sizes.push_back(-b.size);
    }
    key.superscripts.push_back(loc.at(b.attachment_a));
    key.superscripts.push_back(loc.at(b.attachment_b));
  }
  // The rank compares the sorted locants before those in citation order, so both lists are kept.
  key.sorted_superscripts = key.superscripts;
  std::sort(key.sorted_superscripts.begin(), key.sorted_superscripts.end());
  key.main_numbers = main_numbers;
  return {VonBaeyerCandidate{text, numbering, main_numbers, numbered, head1, head2, key, std::move(audit)}};
}

namespace {

// The readings that give the name, audited: the first text (in rank order) of
// which a reading passes its audit, and of that text the readings that give the
// heteroatoms the lowest locants, the first criterion of every later numbering
// (a cyclodextrin's 768 readings of one text are 12 at that). In rank order.
std::vector<VonBaeyerCandidate> audited_readings(const Molecule& molecule, const EdgeSet& bonds,
                                                 std::vector<VonBaeyerCandidate>& ranked) {
  for (size_t first = 0; first < ranked.size();) {
    // Neighbouring candidates with the same text form one group, which is judged as a whole before
    // the next text gets its turn.
    size_t end = first;
    while (end < ranked.size() && ranked[end].text == ranked[first].text) ++end;
    std::vector<std::pair<std::vector<std::vector<int>>, size_t>> by_hetero;
    for (size_t i = first; i < end; ++i) {
      std::vector<std::vector<int>> key;
      try {
        key = heteroatom_locant_groups(molecule, ranked[i].numbering, true);
      } catch (const std::exception&) {
        // An element without a replacement prefix: every reading is audited.
      }
      by_hetero.emplace_back(std::move(key), i);
    }
    std::stable_sort(by_hetero.begin(), by_hetero.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<size_t> passed;
    const std::vector<std::vector<int>>* passed_key = nullptr;
    for (const auto& [key, i] : by_hetero) {
      // Once a reading has passed, those with the same heteroatom locants are still audited and
      // the rest are skipped. As long as none has passed, the next higher locants are tried.
      if (passed_key && key != *passed_key) break;
      VonBaeyerCandidate& c = ranked[i];
      c.audit = audit_polycycle_descriptor(c.text, c.numbering, bonds, &molecule);
      if (c.audit.audited) {
        passed.push_back(i);
        // Points into by_hetero, which stays unchanged while the loop runs.
        passed_key = &key;
      } else if (vb_trace_enabled()) {
        std::string reason = "audit " + c.text;
        for (const std::string& f : c.audit.failures) reason += " | " + f;
        trace_vb_reject(reason, {}, {}, {});
      }
    }
    if (!passed.empty()) {
      std::sort(passed.begin(), passed.end());
      std::vector<VonBaeyerCandidate> out;
      for (const size_t i : passed) out.push_back(std::move(ranked[i]));
      return out;
    }
    first = end;
  }
  return {};
}

}  // namespace

std::vector<VonBaeyerCandidate> von_baeyer_polycycle_candidates(const Molecule& molecule, const std::set<int>& atoms,
                                                                const EdgeSet& bonds) {
  if (!polycycle_bridge_search_applies(molecule, atoms, bonds)) return {};
  const Adjacency adjacency = ring_adjacency(atoms, bonds);
  const int rings = int(bonds.size()) - int(atoms.size()) + 1;
  std::vector<int> branches;
  for (const auto& [a, n] : adjacency)
    if (n.size() >= 3) branches.push_back(a);
  if (rings > kMaxRings || branches.size() > kMaxBranchAtoms) return {};
  // The destructor restores -1 on each return and on exceptions, so a later call to
  // longest_component_path on this thread does not run on what is left of this search's allowance.
  struct VisitScope {
    VisitScope() { search_visits_left = kSearchVisits; }
    ~VisitScope() { search_visits_left = -1; }
  } scope;
  // Every reading: two branches, the main bridge and the bridgehead that takes
  // locant 1. A reading's main ring and main bridge are the first keys of its rank
  // and fix its text's main numbers, so only the readings of the best pair that
  // builds can give the name; worse ones are not built.
  struct Reading {
    std::pair<int, int> key;  // main ring, main bridge, both negated
    const std::vector<int>* x;
    const std::vector<int>* y;
    const std::vector<int>* bridge;
    int h1, h2;
  };
  // Growing a deque at its end leaves references to its elements valid, so the path pointers in
  // the readings hold while further pairs are added.
  std::deque<std::vector<std::vector<int>>> pair_paths;  // the readings point into it
  std::vector<Reading> readings;
  for (size_t i = 0; i < branches.size(); ++i)
    for (size_t j = i + 1; j < branches.size(); ++j) {
      const int g = branches[i], h = branches[j];
      const std::vector<std::vector<int>>& paths = pair_paths.emplace_back(bridgehead_paths(g, h, adjacency, kPathCap));
      // A cut-off list may lack the longest path, so the pair is dropped rather than read from
      // partial data.
      if (int(paths.size()) >= kPathCap) {
        if (vb_trace_enabled())
          std::fprintf(stderr, "[vb] reject path cap (%d) for bridgehead pair %d,%d\n", kPathCap, g, h);
        continue;
      }
      // Every path runs from g to h, so three form a bicycle when their interiors
      // are pairwise disjoint; the pairs are tested once.
      std::vector<std::vector<int>> inner;
      for (const std::vector<int>& p : paths) {
        std::vector<int> in = interior(p);
        std::sort(in.begin(), in.end());
        inner.push_back(std::move(in));
      }
      std::vector<std::vector<bool>> disjoint(paths.size(), std::vector<bool>(paths.size(), false));
      for (size_t a = 0; a < paths.size(); ++a)
        for (size_t b = a + 1; b < paths.size(); ++b) {
          std::vector<int> common;
          std::set_intersection(inner[a].begin(), inner[a].end(), inner[b].begin(), inner[b].end(),
                                std::back_inserter(common));
          disjoint[a][b] = disjoint[b][a] = common.empty();
        }
      for (size_t o = 0; o < paths.size(); ++o)
        for (size_t t = o + 1; t < paths.size(); ++t) {
          if (!disjoint[o][t]) continue;
          for (size_t u = t + 1; u < paths.size(); ++u) {
            if (!disjoint[o][u] || !disjoint[t][u]) continue;
            if (vb_trace_enabled())
              std::fprintf(stderr, "[vb] triple %d,%d interiors %d/%d/%d\n", g, h, int(paths[o].size()) - 2,
                           int(paths[t].size()) - 2, int(paths[u].size()) - 2);
            const size_t triple[3] = {o, t, u};
            // Each of the three paths serves once as the main bridge while the other two form the
            // main ring.
            for (int mb = 0; mb < 3; ++mb) {
              std::vector<size_t> others;
              for (int k = 0; k < 3; ++k)
                if (k != mb) others.push_back(triple[k]);
              const std::vector<int>& main_bridge = paths[triple[mb]];
              const std::vector<int>& x = paths[others[0]];
              const std::vector<int>& y = paths[others[1]];
              // Both branches contain both bridgeheads, so two are subtracted. Paths of 5, 4 and 3
              // atoms give {-7,-1} with the shortest as the bridge and {-5,-3} with the longest;
              // the first sorts ahead.
              const std::pair<int, int> key{-int(x.size() + y.size() - 2), -int(main_bridge.size() - 2)};
              for (const auto& [h1, h2] : {std::make_pair(g, h), std::make_pair(h, g)}) {
                readings.push_back({key, &x, &y, &main_bridge, h1, h2});
                // With unequal branches the builder puts the longer one first, so the swapped
                // reading would repeat the same result. With equal ones it gives a different
                // numbering.
                if (x.size() == y.size()) readings.push_back({key, &y, &x, &main_bridge, h1, h2});
              }
            }
          }
        }
    }
  // The distinct keys in ascending order: largest main ring first, then largest main bridge.
  std::vector<std::pair<int, int>> keys;
  for (const Reading& r : readings) keys.push_back(r.key);
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  int builds = 0;
  for (const std::pair<int, int>& level : keys) {
    std::vector<VonBaeyerCandidate> unique;
    for (const Reading& r : readings) {
      if (r.key != level) continue;
      ++builds;
      // Built without an audit, since audited_readings checks just the candidates that can still
      // win.
      for (VonBaeyerCandidate& v :
           build_von_baeyer_candidate(molecule, atoms, bonds, *r.x, *r.y, *r.bridge, r.h1, r.h2, rings, false)) {
        const bool seen = std::any_of(unique.begin(), unique.end(), [&](const VonBaeyerCandidate& u) {
          return u.text == v.text && u.numbering == v.numbering;
        });
        if (!seen) unique.push_back(std::move(v));
      }
      // The build count runs on across the levels. Candidates collected so far are discarded,
      // because a walk that was cut short may have missed a longer bridge and readings not yet
      // built may rank higher.
      if (builds > kBuildBudget || search_visits_left == 0) {
        if (vb_trace_enabled()) std::fprintf(stderr, "[vb] reject search budget\n");
        return {};
      }
    }
    std::stable_sort(unique.begin(), unique.end(), [](const VonBaeyerCandidate& a, const VonBaeyerCandidate& b) {
      return rank_key_less(a.rank, b.rank);
    });
    // Later levels have a smaller main ring or main bridge, so the first level with an audited
    // reading settles the result.
    if (std::vector<VonBaeyerCandidate> out = audited_readings(molecule, bonds, unique); !out.empty()) return out;
  }
  return {};
}

}  // namespace quorvane::naming::oc
