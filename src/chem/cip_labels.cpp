// CIP labels, single descriptors and ligand comparison over a per-thread cache of
// the labeller's molecule view.
#include "chem/cip_labels.h"

#include <algorithm>
#include <array>
#include <memory>

namespace quorvane {

namespace {

// Turns a molecule graph into CIP letters for atoms and bonds, and into a priority order for two
// ligands. Queries that pass the early checks fetch the labeller's view through get_cip_record,
// which reuses a thread-local slot while the graph's fingerprint is unchanged, and then work on it
// with counters of their own. The record is shared read-only, so working state lives in digraphs
// and copies made per call. An exception reaching the public functions becomes empty labels or a
// tie.
struct CipCacheSlot {
  uint8_t filled = 0;
  uint8_t valid = 0;
  uint64_t fingerprint = 0;
  std::shared_ptr<const CipRecord> record;
};

// Each step mixes the value with shifted copies of the seed, so the order of the calls matters as
// well as the values. Whatever graph data the record is built from has to be fed in, or a changed
// graph would get the old record.
struct Fingerprint {
  uint64_t seed = 0x14650fb0739d0383ULL;
  void add_signed(int64_t v) { add(uint64_t(v)); }
  void add(uint64_t v) { seed ^= v + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); }
};

const CipUnit* first_centre_unit(const std::vector<CipUnit>& units, int atom) {
  for (const CipUnit& u : units)
    if (u.is_centre && u.atom == atom) return &u;
  return nullptr;
}

// Any negative ligand id means an implicit hydrogen; other ids match real atom nodes only, so a
// duplicate of the same atom is passed over. The other argument keeps the second lookup from
// returning the node already taken.
CipNode* child_for_ligand(CipDigraph& dg, int ligand, const CipNode* other) {
  for (CipNode* c : dg.expand(dg.base_root())) {
    if (c == other) continue;
    if (ligand < 0 ? c->kind == CipNodeKind::ImplicitHydrogen
                   : (c->kind == CipNodeKind::Atom && c->atom == ligand))
      return c;
  }
  return nullptr;
}

// The constitutional rules run first because they need no auxiliary descriptors. Only a tie there,
// in a molecule that has stereo units, pays for assigning descriptors and running the full list.
int compare_around_centre(const MoleculeGraph& graph, const CipRecord& record, int centre, int a,
                          int b) {
  CipWorkCounters counters;
  CipDigraph dg(record.molecule, centre, counters, false);
  dg.set_graph(&graph);
  CipNode* root = dg.base_root();
  CipNode* na = child_for_ligand(dg, a, nullptr);
  if (!na) return 0;
  CipNode* nb = child_for_ligand(dg, b, na);
  if (!nb) return 0;
  const CipRuleSet& rules = cip_rule_set();
  int r = 0;
  for (const CipRule* rule : rules.constitutional.rules) {
    r = dg.compare_branches(*rule, root, na, nb);
    if (r != 0) break;
  }
  if (r == 0 && !record.units.empty()) {
    // Stands in for the centre when it is not a stored unit, so that the auxiliary pass still has
    // a unit to work from.
    CipUnit temporary;
    temporary.is_centre = 1;
    temporary.atom = centre;
    const CipUnit* unit = first_centre_unit(record.units, centre);
    assign_auxiliary_descriptors(dg, unit ? unit : &temporary, record.units);
    // Labelling the other units moved the viewing root; compare from the centre.
    dg.reroot(root);
    r = dg.compare_by_rules(root, na, nb, rules.full);
  }
  // The engine returns a positive value when a ranks higher; callers get -1 for that, and strength
  // 2 is flattened to 1.
  return r > 0 ? -1 : (r < 0 ? 1 : 0);
}

// Both digraphs share one set of counters, so the per-call limits cover their sum. Only
// constitutional rules are tried: ligands that differ in stereo alone tie.
int compare_as_roots(const CipRecord& record, int a, int b) {
  CipWorkCounters counters;
  CipDigraph da(record.molecule, a, counters, true);
  CipDigraph db(record.molecule, b, counters, true);
  for (const CipRule* rule : cip_rule_set().constitutional.rules) {
    const int r = da.compare_roots(*rule, da.base_root(), db, db.base_root());
    if (r != 0) return r > 0 ? -1 : 1;
  }
  return 0;
}

// Axis letters such as M or P map to 0 and so leave the bond unlabelled.
char public_bond_letter(char c) {
  if (c == 'Z' || c == 'c') return 'Z';
  if (c == 'E' || c == 't') return 'E';
  return 0;
}

bool is_centre_letter(char c) { return c == 'R' || c == 'S' || c == 'r' || c == 's'; }

}  // namespace

uint64_t cip_graph_fingerprint(const MoleculeGraph& g) {
  Fingerprint f;
  f.add_signed(g.atom_slot_count);
  f.add_signed(g.bond_slot_count);
  // Slot ids are hashed along with the contents, so the same molecule under another numbering gets
  // its own record; the record's data is indexed by slot.
  for (int32_t a : g.atom_slots()) {
    const AtomRecord& r = g.atoms[size_t(a)];
    f.add_signed(a);
    f.add_signed(int64_t(r.elem) + 1000);
    f.add_signed(int64_t(r.iso) + 1000);
    f.add_signed(int64_t(r.charge) + 100);
    f.add(r.radical);
    f.add_signed(int64_t(r.explicit_h) + 10);
    f.add(r.aromatic ? 1 : 0);
    f.add(r.chirality);
    if (r.chirality != 0)
      for (int32_t x : g.reference_order(a)) f.add_signed(int64_t(x) + 7);
  }
  for (int32_t b : g.bond_slots()) {
    const BondRecord& r = g.bonds[size_t(b)];
    f.add_signed(b);
    f.add_signed(r.atom1);
    f.add_signed(r.atom2);
    f.add(r.order);
    f.add(r.bond_type);
    f.add(r.aromatic ? 1 : 0);
    f.add(r.stereo);
  }
  for (const StereoElement& e : g.stereo_elements) {
    f.add(e.kind);
    f.add(e.config);
    f.add_signed(int64_t(e.focus) + 7);
    f.add_signed(int64_t(e.end0) + 7);
    f.add_signed(int64_t(e.end1) + 7);
    f.add_signed(int64_t(e.ref0) + 7);
    f.add_signed(int64_t(e.ref1) + 7);
    f.add_signed(int64_t(e.ref2) + 7);
    f.add_signed(int64_t(e.ref3) + 7);
  }
  return f.seed;
}

std::shared_ptr<const CipRecord> get_cip_record(const MoleculeGraph& graph, int mode) {
  if (graph.live_atom_count > kCipMaxAtoms) return nullptr;
  // Every mode other than 1 shares slot 0. Being per thread, the slots need no lock.
  thread_local std::array<CipCacheSlot, 2> slots;
  CipCacheSlot& slot = slots[mode == 1 ? 1 : 0];
  const uint64_t fp = cip_graph_fingerprint(graph);
  if (!slot.filled || slot.fingerprint != fp) {
    // The slot is marked filled but not valid before the build starts. If the build throws, later
    // calls for the same graph state return null at once instead of repeating it.
    slot.filled = 1;
    slot.valid = 0;
    slot.fingerprint = fp;
    slot.record.reset();
    try {
      auto record = std::make_shared<CipRecord>();
      record->molecule = build_cip_molecule(graph);
      record->molecule.mode = uint8_t(mode == 1 ? 1 : 0);
      record->units = prepare_cip_units(graph, record->molecule);
      slot.record = std::move(record);
      slot.valid = 1;
    } catch (...) {
      // Remembered as failed for this graph state.
    }
  }
  // The returned pointer keeps the record alive even after another graph takes over the slot.
  return slot.valid ? slot.record : nullptr;
}

CipLabels assign_cip_labels(const MoleculeGraph& graph) {
  CipLabels labels;
  labels.atom_labels.assign(size_t(std::max(0, graph.atom_slot_count)), 0);
  labels.bond_labels.assign(size_t(std::max(0, graph.bond_slot_count)), 0);
  try {
    const auto record = get_cip_record(graph, 0);
    if (!record) return labels;
    // A private copy, because labels are written into it; each label is in place when the units
    // after it are processed.
    std::vector<CipUnit> units = record->units;
    // One counter set for all units, so the call limits apply to the whole molecule and not to
    // each unit.
    CipWorkCounters counters;
    for (CipUnit& u : units)
      if (!u.from_element) u.label = label_cip_unit(graph, record->molecule, units, u, counters);
    for (const CipUnit& u : units) {
      if (u.is_centre) {
        if (is_centre_letter(u.label) && u.atom >= 0 &&
            size_t(u.atom) < labels.atom_labels.size())
          labels.atom_labels[size_t(u.atom)] = u.label;
      } else if (!u.from_element && u.bond >= 0 && size_t(u.bond) < labels.bond_labels.size()) {
        const char c = public_bond_letter(u.label);
        if (c) labels.bond_labels[size_t(u.bond)] = c;
      }
    }
  } catch (...) {
    // Out of memory at worst: no descriptors rather than an exception.
    std::fill(labels.atom_labels.begin(), labels.atom_labels.end(), char(0));
    std::fill(labels.bond_labels.begin(), labels.bond_labels.end(), char(0));
  }
  return labels;
}

// Atoms without stored chirality return before the fingerprint pass. The unit is labelled against
// the record's own units, so nothing found here is kept for later calls.
char cip_atom_descriptor(const MoleculeGraph& graph, int atom) {
  if (!graph.is_atom_live(atom) || graph.atoms[size_t(atom)].chirality == 0) return 0;
  try {
    const auto record = get_cip_record(graph, 0);
    if (!record) return 0;
    const CipUnit* unit = first_centre_unit(record->units, atom);
    if (!unit) return 0;
    CipWorkCounters counters;
    const char c = label_cip_unit(graph, record->molecule, record->units, *unit, counters);
    return is_centre_letter(c) ? c : 0;
  } catch (...) {
    return 0;
  }
}

char cip_bond_descriptor(const MoleculeGraph& graph, int bond) {
  if (!graph.is_bond_live(bond)) return 0;
  const uint8_t s = graph.bonds[size_t(bond)].stereo;
  if (s != BS_DB_CONF1 && s != BS_DB_CONF2 && s != BS_CUMULENE_CONF1 && s != BS_CUMULENE_CONF2) return 0;
  try {
    const auto record = get_cip_record(graph, 0);
    if (!record) return 0;
    // Units taken from stored stereo elements are skipped, and the first remaining unit on this
    // bond decides.
    for (const CipUnit& u : record->units) {
      if (u.is_centre || u.from_element || u.bond != bond) continue;
      CipWorkCounters counters;
      return public_bond_letter(
          label_cip_unit(graph, record->molecule, record->units, u, counters));
    }
  } catch (...) {
  }
  return 0;
}

int cip_compare(const MoleculeGraph& graph, int centre, int a, int b, int mode) {
  // Also covers two ligand ids of -1, which name the same hydrogen.
  if (a == b) return 0;
  try {
    const auto record = get_cip_record(graph, mode);
    if (!record) return 0;
    if (centre >= 0) return compare_around_centre(graph, *record, centre, a, b);
    if (!graph.is_atom_live(a) || !graph.is_atom_live(b)) return 0;
    return compare_as_roots(*record, a, b);
  } catch (...) {
    return 0;
  }
}

}  // namespace quorvane
