// A requested R, S, E or Z stamped without geometry: each stored value is tried,
// the structure written as SMILES, read back and labelled, and the value whose
// label is the one asked for is kept.
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "chem/canonical_ranking.h"
#include "chem/cip_labels.h"
#include "chem/double_bond_marks.h"
#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "chem/stereo_descriptors.h"
#include "chem/stereo_perception.h"
#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/assembly/structure_building.h"
#include "naming/n2s/stereo/name_stereo.h"
#include "platform/environment.h"

namespace quorvane::naming {
namespace {

// Turns a requested letter into stored stereo by trial: candidate values are set on a copy, the
// copy goes through SMILES and back, and the label read there is compared with the request. The
// atom or bond is found again by its place in the text, then by canonical rank, and last by
// looking for the one stereo element that the unstamped structure lacks. Centres also receive an
// explicit reference order once their value is known. Failed round trips yield no label or skip
// the trial, while a request that cannot be met ends in throw_deferred_feature.
int rank_of(const RankMap& ranks, int32_t atom) {
  const auto it = ranks.find(atom);
  return it == ranks.end() ? -1 : it->second;
}

// Rank -> atom of the graph, a later atom replacing an earlier one of equal rank.
std::map<int, int32_t> atoms_by_rank(const MoleculeGraph& g, const RankMap& ranks) {
  std::map<int, int32_t> out;
  for (int32_t a : g.atom_slots())
    if (const int r = rank_of(ranks, a); r >= 0) out[r] = a;
  return out;
}

// Clears bond marks as well as parities, so that two structures differing only in stereo can be
// matched by rank.
MoleculeGraph without_marks(const MoleculeGraph& g) {
  MoleculeGraph c = copy_without_parities(g);
  for (int32_t b : c.bond_slots()) c.bonds[size_t(b)].stereo = 0;
  return c;
}

char label_or_dash(char c) { return c ? c : '-'; }

}  // namespace

// The SMILES of a graph with the ids of its atoms in text order: the graph read
// back from that text knows each atom's place in it. Canonical ranks of stereo-free
// copies cannot tell apart atoms that only their stereo distinguishes (the two
// centres of butane-2,3-diol), so the stamping finds its atom by this order first.
std::string smiles_with_order(const MoleculeGraph& graph, std::vector<int32_t>& order) {
  // Cleared first, so a throw from the writer does not leave the order of an earlier graph behind.
  order.clear();
  std::string text = write_smiles_with_order(prepare_for_smiles(graph), false, &order);
  // Empty text is an error only if live atoms exist. The throw lands in the callers' handlers,
  // which treat it as a failed round trip.
  if (text.empty() && graph.live_atom_count > 0) throw std::runtime_error("empty SMILES");
  return text;
}

int32_t image_in_text_order(const std::vector<int32_t>& order, const MoleculeGraph& parsed, const MoleculeGraph& source,
                            int32_t atom) {
  // `order` must come from the same text that `parsed` was read from, since position k links the
  // two. An element mismatch counts as a miss and gives -1, which lets the caller fall back to
  // ranks.
  const auto it = std::find(order.begin(), order.end(), atom);
  if (it == order.end()) return -1;
  // The reader keeps each atom's place in the text as its input index.
  const int32_t k = int32_t(it - order.begin());
  for (int32_t a : parsed.atom_slots())
    if (parsed.atoms[size_t(a)].input_index == k)
      return parsed.atoms[size_t(a)].elem == source.atoms[size_t(atom)].elem ? a : -1;
  return -1;
}


bool stamp_trace_enabled() {
  // The switch is read once, on the first call, and later changes to it have no effect.
  static const bool on = platform::switch_on(platform::Switch::stamp_trace);
  return on;
}

// Bond marks stay in the copy; without_marks removes those too.
MoleculeGraph copy_without_parities(const MoleculeGraph& graph) {
  MoleculeGraph c = graph.copy_structure();
  for (int32_t a : c.atom_slots()) c.atoms[size_t(a)].chirality = 0;
  return c;
}

// Takes the first double bond in incidence order, so for an atom with two of them the other
// partner is not reported.
int32_t double_bond_partner(const MoleculeGraph& graph, int32_t atom) {
  for (int32_t b : graph.incident_bonds(atom))
    if (graph.bonds[size_t(b)].order == 2) return graph.other_atom(b, atom);
  return -1;
}

// `reference` is ranked as given while `parsed` is stripped here, so the caller must pass a
// reference already free of parities for the ranks to be comparable.
int32_t map_atom_by_canonical_rank(const MoleculeGraph& parsed, const MoleculeGraph& reference, int32_t atom) {
  const int r = rank_of(canonical_atom_ranks(reference), atom);
  if (r < 0) return -1;
  const RankMap ranks = canonical_atom_ranks(copy_without_parities(parsed));
  for (int32_t a : parsed.atom_slots())
    if (rank_of(ranks, a) == r) return a;
  return -1;
}

// Finds the atom that has a parity in `stamped` while its counterpart of equal rank has none in
// `unstamped`. Exactly one such atom is required; none or several give -1, because the stamp could
// not then be located.
int32_t stamp_difference_atom(const MoleculeGraph& stamped, const MoleculeGraph& unstamped) {
  const RankMap rp = canonical_atom_ranks(copy_without_parities(stamped));
  const std::map<int, int32_t> by_rank = atoms_by_rank(unstamped, canonical_atom_ranks(copy_without_parities(unstamped)));
  int32_t found = -1;
  int count = 0;
  for (int32_t a : stamped.atom_slots()) {
    if (stamped.atoms[size_t(a)].chirality == 0) continue;
    const auto it = by_rank.find(rank_of(rp, a));
    if (it == by_rank.end() || unstamped.atoms[size_t(it->second)].chirality != 0) continue;
    found = a;
    ++count;
  }
  return count == 1 ? found : -1;
}

// The same idea for double bonds carrying mark 6 or 7. On a second difference it returns false
// with a and b already holding the first one, so the caller must discard both on failure.
bool stamp_difference_bond(const MoleculeGraph& stamped, const MoleculeGraph& unstamped, int32_t& a, int32_t& b) {
  const RankMap rn = canonical_atom_ranks(without_marks(stamped));
  const std::map<int, int32_t> by_rank = atoms_by_rank(unstamped, canonical_atom_ranks(without_marks(unstamped)));
  int count = 0;
  for (int32_t bond : stamped.bond_slots()) {
    const BondRecord& r = stamped.bonds[size_t(bond)];
    if (r.order != 2 || (r.stereo != 6 && r.stereo != 7)) continue;
    const auto x = by_rank.find(rank_of(rn, r.atom1)), y = by_rank.find(rank_of(rn, r.atom2));
    if (x == by_rank.end() || y == by_rank.end()) return false;
    const int32_t pb = unstamped.bond_between(x->second, y->second);
    if (pb >= 0 && unstamped.bonds[size_t(pb)].order == 2 &&
        (unstamped.bonds[size_t(pb)].stereo == 6 || unstamped.bonds[size_t(pb)].stereo == 7))
      continue;
    if (++count > 1) return false;
    a = r.atom1;
    b = r.atom2;
  }
  return count == 1;
}

// Reports which label parity p would give atom x, without changing `graph`. The result is 'R', 'S'
// or 0, where 0 covers a failed write or parse, an atom not found again and any other label.
char round_trip_cip_label(const MoleculeGraph& graph, int32_t x, uint8_t p) {
  MoleculeGraph g1 = graph.copy_structure();
  g1.atoms[size_t(x)].chirality = p;
  const MoleculeGraph z = copy_without_parities(g1);
  std::string t;
  std::vector<int32_t> order;
  try {
    t = smiles_with_order(g1, order);
  } catch (const std::exception&) {
    if (stamp_trace_enabled()) std::fprintf(stderr, "[stamp] atom %d flag %d: write_smiles threw\n", x, p);
    return 0;
  }
  MoleculeGraph parsed;
  try {
    parsed = parse_smiles(t);
  } catch (const std::exception&) {
    if (stamp_trace_enabled()) std::fprintf(stderr, "[stamp] atom %d flag %d: parse threw on %s\n", x, p, t.c_str());
    return 0;
  }
  int32_t c = image_in_text_order(order, parsed, g1, x);
  if (c < 0) c = map_atom_by_canonical_rank(parsed, z, x);
  char label = 0;
  int32_t at = -1;
  // An image without parity is not accepted: either the wrong atom was matched or the parity did
  // not survive the text. The fallback then writes the graph with x unstamped and looks for the
  // one centre that differs.
  if (c >= 0 && parsed.atoms[size_t(c)].chirality != 0) {
    at = c;
  } else {
    int32_t g = -1;
    try {
      MoleculeGraph g2 = g1.copy_structure();
      g2.atoms[size_t(x)].chirality = 0;
      g = stamp_difference_atom(parsed, parse_smiles(write_smiles(g2)));
    } catch (const std::exception&) {
      g = -1;
    }
    if (stamp_trace_enabled())
      std::fprintf(stderr, "[stamp] atom %d flag %d: rank map gave %d (%s); stamp-difference gave %d\n", x, p, c,
                   c < 0 ? "miss" : "not the stamped atom", g);
    if (g < 0) return 0;
    at = g;
  }
  label = cip_atom_label(parsed, at);
  if (stamp_trace_enabled())
    std::fprintf(stderr, "[stamp] atom %d flag %d -> parsed atom %d cip=%c\n", x, p, at, label_or_dash(label));
  return label == 'R' || label == 'S' ? label : 0;
}

namespace {

// The CIP label of every atom, read on the structure written as SMILES and read
// back (per atom slot, 0 for none); empty when the round trip fails.
std::vector<char> round_trip_labels(const MoleculeGraph& graph) {
  try {
    std::vector<int32_t> order;
    const MoleculeGraph parsed = parse_smiles(smiles_with_order(graph, order));
    const CipLabels labels = assign_cip_labels(parsed);
    // Indexed by slot of the source graph, not of the parsed one, so that vectors from two round
    // trips of the same graph compare entry by entry even if the text order changed.
    std::vector<char> out(size_t(graph.atom_slot_count), 0);
    for (int32_t a : graph.atom_slots()) {
      const int32_t p = image_in_text_order(order, parsed, graph, a);
      if (p >= 0 && size_t(p) < labels.atom_labels.size()) out[size_t(a)] = labels.atom_labels[size_t(p)];
    }
    return out;
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

// The stored parity gets an explicit reference order that keeps the configuration.
// A configuration is compared by the labels of every centre after a round trip:
// the SMILES text of a meso structure can change with the order alone.
void settle_reference_order(MoleculeGraph& graph, int32_t x, char) {
  // An order that is already present is left alone, since the stored chirality has meaning
  // relative to it.
  if (!graph.reference_order(x).empty()) return;
  const uint8_t remembered = graph.atoms[size_t(x)].chirality;
  const std::vector<char> before = round_trip_labels(graph);
  // Without a label at x there is nothing to show that a new order kept the configuration.
  if (before.empty() || before[size_t(x)] == 0) return;
  const std::vector<int32_t> n = graph.neighbors(x);
  if (n.size() == 3 || n.size() == 4) {
    // The same neighbour order needs chirality 1 or 2 depending on how it permutes the implied
    // one, so both are tried until the labels of all atoms match the earlier ones. If neither
    // does, the old value and empty order are restored below.
    for (uint8_t p : {uint8_t(1), uint8_t(2)}) {
      graph.atoms[size_t(x)].chirality = p;
      graph.set_reference_order(x, n);
      if (round_trip_labels(graph) == before) return;
    }
  }
  graph.atoms[size_t(x)].chirality = remembered;
  graph.set_reference_order(x, {});
}

void stamp_atom_rs(MoleculeGraph& graph, int32_t atom, char letter) {
  const uint8_t stored = graph.atoms[size_t(atom)].chirality;
  if (stored == 0) {
    if (!is_stereocentre_candidate(graph, atom)) throw_deferred_feature("locant hit a non-stereogenic atom");
    // The first value whose label equals the letter is stored. The graph is written only after a
    // match, so a request that cannot be met leaves it as it was.
    for (uint8_t p : {uint8_t(2), uint8_t(1)})
      if (round_trip_cip_label(graph, atom, p) == letter) {
        graph.atoms[size_t(atom)].chirality = p;
        settle_reference_order(graph, atom, letter);
        return;
      }
    throw_deferred_feature("could not produce requested R/S configuration by round-trip");
  }
  // A centre that already has a parity is checked, not changed. Label 0 means the configuration
  // could not be read and is tolerated; only a readable, different label is a conflict.
  const char now = round_trip_cip_label(graph, atom, stored);
  if (now != 0 && now != letter) throw_deferred_feature("conflicting stereo re-assignment on atom");
}

// Looks at explicit neighbours other than `exclude`. With none it returns -1 and unique is false.
// With one, as at a CH end with an implicit hydrogen, that neighbour is the choice and unique. A
// CIP tie with the choice makes unique false, and no E or Z can then be read.
int32_t highest_ranked_neighbour_unique(const MoleculeGraph& graph, int32_t atom, int32_t exclude, bool& unique) {
  std::vector<int32_t> c;
  for (int32_t b : graph.incident_bonds(atom))
    if (const int32_t n = graph.other_atom(b, atom); n != exclude) c.push_back(n);
  unique = false;
  if (c.empty()) return -1;
  int32_t choice = c.front();
  for (size_t i = 1; i < c.size(); ++i)
    if (cip_priority(graph, atom, c[i], choice) > 0) choice = c[i];
  unique = true;
  for (int32_t n : c)
    if (n != choice && cip_priority(graph, atom, choice, n) == 0) unique = false;
  return choice;
}

// True when a directional single bond leads to an atom with another double bond. Such a mark also
// helps to define that neighbouring bond, so stamp_bond_ez must not rewrite it.
bool has_conjugated_directional_bond(const MoleculeGraph& graph, int32_t atom, int32_t exclude) {
  for (int32_t b : graph.incident_bonds(atom)) {
    const BondRecord& r = graph.bonds[size_t(b)];
    const int32_t n = graph.other_atom(b, atom);
    if (n == exclude || r.order != 1 || (r.stereo != 4 && r.stereo != 5)) continue;
    for (int32_t nb : graph.incident_bonds(n))
      if (nb != b && graph.bonds[size_t(nb)].order == 2) return true;
  }
  return false;
}

char ez_letter_from_mark(const MoleculeGraph& graph, int32_t bond) {
  const BondRecord& r = graph.bonds[size_t(bond)];
  if (r.stereo != 6 && r.stereo != 7) return 0;
  // The CIP-highest neighbour of each end. (The lowest-ranked one at both ends gives
  // the same relation only when both ends carry two substituents; at an end with
  // one substituent and a hydrogen, that one is the highest, and a trisubstituted
  // double bond would read inverted.)
  bool u1 = false, u2 = false;
  const int32_t l1 = highest_ranked_neighbour_unique(graph, r.atom1, r.atom2, u1);
  const int32_t l2 = highest_ranked_neighbour_unique(graph, r.atom2, r.atom1, u2);
  if (!u1 || !u2) return 0;
  const std::vector<int32_t> s1 = smiles_neighbor_order(graph, r.atom1, r.atom2);
  const std::vector<int32_t> s2 = smiles_neighbor_order(graph, r.atom2, r.atom1);
  if (s1.empty() || s2.empty()) return 0;
  // Mark 6 with the highest neighbour first in the order at both ends reads as Z. Mark 7 or a
  // highest neighbour that is not first inverts the relation, and two inversions cancel. For mark
  // 6 with l1 first and l2 not, u = 1 and v = -1, giving E.
  const int t = r.stereo == 6 ? 1 : -1;
  const int u = l1 == s1.front() ? t : -t;
  const int v = l2 == s2.front() ? 1 : -1;
  return u == v ? 'Z' : 'E';
}

// Marks the bonds of a other than the one to b; sign 0 clears them instead. The sign alternates
// from one substituent to the next because two substituents on one end lie on opposite sides.
void set_directional_marks(MoleculeGraph& graph, int32_t a, int32_t b, int sign) {
  for (int32_t bond : graph.incident_bonds(a)) {
    if (graph.other_atom(bond, a) == b) continue;
    BondRecord& r = graph.bonds[size_t(bond)];
    if (sign == 0) {
      r.stereo = 0;
      continue;
    }
    // h is the end from which the mark is read: the higher atom index, unless this bond has the
    // lowest index among that atom's bonds. The same side is stored as 4 or 5 depending on whether
    // h is a, so with sign 1 it is 4 for h == a and 5 otherwise.
    int32_t h = std::max(r.atom1, r.atom2);
    const std::vector<int32_t> at = graph.incident_bonds(h);
    if (!at.empty() && *std::min_element(at.begin(), at.end()) == bond) h = std::min(r.atom1, r.atom2);
    r.stereo = ((h == a && sign < 0) || (h != a && sign > 0)) ? 5 : 4;
    sign = -sign;
  }
}

void stamp_bond_ez(MoleculeGraph& graph, int32_t a, char letter) {
  const int32_t b = double_bond_partner(graph, a);
  if (b < 0) throw_deferred_feature("E/Z locant hit a non-alkene atom");
  // A double bond in a ring of seven or fewer atoms is cis by its ring, and
  // structures carry no configuration for it: Z holds as it is, E cannot be drawn.
  const int ring = smallest_ring_size_of_bond(graph, graph.bond_between(a, b));
  if (ring <= 7) {
    if (letter == 'Z') return;
    throw_deferred_feature("E double bond in a ring of " + std::to_string(ring) + " atoms");
  }
  const MoleculeGraph z = copy_without_parities(graph);
  char fixed = 0;  // the letter the structure already fixes on the bond
  try {
    MoleculeGraph n = parse_smiles(write_smiles(graph));
    perceive_stereo(n);
    const int32_t y = map_atom_by_canonical_rank(n, z, a), r = map_atom_by_canonical_rank(n, z, b);
    if (y >= 0 && r >= 0)
      for (int32_t bond : n.incident_bonds(y)) {
        if (n.bonds[size_t(bond)].order != 2 || n.other_atom(bond, y) != r) continue;
        const char f = ez_letter_from_mark(n, bond);
        // Two independent readings must agree before the bond counts as fixed. An unclear reading
        // or a failed round trip leaves `fixed` at 0, and the trials go ahead.
        if (f != 0 && f == cip_bond_label(n, bond)) {
          fixed = f;
          break;
        }
      }
  } catch (const std::exception&) {
    fixed = 0;
  }
  if (fixed == letter) return;
  if (fixed) throw_deferred_feature("E/Z descriptor contradicts the geometry the name's trivial parent already fixes on this bond");
  // An end whose mark is shared with a neighbouring double bond keeps it, and its second sign is
  // skipped because both trials would be identical. With both ends free there are four trials.
  const bool ka = has_conjugated_directional_bond(graph, a, b), kb = has_conjugated_directional_bond(graph, b, a);
  std::optional<MoleculeGraph> unchanged;
  bool unchanged_failed = false;
  std::string best_text;
  int best_sa = 0, best_sb = 0;
  bool found = false;
  for (int sa : {-1, 1}) {
    if (ka && sa == 1) continue;
    for (int sb : {-1, 1}) {
      if (kb && sb == 1) continue;
      MoleculeGraph g = graph.copy_structure();
      if (!ka) set_directional_marks(g, a, b, sa);
      if (!kb) set_directional_marks(g, b, a, sb);
      std::string t;
      std::vector<int32_t> order;
      MoleculeGraph n;
      try {
        t = smiles_with_order(g, order);
        n = parse_smiles(t);
        perceive_stereo(n);
      } catch (const std::exception&) {
        continue;
      }
      int32_t gm = image_in_text_order(order, n, g, a), mm = image_in_text_order(order, n, g, b);
      // Both ends are mapped again together, so that one does not come from the text order and the
      // other from ranks.
      if (gm < 0 || mm < 0 || n.bond_between(gm, mm) < 0)
        gm = map_atom_by_canonical_rank(n, z, a), mm = map_atom_by_canonical_rank(n, z, b);
      const int32_t joined = gm >= 0 && mm >= 0 ? n.bond_between(gm, mm) : -1;
      if (joined < 0 || n.bonds[size_t(joined)].order != 2) {
        gm = mm = -1;
        // The unstamped structure is parsed at most once, when first needed; the flag stops a
        // failing parse from being repeated for each trial.
        if (!unchanged && !unchanged_failed) {
          try {
            MoleculeGraph p = parse_smiles(write_smiles(graph));
            perceive_stereo(p);
            unchanged = std::move(p);
          } catch (const std::exception&) {
            unchanged_failed = true;
          }
        }
        if (unchanged && !stamp_difference_bond(n, *unchanged, gm, mm)) gm = mm = -1;
        if (stamp_trace_enabled())
          std::fprintf(stderr, "[stamp-ez] %d=%d marks %+d/%+d: rank map missed; stamp-difference gave %d,%d\n", a, b,
                       sa, sb, gm, mm);
      }
      char trial = 0;
      if (gm < 0 || mm < 0) {
        if (stamp_trace_enabled())
          std::fprintf(stderr, "[stamp-ez] %d=%d marks %+d/%+d: %s rank map missed (atom->%d, partner->%d)\n", a, b, sa,
                       sb, t.c_str(), gm, mm);
      } else {
        char adjacency = 0, subs = 0;
        for (int32_t bond : n.bond_slots()) {
          const BondRecord& r = n.bonds[size_t(bond)];
          if (r.order != 2 || !((r.atom1 == gm && r.atom2 == mm) || (r.atom1 == mm && r.atom2 == gm))) continue;
          adjacency = ez_letter_from_mark(n, bond);
          subs = cip_bond_label(n, bond);
          // As above, the trial counts only if both readings give the same letter.
          if (adjacency != 0 && adjacency == subs) trial = adjacency;
          break;
        }
        if (stamp_trace_enabled())
          std::fprintf(stderr, "[stamp-ez] %d=%d marks %+d/%+d: %s adjacency=%c ez_subs=%c\n", a, b, sa, sb, t.c_str(),
                       label_or_dash(adjacency), label_or_dash(subs));
      }
      // Flipping the signs at both ends leaves the geometry unchanged, so more than one trial may
      // match. The smallest SMILES text wins, and for equal texts the earlier trial stays, which
      // makes the chosen marks reproducible.
      if (trial == letter && (!found || t < best_text)) {
        found = true;
        best_text = t;
        best_sa = sa;
        best_sb = sb;
      }
    }
  }
  // The trials worked on copies, so the graph is still unmodified if this throws; the winning
  // signs are applied afterwards under the same ka and kb conditions as in the trial.
  if (!found) throw_deferred_feature("could not produce requested E/Z configuration by round-trip");
  if (!ka) set_directional_marks(graph, a, b, best_sa);
  if (!kb) set_directional_marks(graph, b, a, best_sb);
}

}  // namespace quorvane::naming
