/*
 * Fits graph templates onto the atoms of a ring system by backtracking and turns the best fits
 * into numberings of a named parent. match_retained_fused_templates skips templates whose element
 * and degree signature differs, lets match_retained_fused_template search the rest, and sorts the
 * fits by RankKey. match_retained_fused_parent puts the derivative gate before and after that
 * search, takes the name from the first accepted fit and collects the numberings that suit the
 * substituted atoms. Candidates hold pointers to their templates, so the template list must
 * outlive them.
 */
#include "naming/oc/retained/retained_fused_matching.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <tuple>

#include "naming/oc/base/namer_rules.h"

namespace quorvane::naming::oc {
namespace {

bool carries_hydrogen(const Molecule::Atom& a) { return a.explicit_h + a.total_h > 0; }

bool is_chalcogen(const std::string& s) { return s == "O" || s == "S" || s == "Se" || s == "Te"; }

using KeyList = std::vector<std::pair<int, std::string>>;

// Ranking key of a fit, smaller being better. Fits of one template share priority, heteroatom and
// fusion locants and name, so they are told apart by the indicated hydrogen and finally by the
// atom indices, which keep the order deterministic for symmetrical rings.
struct RankKey {
  int priority;
  KeyList indicated;
  KeyList hetero;
  KeyList fusion;
  std::string name;
  std::vector<int> atoms;
  bool operator<(const RankKey& o) const {
    return std::tie(priority, indicated, hetero, fusion, name, atoms) <
           std::tie(o.priority, o.indicated, o.hetero, o.fusion, o.name, o.atoms);
  }
};

RankKey rank_key(const RetainedFusedCandidate& c) {
  RankKey k;
  k.priority = c.tmpl->priority;
  k.indicated = template_locant_keys(c.indicated_h);
  std::vector<std::string> hetero;
  for (const RetainedFusedTemplateAtom& a : c.tmpl->atoms)
    if (a.symbol != "C") hetero.push_back(a.locant);
  k.hetero = template_locant_keys(hetero);
  k.fusion = template_locant_keys(c.tmpl->fusion_atoms);
  k.name = c.tmpl->name;
  // Atoms are listed in template locant order, so two fits are compared position by position.
  for (const std::string& l : c.tmpl->locants) k.atoms.push_back(c.locant_atoms.at(l));
  return k;
}

// Picks exactly c positions of the drawn ring to carry indicated hydrogen: non-chalcogen atoms
// whose ring bonds are all single, preferably not carbonyl carbons. It returns false and leaves
// out alone when the number cannot be made to agree.
bool derive_indicated_hydrogen(const Molecule& m, const RetainedFusedTemplate& t, const std::map<std::string, int>& at,
                               const std::set<int>& set, int c, std::vector<std::string>& out) {
  std::vector<std::string> collected;
  for (const std::string& l : t.locants) {
    const RetainedFusedTemplateAtom* a = t.atom_at_locant(l);
    if (a && !is_chalcogen(a->symbol) && ring_bonds_all_single(m, at.at(l), set)) collected.push_back(l);
  }
  if (int(collected.size()) < c) return false;
  std::vector<std::string> kept;
  for (const std::string& l : collected)
    if (!is_carbonyl_carbon(m, at.at(l))) kept.push_back(l);
  // Carbonyl carbons come back when the others are too few. With positions 1 and 3 collected and 3
  // a carbonyl, c = 1 keeps {1}, while c = 2 finds one left and takes both.
  if (int(kept.size()) < c) kept = collected;
  if (int(kept.size()) != c) return false;
  std::stable_sort(kept.begin(), kept.end(),
                   [](const std::string& a, const std::string& b) { return template_locant_key(a) < template_locant_key(b); });
  out = kept;
  return true;
}

}  // namespace

// Splits a locant into number and suffix so that it sorts numerically: "4a" gives {4, "a"}, which
// falls between "4" and "5", and "10" comes after "2". A locant without a leading digit gets 10000
// and so sorts behind ordinary numbers.
std::pair<int, std::string> template_locant_key(const std::string& locant) {
  size_t i = 0;
  while (i < locant.size() && locant[i] >= '0' && locant[i] <= '9') ++i;
  if (i == 0) return {10000, locant};
  return {std::stoi(locant.substr(0, i)), locant.substr(i)};
}

KeyList template_locant_keys(const std::vector<std::string>& locants) {
  KeyList out;
  for (const std::string& l : locants) out.push_back(template_locant_key(l));
  return out;
}

// An empty set means that bonds to all neighbours count. With a ring set, bonds leaving the ring
// are ignored, so a ring carbon with an exocyclic C=O can still pass.
bool ring_bonds_all_single(const Molecule& m, int atom, const std::set<int>& set) {
  for (const int n : m.neighbors(atom)) {
    if (!set.empty() && !set.count(n)) continue;
    const Molecule::Bond* b = m.bond_between(atom, n);
    if (b && b->order != 1) return false;
  }
  return true;
}

// Uses the same convention for an empty set as ring_bonds_all_single.
bool has_two_ring_double_bonds(const Molecule& m, int atom, const std::set<int>& set) {
  int doubles = 0;
  for (const int n : m.neighbors(atom)) {
    if (!set.empty() && !set.count(n)) continue;
    const Molecule::Bond* b = m.bond_between(atom, n);
    doubles += b && b->order == 2;
  }
  return doubles > 1;
}

// Looks at all neighbours, so the oxygen may lie inside or outside the ring.
bool is_carbonyl_carbon(const Molecule& m, int atom) {
  if (m.atom(atom).symbol != "C") return false;
  for (const int n : m.neighbors(atom)) {
    const Molecule::Bond* b = m.bond_between(atom, n);
    if (m.atom(n).symbol == "O" && b && b->order == 2) return true;
  }
  return false;
}

// Rejects on whole-ring properties first, then lists the ring atoms possible for each locant, and
// last searches for complete assignments. An empty result means no fit. The candidates keep the
// address of t, so a temporary template must not be passed.
std::vector<RetainedFusedCandidate> match_retained_fused_template(const Molecule& m, const std::set<int>& ring,
                                                                  const RetainedFusedTemplate& t, bool relaxed) {
  std::vector<RetainedFusedCandidate> out;
  if (t.atoms.size() != ring.size()) return out;
  // A template without aromatic positions describes a saturated skeleton, so one multiple bond
  // within the ring rules it out.
  const bool any_aromatic = std::any_of(t.atoms.begin(), t.atoms.end(), [](const auto& a) { return a.aromatic; });
  if (!any_aromatic)
    for (const int a : ring)
      if (!ring_bonds_all_single(m, a, ring)) return out;
  std::map<int, int> ring_degree;
  for (const int a : ring) {
    int d = 0;
    for (const int n : m.neighbors(a)) d += ring.count(n) > 0;
    ring_degree[a] = d;
  }
  // A name that implies stereochemistry is withheld unless each ring atom with three or more ring
  // neighbours carries a CIP label or a chirality mark.
  if (t.implied_stereo)
    for (const int a : ring)
      if (ring_degree[a] >= 3 && m.atom(a).cip_label.empty() && m.atom(a).chirality.empty()) return out;
  std::map<std::string, std::set<std::string>> adjacency;
  for (const std::string& l : t.locants) adjacency[l];
  for (const RetainedFusedTemplateBond& b : t.bonds) {
    adjacency[b.first].insert(b.second);
    adjacency[b.second].insert(b.first);
  }
  std::vector<std::string> order = t.locants;
  const auto symbol_of = [&](const std::string& l) { return t.atom_at_locant(l)->symbol; };
  // Highly connected positions and heteroatoms go first because they have few possible atoms,
  // which cuts dead branches early. The final string comparison just fixes the order, so "10"
  // coming before "2" does no harm.
  std::sort(order.begin(), order.end(), [&](const std::string& a, const std::string& b) {
    const size_t da = adjacency[a].size(), db = adjacency[b].size();
    if (da != db) return da > db;
    const bool ha = symbol_of(a) != "C", hb = symbol_of(b) != "C";
    if (ha != hb) return ha;
    return a < b;
  });
  std::map<std::string, std::vector<int>> possible;
  for (const std::string& l : order) {
    const RetainedFusedTemplateAtom& a = *t.atom_at_locant(l);
    for (const int k : ring) {
      const Molecule::Atom& ka = m.atom(k);
      if (ka.symbol != a.symbol) continue;
      // Charge is compared where the template states one. A template position of charge 0 also
      // takes a charged atom, which match_retained_fused_parent has excluded beforehand.
      if (a.charge != 0 && ka.charge != a.charge) continue;
      // An aromatic position accepts an atom flagged aromatic, one with a ring bond that is not
      // single, or a carbonyl carbon. The relaxed mode drops this demand, so hydrogenated rings
      // fit as well.
      if (a.aromatic && !ka.aromatic && ring_bonds_all_single(m, k, ring) && !relaxed && !is_carbonyl_carbon(m, k))
        continue;
      if (has_two_ring_double_bonds(m, k, ring)) continue;
      if (a.default_h && !carries_hydrogen(ka)) continue;
      if (a.saturated && !ring_bonds_all_single(m, k, ring)) continue;
      // With equal sizes and all bonds matched later, an atom with another number of ring
      // neighbours could never complete a fit, so it is dropped here.
      if (int(adjacency[l].size()) != ring_degree[k]) continue;
      possible[l].push_back(k);
    }
    if (possible[l].empty()) return out;
  }
  std::map<std::string, int> assigned;
  std::set<int> used;
  std::vector<std::map<std::string, int>> found;
  // Depth d places locant order[d]. The cap is tested on entry and again in the loop, so the
  // recursion unwinds quickly once a symmetrical system has produced enough fits.
  std::function<void(size_t)> search = [&](size_t d) {
    if (found.size() >= size_t(kTemplateAssignmentCap)) return;
    if (d == order.size()) {
      found.push_back(assigned);
      return;
    }
    const std::string& l = order[d];
    for (const int k : possible[l]) {
      if (found.size() >= size_t(kTemplateAssignmentCap)) return;
      if (used.count(k)) continue;
      bool agrees = true;
      // Bonds and non-bonds must both agree with the atoms already placed. Each pair is checked
      // once, when its later member is placed, so a complete assignment needs no further check.
      for (const auto& [l2, k2] : assigned)
        if ((adjacency[l].count(l2) > 0) != (m.bond_between(k, k2) != nullptr)) {
          agrees = false;
          break;
        }
      if (!agrees) continue;
      assigned[l] = k;
      used.insert(k);
      search(d + 1);
      // Both records are undone together; otherwise the next atom tried for this locant would meet
      // stale neighbours.
      assigned.erase(l);
      used.erase(k);
    }
  };
  search(0);
  const int c = t.hydrogen_position_count();
  for (const std::map<std::string, int>& a : found) {
    RetainedFusedCandidate cand;
    cand.tmpl = &t;
    for (const std::string& l : t.locants) {
      cand.locant_atoms[l] = a.at(l);
      cand.atom_locants.push_back(AtomLocant{a.at(l), l});
    }
    cand.ring_atoms = ring;
    cand.indicated_h = t.default_indicated_h;
    // Hydrogen positions are derived from the drawn ring when the template names none but has room
    // for some. If that fails, the fit is kept with an empty list.
    if (cand.indicated_h.empty() && c > 0) {
      std::vector<std::string> derived;
      if (derive_indicated_hydrogen(m, t, a, ring, c, derived)) cand.indicated_h = derived;
    }
    out.push_back(std::move(cand));
  }
  return out;
}

namespace {

// The (element, ring neighbours) pairs of a ring system, sorted: a template fits
// only a system of the same pairs, since every atom takes a template atom of its
// element and its number of ring neighbours.
using RingSignature = std::vector<std::pair<std::string, int>>;

// Degrees are counted from the template's bonds, and for the molecule below from neighbours within
// the ring set, so the sorted lists can be compared directly.
RingSignature signature_of(const RetainedFusedTemplate& t) {
  std::map<std::string, int> degree;
  for (const RetainedFusedTemplateBond& b : t.bonds) {
    ++degree[b.first];
    ++degree[b.second];
  }
  RingSignature out;
  for (const RetainedFusedTemplateAtom& a : t.atoms) out.emplace_back(a.symbol, degree[a.locant]);
  std::sort(out.begin(), out.end());
  return out;
}

RingSignature signature_of(const Molecule& m, const std::set<int>& ring) {
  RingSignature out;
  for (const int a : ring) {
    int d = 0;
    for (const int n : m.neighbors(a)) d += ring.count(n) > 0;
    out.emplace_back(m.atom(a).symbol, d);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Entry i belongs to entry i of retained_fused_templates with the same flag. The caller indexes
// both lists together, so they must be built from the same list in the same order.
const std::vector<RingSignature>& template_signatures(bool include_disabled) {
  static const auto build = [](bool all) {
    std::vector<RingSignature> out;
    for (const RetainedFusedTemplate& t : retained_fused_templates(all)) out.push_back(signature_of(t));
    return out;
  };
  static const std::vector<RingSignature> enabled = build(false), all = build(true);
  return include_disabled ? all : enabled;
}

}  // namespace

std::vector<RetainedFusedCandidate> match_retained_fused_templates(const Molecule& m, const std::set<int>& ring,
                                                                   bool include_disabled, bool relaxed) {
  std::vector<RetainedFusedCandidate> out;
  const std::vector<RetainedFusedTemplate>& templates = retained_fused_templates(include_disabled);
  const std::vector<RingSignature>& signatures = template_signatures(include_disabled);
  const RingSignature ring_signature = signature_of(m, ring);
  for (size_t i = 0; i < templates.size(); ++i) {
    const RetainedFusedTemplate& t = templates[i];
    if (t.atoms.size() != ring.size() || signatures[i] != ring_signature) continue;
    std::vector<RetainedFusedCandidate> c = match_retained_fused_template(m, ring, t, relaxed);
    out.insert(out.end(), std::make_move_iterator(c.begin()), std::make_move_iterator(c.end()));
  }
  // Keys are computed while the candidates are intact and sorted with their indices. Each
  // candidate is then moved out once, after its key has been read.
  std::vector<std::pair<RankKey, size_t>> keyed;
  for (size_t i = 0; i < out.size(); ++i) keyed.emplace_back(rank_key(out[i]), i);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<RetainedFusedCandidate> sorted;
  for (const auto& [key, i] : keyed) sorted.push_back(std::move(out[i]));
  return sorted;
}

// Tells whether the ring has enough double bonds to be the fully unsaturated parent bearing its
// C=O or C=S groups. A template without a mancude count gives false.
bool ketone_ring_is_mancude(const Molecule& m, const std::set<int>& ring, const RetainedFusedCandidate& c) {
  if (!c.tmpl->has_mancude_double_bonds) return false;
  int doubles = 0;
  for (const int b : m.bond_indices) {
    const Molecule::Bond& bond = m.bonds.at(b);
    // One end in the ring is enough, so exocyclic double bonds count as well. That is why k is
    // added to the demand: a count of 4 with one ketone on a non-aromatic position needs 5 double
    // bonds, the C=O included.
    if (bond.order == 2 && (ring.count(bond.a) || ring.count(bond.b))) ++doubles;
  }
  int k = 0;
  for (const RetainedFusedTemplateAtom& a : c.tmpl->atoms) {
    if (a.symbol != "C" || a.aromatic) continue;
    const int atom = c.locant_atoms.at(a.locant);
    for (const int n : m.neighbors(atom)) {
      const Molecule::Bond* b = m.bond_between(atom, n);
      if (!ring.count(n) && (m.atom(n).symbol == "O" || m.atom(n).symbol == "S") && b && b->order == 2) {
        ++k;
        break;
      }
    }
  }
  return doubles >= c.tmpl->mancude_double_bonds + k;
}

// Returns false without touching out until a numbering has been found. The charge, bond order and
// gate tests come before the template search because they are cheap and do not depend on a
// template.
bool match_retained_fused_parent(const Molecule& m, const std::vector<int>& ring_atoms, const std::set<int>& named,
                                 const std::vector<GroupMatch>& groups, const std::string& principal_key,
                                 bool has_principal, const std::map<int, std::vector<std::string>>& substituents,
                                 RetainedFusedMatch& out, int attachment) {
  const RetainedFusedDerivativeGate& gate = retained_fused_derivative_gate_instance();
  const std::set<int> s(ring_atoms.begin(), ring_atoms.end());
  for (const int a : named)
    if (m.atom(a).charge != 0) return false;
  for (const int a : s) {
    if (m.atom(a).charge != 0) return false;
    for (const int n : m.neighbors(a))
      if (s.count(n)) {
        // Ring bonds must be drawn as single or double; another order ends the match here.
        const Molecule::Bond* b = m.bond_between(a, n);
        if (b && b->order != 1 && b->order != 2) return false;
      }
  }
  if (!has_principal ? !gate.allows_no_principal_group : !gate.allowed_principal_keys.count(principal_key)) return false;
  // Groups anchored outside the ring are not held against the gate.
  for (const GroupMatch& g : groups)
    if (s.count(g.anchor_atom) && !gate.allowed_group_keys.count(g.kind)) return false;
  // Atoms that must be cited with a plain number: substituted atoms, the attachment point
  // (negative when there is none) and ring anchors of groups.
  std::set<int> plain;
  for (const auto& [atom, names] : substituents) plain.insert(atom);
  if (attachment >= 0) plain.insert(attachment);
  for (const GroupMatch& g : groups)
    if (s.count(g.anchor_atom)) plain.insert(g.anchor_atom);
  const bool ketone = has_principal && is_ketone_class(principal_key);
  std::vector<RetainedFusedCandidate> accepted;
  // The relaxed pass runs when the strict one accepted nothing. Disabled templates take part in
  // both, since the gate's names and derivative_production_enabled decide here instead of the
  // enabled flag.
  for (const bool relaxed : {false, true}) {
    for (RetainedFusedCandidate& c : match_retained_fused_templates(m, s, true, relaxed)) {
      if (!gate.production_parent_names.count(c.tmpl->name) || !c.tmpl->derivative_production_enabled) continue;
      if (ketone && !ketone_ring_is_mancude(m, s, c)) continue;
      // A parent whose name is a hydro name (1,2,3,4-tetrahydronaphthalene) has
      // no ketone of its own: the mancude parent states the ketone's hydrogen as
      // added hydrogen (3,4-dihydronaphthalen-1(2H)-one).
      if (ketone && c.tmpl->name.find("hydro") != std::string::npos) continue;
      accepted.push_back(std::move(c));
    }
    if (!accepted.empty()) break;
  }
  if (accepted.empty()) return false;
  // The filter keeps the ranking order, so the front is the best accepted fit and supplies the
  // name.
  const RetainedFusedTemplate& parent = *accepted.front().tmpl;
  // Every fit of the parent's skeleton numbers it, whichever form of its
  // indicated hydrogen fitted (1H- and 2H-isoindole): the drawn ring's hydrogen is
  // cited as the numbering chosen from them gives it.
  const std::string skeleton = without_indicated_hydrogen(parent.name);
  std::vector<LocantList> numberings;
  std::set<std::vector<int>> seen;
  for (const RetainedFusedCandidate& c : accepted) {
    if (c.tmpl->name != parent.name && without_indicated_hydrogen(c.tmpl->name) != skeleton) continue;
    // Equal locant lists keep the atom vectors comparable in the duplicate test below.
    if (c.tmpl->locants != parent.locants) continue;
    std::vector<int> atoms;
    for (const AtomLocant& e : c.atom_locants) atoms.push_back(e.atom);
    // Two forms of one skeleton, such as 1H and 2H, can lay the same atoms on the same locants;
    // that numbering is kept once.
    if (!seen.insert(atoms).second) continue;
    bool ok = true;
    for (const int a : plain) {
      const auto it = std::find_if(c.atom_locants.begin(), c.atom_locants.end(),
                                   [&](const AtomLocant& e) { return e.atom == a; });
      // A locant with a letter, such as "4a", cannot carry a substituent here, and an atom missing
      // from the ring fails the numbering too.
      if (it == c.atom_locants.end() ||
          std::any_of(it->locant.begin(), it->locant.end(), [](char ch) { return std::isalpha(ch) != 0; })) {
        ok = false;
        break;
      }
    }
    if (ok) numberings.push_back(c.atom_locants);
  }
  if (numberings.empty()) return false;
  out.name = parent.name;
  out.numberings = std::move(numberings);
  out.summary = summary_of(parent);
  // The parent's own default gives way to the hydrogen positions of the best fit, and the flag
  // records whether they differ from that default.
  out.summary.default_indicated_h = accepted.front().indicated_h;
  out.summary.indicated_h_from_structure = accepted.front().indicated_h != parent.default_indicated_h;
  return true;
}

}  // namespace quorvane::naming::oc
