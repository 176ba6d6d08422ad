// Axial, planar and helical descriptors without locants (Ra, Sa, Rp, Sp, M, P):
// each goes to the one free stereo element of its family; an axis counts only
// when its estimated rotation barrier keeps the configuration. Also the
// stereo-element fingerprint with which two builds of a name are compared.
#include <algorithm>
#include <map>

#include "chem/helicene.h"
#include "chem/aromaticity.h"
#include "chem/canonical_ranking.h"
#include "chem/planar_chirality.h"
#include "chem/stereo_descriptors.h"
#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/stereo/name_stereo.h"

namespace quorvane::naming {
namespace {

int elem(const MoleculeGraph& g, int32_t a) { return g.atoms[size_t(a)].elem; }

// Returns the smallest ring that holds all the listed atoms, or null when none does. Between rings
// of equal size the first in the set stays. The pointer refers into rings, so it must not outlive
// that set.
const std::vector<int32_t>* smallest_ring_with(const RingSet& rings, std::initializer_list<int32_t> atoms) {
  const std::vector<int32_t>* best = nullptr;
  for (const auto& r : rings) {
    bool all = true;
    for (int32_t a : atoms) all = all && std::find(r.begin(), r.end(), a) != r.end();
    if (all && (!best || r.size() < best->size())) best = &r;
  }
  return best;
}

// Class of the ring atom o next to the axis atom g, judged by what o carries outside side_ring. If
// it carries several groups, the one with the largest ortho_size decides.
std::string ortho_ring_atom_class(const MoleculeGraph& graph, const RingSet& rings, const std::vector<int32_t>& side_ring,
                                  int32_t g, int32_t o) {
  std::string best;
  // Starts below every size in the table, so the first group is taken even if it is as small as
  // "O:" at 0.2.
  double best_size = -1;
  for (int32_t e : graph.neighbors(o)) {
    if (e == g || std::find(side_ring.begin(), side_ring.end(), e) != side_ring.end()) continue;
    std::string label;
    // A neighbour that shares a second ring with o is the edge of a fused ring and counts as
    // "peri" whatever its element. In a 1-naphthyl group this applies to the fusion carbon beside
    // the axis atom.
    for (const auto& r : rings)
      if (r != side_ring && std::find(r.begin(), r.end(), o) != r.end() && std::find(r.begin(), r.end(), e) != r.end())
        label = "peri";
    if (label.empty()) label = ortho_substituent_class(graph, o, e);
    if (ortho_size(label) > best_size) {
      best = label;
      best_size = ortho_size(label);
    }
  }
  if (!best.empty()) return best;
  // With nothing outside the ring and no implicit hydrogen, a bare ring N, O or S gets its own
  // small size. A pyridine-type nitrogen counts 0.67, while a ring NH with an implicit hydrogen
  // falls through to "H".
  if (graph.implicit_hydrogens(o) == 0) {
    if (elem(graph, o) == 7) return "N:";
    if (elem(graph, o) == 8) return "O:";
    if (elem(graph, o) == 16) return "S:";
  }
  return "H";
}

// Returns 0 for a kind that carries no label here; callers treat 0 as an element without a
// descriptor.
char element_label(const MoleculeGraph& graph, const StereoElement& e) {
  if (e.kind == SE_CUMULENE || e.kind == SE_AXIS) return stereo_element_label(graph, e, false);
  if (e.kind == SE_PLANAR) return planar_element_label(graph, e);
  if (e.kind == SE_HELICAL) return e.helical_label();
  return 0;
}

// Axis labels are computed as M or P, so Ra maps to M and Sa to P. Planar labels come back as R or
// S. The result is compared directly with element_label.
char descriptor_target_label(const std::string& text) {
  if (text == "Ra" || text == "M") return 'M';
  if (text == "Sa" || text == "P") return 'P';
  if (text == "Rp") return 'R';
  if (text == "Sp") return 'S';
  return 0;
}

// M and P may name a helix as well as an axis or cumulene, so they reach the widest set of kinds;
// Ra and Sa exclude helices.
bool in_family(const std::string& text, uint8_t kind) {
  if (text == "Ra" || text == "Sa") return kind == SE_CUMULENE || kind == SE_AXIS;
  if (text == "Rp" || text == "Sp") return kind == SE_PLANAR;
  return kind == SE_CUMULENE || kind == SE_AXIS || kind == SE_HELICAL;
}

}  // namespace

// Contribution of one ortho position to the rotation barrier that assess_stereogenic_axis adds up.
// A label not in the table counts 7.0, the same as "X".
double ortho_size(const std::string& label) {
  static const std::map<std::string, double> table = {
      {"=O", 7.13},   {"Ar", 8.76},  {"Br", 8.17},  {"C=O", 2.98}, {"CF3", 10.88}, {"CH2R", 7.82}, {"CHR2", 10.55},
      {"CN", 6.55},   {"CR3", 13.96}, {"Cl", 11.27}, {"F", 2.44},   {"H", 0.22},    {"I", 9.57},    {"Me", 5.4},
      {"N:", 0.67},   {"NH2", 10.0}, {"NO2", 6.27}, {"NR", 11.36}, {"O:", 0.2},    {"OH", 5.99},   {"OR", 7.93},
      {"PR2", 8.56},  {"S:", 1.0},   {"SR", 10.73}, {"SiR3", 10.32}, {"X", 7.0},   {"peri", 9.02}};
  const auto it = table.find(label);
  return it == table.end() ? 7.0 : it->second;
}

// An aromatic bond counts as 1 whatever its stored order, so a double bond drawn inside an
// aromatic ring is not read as a real one. Unbonded atoms give 0.
int bond_order_for_classes(const MoleculeGraph& graph, int32_t a, int32_t b) {
  const int32_t bond = graph.bond_between(a, b);
  if (bond < 0) return 0;
  const BondRecord& r = graph.bonds[size_t(bond)];
  return r.aromatic ? 1 : r.order;
}

// Classifies the group that starts at x and hangs on f, looking no further than x's own
// neighbours. Hydrogens are left out of the heavy count, so explicit and implicit ones give the
// same class.
std::string ortho_substituent_class(const MoleculeGraph& graph, int32_t f, int32_t x) {
  const int e = elem(graph, x);
  std::vector<int32_t> others;
  for (int32_t n : graph.neighbors(x))
    if (n != f) others.push_back(n);
  int heavy = 0;
  for (int32_t n : others) heavy += elem(graph, n) != 1;
  switch (e) {
    case 1: return "H";
    case 9: return "F";
    case 17: return "Cl";
    case 35: return "Br";
    case 53: return "I";
    // The order of these tests matters: aromatic, triple bond, CF3, double bond to N, O or S, and
    // only then the count of heavy neighbours. An isopropyl carbon has two and becomes "CHR2";
    // without the earlier tests an acetyl carbon would get that class too.
    case 6: {
      if (graph.atoms[size_t(x)].aromatic) return "Ar";
      int fluorines = 0;
      for (int32_t n : others) {
        // The element at the far end of the triple bond is not examined, so an alkynyl carbon
        // shares this class.
        if (bond_order_for_classes(graph, x, n) == 3) return "CN";
        fluorines += elem(graph, n) == 9;
      }
      if (fluorines >= 3) return "CF3";
      for (int32_t n : others)
        if (bond_order_for_classes(graph, x, n) == 2 && (elem(graph, n) == 7 || elem(graph, n) == 8 || elem(graph, n) == 16))
          return "C=O";
      static const char* by_count[] = {"Me", "CH2R", "CHR2", "CR3"};
      return by_count[std::min(heavy, 3)];
    }
    case 7: {
      int oxygens = 0;
      for (int32_t n : others) oxygens += elem(graph, n) == 8;
      // Counts oxygen neighbours without looking at bond orders, so the charge-separated and the
      // double-bonded drawing of a nitro group agree.
      if (oxygens >= 2) return "NO2";
      return heavy > 0 ? "NR" : "NH2";
    }
    case 8:
      if (bond_order_for_classes(graph, f, x) == 2) return "=O";
      return heavy > 0 ? "OR" : "OH";
    case 14: return "SiR3";
    case 15: return "PR2";
    case 16: return "SR";
    default: return "X";
  }
}

// Estimates the rotation barrier about the bond a-b as an offset for the bond type plus the sizes
// of four ortho positions, two at each end. It stops early for a bond that is not a conjugated
// single bond, that lies in a ring, or that fits no bond type.
AxisAssessment assess_stereogenic_axis(const MoleculeGraph& graph, int32_t a, int32_t b) {
  AxisAssessment out;
  if (!graph.is_conjugated_single_bond(a, b)) return out;
  out.conjugated = true;
  // Side 0 belongs to the lower atom index, so the labels fill the same slots whichever way round
  // the ends are passed.
  out.atom_low = std::min(a, b);
  out.atom_high = std::max(a, b);
  const RingSet rings = find_sssr(graph);
  // An axis bond inside a ring gets no barrier; is_stable_axis accepts it on this flag alone.
  if (smallest_ring_with(rings, {a, b})) {
    out.ring_locked = true;
    return out;
  }
  bool aryl[2] = {false, false}, nitrogen[2] = {false, false}, carbonyl[2] = {false, false};
  for (int s = 0; s < 2; ++s) {
    const int32_t g = s == 0 ? out.atom_low : out.atom_high, y = s == 0 ? out.atom_high : out.atom_low;
    std::vector<int32_t> others;
    for (int32_t n : graph.neighbors(g))
      if (n != y) others.push_back(n);
    std::sort(others.begin(), others.end());
    // An end counts as a ring end only if both its other neighbours lie in one ring with it; that
    // ring then supplies the two ortho positions.
    const std::vector<int32_t>* ring = others.size() == 2 ? smallest_ring_with(rings, {g, others[0], others[1]}) : nullptr;
    if (ring) {
      aryl[s] = true;
      // The ring is aryl if each atom is flagged aromatic or has a double bond within the ring.
      // One saturated ring atom is enough to clear the flag.
      for (int32_t r : *ring) {
        if (graph.atoms[size_t(r)].aromatic) continue;
        bool double_in_ring = false;
        for (int32_t n : graph.neighbors(r))
          double_in_ring = double_in_ring ||
                           (std::find(ring->begin(), ring->end(), n) != ring->end() && bond_order_for_classes(graph, r, n) == 2);
        aryl[s] = aryl[s] && double_in_ring;
      }
    }
    nitrogen[s] = elem(graph, g) == 7;
    for (int32_t n : graph.neighbors(g))
      if ((elem(graph, n) == 8 || elem(graph, n) == 16) && (!ring || std::find(ring->begin(), ring->end(), n) == ring->end()) &&
          bond_order_for_classes(graph, g, n) == 2)
        carbonyl[s] = true;
    // Ortho sizes on a five-membered ring are reduced: a methyl counts 5.4 × 0.92 = 4.968.
    const double scale = ring && ring->size() == 5 ? 0.92 : 1.0;
    for (int i = 0; i < 2; ++i) {
      // A missing neighbour counts as hydrogen, so the sum still has four terms. Side 0 fills
      // slots 0 and 1, side 1 slots 2 and 3.
      std::string label = "H";
      if (others.size() >= size_t(i + 1)) {
        const int32_t o = others[size_t(i)];
        label = ring ? ortho_ring_atom_class(graph, rings, *ring, g, o) : ortho_substituent_class(graph, g, o);
      }
      out.ortho_labels[size_t(2 * s + i)] = label;
      out.ortho_sizes[size_t(2 * s + i)] = ortho_size(label) * scale;
    }
  }
  double offset;
  // The first match wins. A pyrrole-type nitrogen is both aryl and nitrogen, so its bond to a
  // phenyl ring is handled as "biaryl", not "aryl-N".
  if (aryl[0] && aryl[1])
    out.bond_type = "biaryl", offset = 3.65;
  else if ((aryl[0] && carbonyl[1]) || (aryl[1] && carbonyl[0]))
    out.bond_type = "aryl-C=O", offset = -9.89;
  else if ((aryl[0] && nitrogen[1]) || (aryl[1] && nitrogen[0]))
    out.bond_type = "aryl-N", offset = 3.03;
  else if ((nitrogen[0] && carbonyl[1]) || (nitrogen[1] && carbonyl[0]))
    out.bond_type = "amide C-N", offset = -7.47;
  else {
    // The offset is still unset here, so the function must return before the sum. The cleared flag
    // makes is_stable_axis refuse the axis.
    out.bond_type = "other";
    out.model_applies = false;
    return out;
  }
  out.barrier = offset;
  for (double v : out.ortho_sizes) out.barrier += v;
  // Plain biphenyl gives 3.65 + 4 × 0.22 = 4.53, class 1. 1,1'-Binaphthyl gives 3.65 + 2 × 9.02 +
  // 2 × 0.22 = 22.13, class 2, and with two hydroxyl groups beside the axis 33.67, class 3.
  out.stability_class = out.barrier < 20 ? 1 : (out.barrier < 30 ? 2 : 3);
  return out;
}

bool is_stable_axis(const AxisAssessment& a) {
  return a.ring_locked || (a.conjugated && a.model_applies && a.stability_class >= 2);
}

// Atoms that identify an element: the two ends of an axis or cumulene, otherwise its whole atom
// list. Sorting makes the comparison independent of the stored order.
std::vector<int32_t> stereo_element_atoms(const StereoElement& e) {
  std::vector<int32_t> out = (e.kind == SE_CUMULENE || e.kind == SE_AXIS) ? std::vector<int32_t>{e.end0, e.end1} : e.atoms;
  std::sort(out.begin(), out.end());
  return out;
}

// The configuration is left out on purpose of the comparison: both forms of one axis are the same
// element.
bool same_element_atoms(const StereoElement& a, const StereoElement& b) {
  return a.kind == b.kind && stereo_element_atoms(a) == stereo_element_atoms(b);
}

// Gathers candidates from three searches and keeps the first of any duplicates. Stability and
// labels are not tested here; is_usable_stereo_element does that.
std::vector<StereoElement> collect_stereo_element_candidates(const MoleculeGraph& graph) {
  std::vector<StereoElement> out;
  const auto add = [&out](const StereoElement& e) {
    for (const StereoElement& x : out)
      if (same_element_atoms(x, e)) return;
    out.push_back(e);
  };
  for (const StereoElement& e : graph.possible_stereo_elements()) add(e);
  for (const PlanarCandidate& c : find_planar_chirality_candidates(graph)) {
    StereoElement e;
    if (make_planar_element(graph, c, e)) add(e);
  }
  // A helicene's M or P ("(M)-phenanthro[3,4-c]phenanthrene") names its helix.
  for (const HeliceneCandidate& c : find_helicene_candidates(graph, 5)) add(make_helical_element(c));
  return out;
}

// The range test relies on the kinds being numbered from SE_CUMULENE to SE_HELICAL. Only SE_AXIS
// also has to pass the barrier estimate.
bool is_usable_stereo_element(const MoleculeGraph& graph, const StereoElement& e) {
  if (e.kind < SE_CUMULENE || e.kind > SE_HELICAL) return false;
  if (!graph.is_stereo_element_valid(e) || element_label(graph, e) == 0) return false;
  if (e.kind != SE_AXIS) return true;
  return is_stable_axis(assess_stereogenic_axis(graph, e.end0, e.end1));
}

// An axis is written as Ra or Sa even if the name gave it as M or P, so both spellings yield the
// same fingerprint text.
std::string stereo_element_descriptor_text(const MoleculeGraph& graph, const StereoElement& e) {
  const char label = element_label(graph, e);
  if (!label) return "";
  if (e.kind == SE_CUMULENE || e.kind == SE_AXIS) return label == 'M' ? "Ra" : "Sa";
  if (e.kind == SE_PLANAR) return label == 'R' ? "Rp" : "Sp";
  if (e.kind == SE_HELICAL) return std::string(1, label);
  return "";
}

// Places the texts in order, each on the single free element of its family, and throws when there
// is none or more than one. Two free axes with "Ra" twice therefore fail at the first text.
// Elements added before a throw stay in the graph.
void apply_unlocanted_element_descriptors(MoleculeGraph& graph, const std::vector<std::string>& texts) {
  if (texts.empty()) return;
  const std::vector<StereoElement> candidates = collect_stereo_element_candidates(graph);
  for (const std::string& text : texts) {
    std::vector<StereoElement> selected;
    for (StereoElement e : candidates) {
      if (!in_family(text, e.kind)) continue;
      // An element's label needs a configuration; the first one is tried.
      if (e.config == 0) e.config = 1;
      if (!is_usable_stereo_element(graph, e)) continue;
      bool stored = false;
      // Looks at the graph again for each text, so an element taken by an earlier text is no
      // longer free.
      for (const StereoElement& s : graph.stereo_elements) stored = stored || same_element_atoms(s, e);
      if (!stored) selected.push_back(e);
    }
    const bool helical_family = !(text == "Ra" || text == "Sa" || text == "Rp" || text == "Sp");
    // For M and P a free helix takes precedence over axes, which would otherwise make the text
    // ambiguous. Axes stay in play when there is no helix.
    if (helical_family && std::any_of(selected.begin(), selected.end(), [](const StereoElement& e) { return e.kind == SE_HELICAL; }))
      std::erase_if(selected, [](const StereoElement& e) { return e.kind != SE_HELICAL; });
    if (selected.empty())
      throw_deferred_feature("unlocanted '" + text + "' with no free stereogenic axis, helix or plane to apply it to");
    if (selected.size() > 1)
      throw_deferred_feature("unlocanted '" + text + "' is ambiguous: " + std::to_string(selected.size()) +
                             " candidate elements");
    StereoElement e = selected.front();
    const char target = descriptor_target_label(text);
    // The number that gives the wanted label depends on the element, so both are tried. For "Ra"
    // the target is M: if configuration 1 is labelled P, configuration 2 is tested.
    e.config = 1;
    if (element_label(graph, e) != target) {
      e.config = 2;
      if (element_label(graph, e) != target)
        throw_deferred_feature("could not give the element the configuration '" + text + "'");
    }
    graph.add_stereo_element(e);
  }
}

// Describes each usable element by kind, descriptor and canonical atom ranks instead of atom
// indices, so builds with different atom numbering can be compared.
std::vector<StereoElementDescriptor> stereo_element_fingerprint(const MoleculeGraph& graph) {
  std::vector<StereoElement> kept;
  for (const StereoElement& e : graph.stereo_elements)
    if (is_usable_stereo_element(graph, e)) kept.push_back(e);
  if (kept.empty()) return {};
  MoleculeGraph copy = graph.copy_structure();
  // The ranks come from a copy without stereo elements and with explicit hydrogens folded in,
  // while the descriptors are still read from the original graph.
  copy.stereo_elements.clear();
  copy.fold_explicit_hydrogens();
  try {
    // A failure here is tolerated: ranking goes on with the copy as it stands.
    perceive_aromaticity(copy, RingSet{});
  } catch (const std::exception&) {
  }
  const RankMap ranks = canonical_atom_ranks(copy);
  std::vector<StereoElementDescriptor> out;
  for (const StereoElement& e : kept) {
    StereoElementDescriptor d;
    d.kind = e.kind;
    d.descriptor = stereo_element_descriptor_text(graph, e);
    for (int32_t a : stereo_element_atoms(e)) {
      const auto it = ranks.find(a);
      // An atom without a rank is entered as -1, so the list keeps one entry per atom.
      d.ranks.push_back(it == ranks.end() ? -1 : it->second);
    }
    std::sort(d.ranks.begin(), d.ranks.end());
    out.push_back(std::move(d));
  }
  // Together with the sorted ranks this removes the order in which the elements were stored.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace quorvane::naming
