/*
 * Stores a molecule as atom and bond records in slots, where an id is the index of its slot.
 * Removing something clears its live flag and leaves the slot in place, so the other ids stay
 * valid and loops must skip dead slots. Adjacency lists hold (bond, other atom) pairs at both ends
 * of a bond and are kept in step by add_bond, remove_bond and remove_atom. Side tables such as
 * smiles_order and stereo_elements refer to atoms by id, so removal has to clean them too. The
 * rest moves, copies, compares, searches, hashes and measures this state.
 */
#include "core/graph.h"

#include <algorithm>
#include <stdexcept>

namespace quorvane {

namespace {

[[noreturn]] void throw_no_atom() { throw std::out_of_range("no live atom with id"); }
[[noreturn]] void throw_no_bond() { throw std::out_of_range("no live bond with id"); }

}  // namespace

// A moved-from graph keeps no counts without arrays: it is left a valid empty graph.
MoleculeGraph::MoleculeGraph(MoleculeGraph&& other) noexcept : MoleculeGraph() {
  *this = std::move(other);
}

// Members are listed by hand, so a new one must be added here and in reset_to_empty, and in
// copy_structure_to and same_structure if it belongs to the structure.
MoleculeGraph& MoleculeGraph::operator=(MoleculeGraph&& other) noexcept {
  // Without this test a self-move would end in reset_to_empty and wipe the graph.
  if (this == &other) return *this;
  conformers = std::move(other.conformers);
  active = other.active;
  conformer_stamp = other.conformer_stamp;
  fallback = other.fallback;
  canonical_stamp = other.canonical_stamp;
  contractions = std::move(other.contractions);
  polymer_sgroups = std::move(other.polymer_sgroups);
  coordination = std::move(other.coordination);
  ring_fills = std::move(other.ring_fills);
  highlights = std::move(other.highlights);
  orbitals = std::move(other.orbitals);
  atom_numbers = std::move(other.atom_numbers);
  label_family = std::move(other.label_family);
  charge_marks = std::move(other.charge_marks);
  reaction_centers = std::move(other.reaction_centers);
  atom_queries = std::move(other.atom_queries);
  bond_queries = std::move(other.bond_queries);
  attachment_points = std::move(other.attachment_points);
  member = other.member;
  rgroup_rows = std::move(other.rgroup_rows);
  atoms = std::move(other.atoms);
  bonds = std::move(other.bonds);
  atom_live = std::move(other.atom_live);
  bond_live = std::move(other.bond_live);
  atom_slot_count = other.atom_slot_count;
  bond_slot_count = other.bond_slot_count;
  live_atom_count = other.live_atom_count;
  live_bond_count = other.live_bond_count;
  next_atom_serial = other.next_atom_serial;
  next_bond_serial = other.next_bond_serial;
  adjacency = std::move(other.adjacency);
  smiles_order = std::move(other.smiles_order);
  stereo_groups = std::move(other.stereo_groups);
  stereo_elements = std::move(other.stereo_elements);
  // Moving leaves the plain counters of the source unchanged, so it would still report its old
  // atoms over arrays that have been taken away.
  other.reset_to_empty();
  return *this;
}

void MoleculeGraph::reset_to_empty() {
  // The values of a fresh graph, read from one made once (every move of a graph
  // ends here, so none is made per call).
  static const MoleculeGraph empty;
  conformers.clear();
  active = empty.active;
  conformer_stamp = empty.conformer_stamp;
  fallback = empty.fallback;
  canonical_stamp = empty.canonical_stamp;
  contractions.clear();
  polymer_sgroups.clear();
  coordination.reset();
  ring_fills.clear();
  highlights.clear();
  orbitals.clear();
  atom_numbers.clear();
  label_family.clear();
  charge_marks.clear();
  reaction_centers.clear();
  atom_queries.clear();
  bond_queries.clear();
  attachment_points.clear();
  member = empty.member;
  rgroup_rows.clear();
  atoms.clear();
  bonds.clear();
  atom_live.clear();
  bond_live.clear();
  atom_slot_count = bond_slot_count = live_atom_count = live_bond_count = 0;
  // Serials start at 1 because atom_by_serial and bond_by_serial treat 0 as no serial.
  next_atom_serial = next_bond_serial = 1;
  adjacency.clear();
  smiles_order.clear();
  stereo_groups.clear();
  stereo_elements.clear();
}

// Gives a copy without conformers or coordination; see copy_structure_to.
MoleculeGraph MoleculeGraph::copy_structure() const {
  MoleculeGraph g;
  copy_structure_to(g);
  return g;
}

namespace {

// dst = src for the side tables, which are nearly always empty on both sides:
// then nothing is called at all.
template <class Table>
void clear_table(Table& t) {
  if (!t.empty()) t.clear();
}

// The second branch matters when a target is reused: a dst with three entries and an empty src
// must end up empty, not keep the old entries.
template <class Table>
void copy_table(Table& dst, const Table& src) {
  if (!src.empty())
    dst = src;
  else if (!dst.empty())
    dst.clear();
}

}  // namespace

// The target may hold an earlier graph, so each member is either overwritten or reset. Dead slots
// and the serial counters are copied as they are, so an id or serial means the same atom or bond
// in both graphs, and later additions to each are numbered alike.
void MoleculeGraph::copy_structure_to(MoleculeGraph& g) const {
  // Copying onto itself would otherwise clear this graph's own conformers and coordination.
  if (&g == this) return;
  g.conformers.clear();
  g.active = 0;
  g.conformer_stamp = 0;
  g.fallback = 0;
  g.canonical_stamp = canonical_stamp;
  // Coordination is dropped like the conformers, and same_structure accordingly compares neither.
  g.coordination.reset();
  copy_table(g.contractions, contractions);
  copy_table(g.polymer_sgroups, polymer_sgroups);
  copy_table(g.ring_fills, ring_fills);
  copy_table(g.highlights, highlights);
  copy_table(g.orbitals, orbitals);
  copy_table(g.atom_numbers, atom_numbers);
  copy_table(g.label_family, label_family);
  copy_table(g.charge_marks, charge_marks);
  copy_table(g.reaction_centers, reaction_centers);
  copy_table(g.atom_queries, atom_queries);
  copy_table(g.bond_queries, bond_queries);
  copy_table(g.attachment_points, attachment_points);
  g.member = member;
  copy_table(g.rgroup_rows, rgroup_rows);
  g.atoms = atoms;
  g.bonds = bonds;
  g.atom_live = atom_live;
  g.bond_live = bond_live;
  g.atom_slot_count = atom_slot_count;
  g.bond_slot_count = bond_slot_count;
  g.live_atom_count = live_atom_count;
  g.live_bond_count = live_bond_count;
  g.next_atom_serial = next_atom_serial;
  g.next_bond_serial = next_bond_serial;
  g.adjacency = adjacency;
  copy_table(g.smiles_order, smiles_order);
  copy_table(g.stereo_groups, stereo_groups);
  copy_table(g.stereo_elements, stereo_elements);
}

// Compares storage, not chemistry. Dead slots and serial counters count as well, so adding an atom
// and removing it again makes a graph differ from its earlier copy. The cheap scalar tests come
// first, so most of the work is skipped once one of them differs.
bool MoleculeGraph::same_structure(const MoleculeGraph& g) const {
  // The members copy_structure_to copies, the large arrays last.
  return canonical_stamp == g.canonical_stamp && member == g.member && atom_slot_count == g.atom_slot_count &&
         bond_slot_count == g.bond_slot_count && live_atom_count == g.live_atom_count &&
         live_bond_count == g.live_bond_count && next_atom_serial == g.next_atom_serial &&
         next_bond_serial == g.next_bond_serial && contractions == g.contractions &&
         polymer_sgroups == g.polymer_sgroups && ring_fills == g.ring_fills && highlights == g.highlights &&
         orbitals == g.orbitals && atom_numbers == g.atom_numbers && label_family == g.label_family &&
         charge_marks == g.charge_marks && reaction_centers == g.reaction_centers &&
         atom_queries == g.atom_queries && bond_queries == g.bond_queries &&
         attachment_points == g.attachment_points && rgroup_rows == g.rgroup_rows &&
         smiles_order == g.smiles_order && stereo_groups == g.stereo_groups &&
         stereo_elements == g.stereo_elements && atom_live == g.atom_live && bond_live == g.bond_live &&
         atoms == g.atoms && bonds == g.bonds && adjacency == g.adjacency;
}

// Fields of AtomRecord without a parameter here, such as spin, keep their defaults; use
// add_atom_record to set them.
int32_t MoleculeGraph::add_atom(int16_t elem, int16_t iso, int8_t charge, uint8_t radical,
                                int8_t explicit_h, uint8_t chirality, bool aromatic, float x,
                                float y, float z, int32_t atom_map) {
  AtomRecord a;
  a.elem = elem;
  a.iso = iso;
  a.charge = charge;
  a.radical = radical;
  a.explicit_h = explicit_h;
  a.chirality = chirality;
  a.aromatic = aromatic ? 1 : 0;
  a.x = x;
  a.y = y;
  a.z = z;
  a.atom_map = atom_map;
  return add_atom_record(a);
}

// Returns the new slot's index as the id. The serial in the given record is ignored and replaced
// by the next one: in a fresh graph the first atom gets id 0 and serial 1. Ids and serials part
// ways only in this offset as long as the counters start together.
int32_t MoleculeGraph::add_atom_record(const AtomRecord& record) {
  const int32_t id = atom_slot_count;
  atoms.push_back(record);
  AtomRecord& a = atoms.back();
  a.serial = next_atom_serial++;
  atom_live.push_back(1);
  ++atom_slot_count;
  ++live_atom_count;
  // An adjacency size equal to the id means the next entry belongs to this atom, so an empty one
  // is appended.
  if (size_t(id) == adjacency.size())
    adjacency.push_empty();
  else
    adjacency[id];
  return id;
}

// All checks run before anything is changed, so a throw leaves the graph as it was. A call with
// order 2, BT_SINGLE and no aromatic flag stores BT_DOUBLE; an aromatic bond keeps the type it was
// given.
int32_t MoleculeGraph::add_bond(int32_t atom1, int32_t atom2, uint8_t order, uint8_t bond_type,
                                uint8_t stereo, bool aromatic) {
  if (atom1 == atom2) throw std::invalid_argument("bond endpoints must differ");
  if (!is_atom_live(atom1) || !is_atom_live(atom2)) throw_no_atom();
  // A plain double or triple bond always carries the matching type.
  if (bond_type == BT_SINGLE && !aromatic && (order == 2 || order == 3))
    bond_type = order == 2 ? BT_DOUBLE : BT_TRIPLE;
  const int32_t id = bond_slot_count;
  BondRecord b;
  b.atom1 = atom1;
  b.atom2 = atom2;
  b.order = order;
  b.bond_type = bond_type;
  b.stereo = stereo;
  b.aromatic = aromatic ? 1 : 0;
  b.serial = next_bond_serial++;
  bonds.push_back(b);
  bond_live.push_back(1);
  ++bond_slot_count;
  ++live_bond_count;
  // The bond is entered at both ends, each entry naming the opposite atom. remove_bond has to undo
  // both.
  adjacency[atom1].emplace_back(id, atom2);
  adjacency[atom2].emplace_back(id, atom1);
  return id;
}

// The record stays in its slot, marked dead both in the record and in bond_live, so no other bond
// changes its id. Throws std::out_of_range if the bond is already dead.
void MoleculeGraph::remove_bond(int32_t bond) {
  if (!is_bond_live(bond)) throw_no_bond();
  BondRecord& b = bonds[size_t(bond)];
  b.alive = 0;
  bond_live[size_t(bond)] = 0;
  --live_bond_count;
  for (int32_t end : {b.atom1, b.atom2}) {
    auto it = adjacency.find(end);
    if (it == adjacency.end()) continue;
    auto& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [bond](const auto& p) { return p.first == bond; }),
               list.end());
  }
  // Runs last, so that each stereo element is judged against the graph without the bond. Going
  // backwards means an erase shifts only elements already checked.
  for (int i = int(stereo_elements.size()) - 1; i >= 0; --i) {
    if (!is_stereo_element_valid(stereo_elements[size_t(i)]))
      stereo_elements.erase(stereo_elements.begin() + i);
  }
}

namespace {

// An atom can be named as focus, end, reference or member of the atom list; all of them have to be
// tested, or an element could keep the id of a removed atom.
bool element_names_atom(const StereoElement& e, int32_t atom) {
  if (e.focus == atom || e.end0 == atom || e.end1 == atom || e.ref0 == atom ||
      e.ref1 == atom || e.ref2 == atom || e.ref3 == atom)
    return true;
  return std::find(e.atoms.begin(), e.atoms.end(), atom) != e.atoms.end();
}

}  // namespace

// Takes off the bonds first, then marks the atom dead, then clears the side tables that name it.
// Its slot stays, so other atoms keep their ids.
void MoleculeGraph::remove_atom(int32_t atom) {
  if (!is_atom_live(atom)) throw_no_atom();
  // This is a copy on purpose: remove_bond erases entries from the atom's own adjacency list,
  // which would upset a loop running over it.
  const auto adj = adjacency[atom];
  for (const auto& [bond, other] : adj) {
    (void)other;
    if (is_bond_live(bond)) remove_bond(bond);
  }
  atom_live[size_t(atom)] = 0;
  --live_atom_count;
  adjacency[atom].clear();
  smiles_order.erase(atom);
  stereo_groups.erase(atom);
  // remove_bond has dropped only the elements that became invalid; this also catches those that
  // still name the atom.
  stereo_elements.erase(std::remove_if(stereo_elements.begin(), stereo_elements.end(),
                                       [atom](const StereoElement& e) {
                                         return element_names_atom(e, atom);
                                       }),
                        stereo_elements.end());
  // A parity whose reference neighbour is gone is dropped, not guessed.
  std::vector<int32_t> affected;
  // The ids are collected first because erasing from smiles_order inside this loop would
  // invalidate its iterator. If atom 3 has the order 1, 5, 7, 9 and atom 5 is removed, atom 3
  // loses its chirality, its stereo group and its order.
  for (const auto& [id, order] : smiles_order) {
    if (std::find(order.begin(), order.end(), atom) != order.end()) affected.push_back(id);
  }
  for (int32_t id : affected) {
    if (id >= 0 && id < atom_slot_count) atoms[size_t(id)].chirality = 0;
    stereo_groups.erase(id);
    smiles_order.erase(id);
  }
}

// Throws for a dead atom but returns an empty list for a live one without bonds. Hydrogen bonds
// are listed only on request.
std::vector<int32_t> MoleculeGraph::incident_bonds(int32_t atom,
                                                   bool include_hydrogen_bonds) const {
  if (!is_atom_live(atom)) throw_no_atom();
  std::vector<int32_t> out;
  auto it = adjacency.find(atom);
  if (it == adjacency.end()) return out;
  out.reserve(it->second.size());
  for (const auto& [bond, other] : it->second) {
    (void)other;
    if (!is_bond_live(bond)) continue;
    if (!include_hydrogen_bonds && bonds[size_t(bond)].bond_type == BT_HYDROGEN) continue;
    out.push_back(bond);
  }
  return out;
}

// Applies the same filter in the same order as incident_bonds, so with equal arguments entry i of
// both lists belongs to the same bond. An atom joined by two bonds appears twice.
std::vector<int32_t> MoleculeGraph::neighbors(int32_t atom, bool include_hydrogen_bonds) const {
  if (!is_atom_live(atom)) throw_no_atom();
  std::vector<int32_t> out;
  auto it = adjacency.find(atom);
  if (it == adjacency.end()) return out;
  out.reserve(it->second.size());
  for (const auto& [bond, other] : it->second) {
    if (!is_bond_live(bond)) continue;
    if (!include_hydrogen_bonds && bonds[size_t(bond)].bond_type == BT_HYDROGEN) continue;
    out.push_back(other);
  }
  return out;
}

// A dead bond gives std::out_of_range, while a live bond that doesn't touch the atom gives
// std::invalid_argument.
int32_t MoleculeGraph::other_atom(int32_t bond, int32_t atom) const {
  if (!is_bond_live(bond)) throw_no_bond();
  const BondRecord& b = bonds[size_t(bond)];
  if (b.atom1 == atom) return b.atom2;
  if (b.atom2 == atom) return b.atom1;
  throw std::invalid_argument("atom is not an endpoint of bond");
}

// Only the first atom must be live; a dead second atom simply isn't found. Atoms joined by nothing
// but a hydrogen bond give -1, as do unconnected ones.
int32_t MoleculeGraph::bond_between(int32_t a, int32_t b) const {
  if (!is_atom_live(a)) throw_no_atom();
  auto it = adjacency.find(a);
  if (it == adjacency.end()) return -1;
  for (const auto& [bond, other] : it->second) {
    if (other != b || !is_bond_live(bond)) continue;
    if (bonds[size_t(bond)].bond_type == BT_HYDROGEN) continue;
    return bond;
  }
  return -1;
}

std::vector<int32_t> MoleculeGraph::connection_bonds() const {
  std::vector<int32_t> out;
  for (int32_t b : bond_slots())
    if (bonds[size_t(b)].bond_type != BT_HYDROGEN) out.push_back(b);
  return out;
}

// Scans the live atoms, so the cost grows with the graph and the serial of a removed atom gives
// -1.
int32_t MoleculeGraph::atom_by_serial(int32_t serial) const {
  if (serial == 0) return -1;
  for (int32_t a : atom_slots())
    if (atoms[size_t(a)].serial == serial) return a;
  return -1;
}

int32_t MoleculeGraph::bond_by_serial(int32_t serial) const {
  if (serial == 0) return -1;
  for (int32_t b : bond_slots())
    if (bonds[size_t(b)].serial == serial) return b;
  return -1;
}

// Hashes the live atoms, bonds and stereo elements in stored order, folding each in by xor and a
// multiplication. The result depends on numbering: the same molecule with its atoms in another
// order will generally hash differently. Coordinates, atom maps and serials take no part, so
// moving atoms leaves the hash alone. Equal hashes don't prove equal graphs.
uint64_t MoleculeGraph::topology_hash() const {
  constexpr uint64_t kFnv = 0x100000001b3ULL;
  // Signed fields widen with their sign, unsigned without; all arithmetic wraps.
  auto s64 = [](int64_t v) { return uint64_t(v); };
  uint64_t h = 0x14650fb0739d0383ULL;
  for (int32_t id : atom_slots()) {
    const AtomRecord& a = atoms[size_t(id)];
    uint64_t g = 0;
    if (auto it = stereo_groups.empty() ? stereo_groups.end() : stereo_groups.find(id);
        it != stereo_groups.end()) {
      const uint64_t t = stereo_group_type(it->second);
      const uint64_t n = stereo_group_number(it->second);
      // Group type 0 adds nothing, so such an entry hashes like an atom without a group.
      if (t != 0) g = (t * 1000003ULL + n) * 16777619ULL;
    }
    const uint64_t s = (a.spin & 0x80) ? 0x9e3779b9ULL : uint64_t(a.spin) * 524287ULL + 0x9e3f79b8ULL;
    // The offsets lift small negative values above zero before scaling: a charge of -1 gives 7 *
    // 131 = 917, and an explicit_h of -1 gives 1 * 8191. Fields are added with different
    // multipliers so that equal values in different fields count differently.
    uint64_t term = s64(a.elem) + uint64_t(a.chirality) * 131071ULL +
                    (a.iso > 0 ? s64(a.iso) * 92821ULL : 0) + (s64(a.explicit_h) + 2) * 8191ULL +
                    (s64(a.charge) + 8) * 131ULL + (a.aromatic ? 0x1000000ULL : 0) + s + g;
    h = (h ^ term) * kFnv;
  }
  for (int32_t id : bond_slots()) {
    const BondRecord& b = bonds[size_t(id)];
    // The two ends have different multipliers, so swapping atom1 and atom2 changes the term even
    // though the bond joins the same atoms.
    uint64_t term = ((uint64_t(b.stereo) * 1031ULL) | (b.aromatic ? 0x2000000ULL : 0)) +
                    uint64_t(b.order) * 131ULL + uint64_t(b.bond_type) * 32749ULL +
                    s64(b.atom2) * 2654435761ULL + s64(b.atom1) * 1315423911ULL;
    h = (h ^ term) * kFnv;
  }
  for (const StereoElement& e : stereo_elements) {
    uint64_t k = uint64_t(e.kind) * 7919ULL + uint64_t(e.config) * 104729ULL +
                 s64(e.focus) * 31337ULL + uint64_t(e.gnum) * 2311ULL + uint64_t(e.gtype) * 613ULL;
    // Multiplying before each addition makes the position count, so exchanging two ends or
    // references changes the result.
    uint64_t a = (k * 1000003ULL + s64(e.end0)) * 1000003ULL + s64(e.end1);
    uint64_t r = ((s64(e.ref0) * 1000003ULL + s64(e.ref1)) * 1000003ULL + s64(e.ref2)) * 1000003ULL +
                 s64(e.ref3);
    uint64_t x = r - a * 0x3da87189a50eacafULL;
    for (int32_t t : e.atoms) x = x * 1000003ULL + s64(t);
    h = (h ^ (x + 2135587861ULL)) * kFnv;
  }
  // The live counts go in last, atoms in the upper 32 bits and bonds in the lower. The cast to
  // uint32_t keeps the bond count out of the upper half.
  return h ^ (uint64_t(uint32_t(live_atom_count)) << 32) ^ uint64_t(uint32_t(live_bond_count));
}

// Atoms at (1, 2) and (4, -1) give a minimum of (1, -1) and a maximum of (4, 2). Atoms hidden by a
// contraction don't count.
void MoleculeGraph::bounding_box(float& min_x, float& min_y, float& max_x, float& max_y) const {
  // The limits start inverted, so the first ordinary coordinate replaces both the minimum and the
  // maximum.
  min_x = min_y = 1e9f;
  max_x = max_y = -1e9f;
  std::set<int32_t> hidden;
  for (const Contraction& c : contractions) {
    // A contraction whose head atom is gone no longer hides anything, so its atoms count again.
    if (!is_atom_live(c.head)) continue;
    hidden.insert(c.hidden.begin(), c.hidden.end());
  }
  for (int32_t id : atom_slots()) {
    if (!hidden.empty() && hidden.count(id)) continue;
    const AtomRecord& a = atoms[size_t(id)];
    // A NaN coordinate never wins a comparison and so is ignored.
    if (a.x < min_x) min_x = a.x;
    if (a.y < min_y) min_y = a.y;
    if (a.x > max_x) max_x = a.x;
    if (a.y > max_y) max_y = a.y;
  }
  // Still inverted means no usable x was found, as in an empty graph; the box then collapses to
  // zeros instead of exposing the starting limits.
  if (min_x > max_x) min_x = min_y = max_x = max_y = 0.0f;
}

}  // namespace quorvane
