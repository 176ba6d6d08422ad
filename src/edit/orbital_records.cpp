/*
 * Finds, adds, removes and restyles the orbital records held in ed.graph.orbitals. Lookups,
 * additions and single-record removals rest on orbitals_match to decide that two records are the
 * same, while the per-atom calls pick records by the atom they lie on. The edits that push an undo
 * step first work out whether something would change and call count_edit before the first write,
 * so a request without effect leaves no step behind. The plain setters share set_on_records, which
 * is told what to pick, what differs and what to store.
 */
#include "edit/orbital_records.h"

#include <algorithm>

#include "edit/edit_frame.h"

namespace quorvane {

namespace {

bool is_pi(uint8_t kind) { return kind == 5 || kind == 6; }

// A pi or pi* record also lies on its reference atom.
bool on_atom(const OrbitalRecord& o, int32_t atom) {
  return o.atom == atom || (is_pi(o.kind) && o.ref_atom == atom);
}

// The pointer leads into the graph's own list, so it must not be used after records are added or
// erased.
OrbitalRecord* find_match(MoleculeGraph& g, const OrbitalRecord& key) {
  for (OrbitalRecord& o : g.orbitals)
    if (orbitals_match(o, key)) return &o;
  return nullptr;
}

// A negative ref_atom means the record has no reference atom, so there is nothing more to check.
bool refers_to_live_atoms(const MoleculeGraph& g, const OrbitalRecord& r) {
  return g.is_atom_live(r.atom) && (r.ref_atom < 0 || g.is_atom_live(r.ref_atom));
}

// A new record on an atom that already has some takes the look of its first one.
void append_with_atom_look(MoleculeGraph& g, OrbitalRecord record) {
  // The look comes from a record with the same primary atom; a pi record that merely ends on this
  // atom does not count.
  for (const OrbitalRecord& o : g.orbitals)
    if (o.atom == record.atom) {
      record.scale = o.scale;
      record.stretch = o.stretch;
      record.layer = o.layer;
      record.color_rgb = o.color_rgb;
      record.hyb_override = o.hyb_override;
      break;
    }
  g.orbitals.push_back(record);
}

// Counts before it writes, so that count_edit runs once, ahead of the first change, and not at all
// when every picked record already has the value. The result is the number of records that
// differed, not the number picked.
template <typename Pick, typename Differs, typename Set>
int set_on_records(GraphWithStyle& ed, Pick pick, Differs differs, Set set) {
  int count = 0;
  for (const OrbitalRecord& o : ed.graph.orbitals)
    if (pick(o) && differs(o)) ++count;
  if (count == 0) return 0;
  count_edit(ed);
  for (OrbitalRecord& o : ed.graph.orbitals)
    if (pick(o)) set(o);
  return count;
}

}  // namespace

bool orbitals_match(const OrbitalRecord& a, const OrbitalRecord& b) {
  if (a.kind != b.kind || a.index != b.index) return false;
  // A pi record from atom 3 to atom 4 is the same as one from 4 to 3; for other kinds swapping the
  // atoms makes a different record.
  if (is_pi(a.kind))
    return (a.atom == b.atom && a.ref_atom == b.ref_atom) || (a.atom == b.ref_atom && a.ref_atom == b.atom);
  return a.atom == b.atom && a.ref_atom == b.ref_atom;
}

const OrbitalRecord* find_orbital(const GraphWithStyle& ed, const OrbitalRecord& key) {
  for (const OrbitalRecord& o : ed.graph.orbitals)
    if (orbitals_match(o, key)) return &o;
  return nullptr;
}

bool toggle_orbital(GraphWithStyle& ed, const OrbitalRecord& record) {
  MoleculeGraph& g = ed.graph;
  if (!refers_to_live_atoms(g, record)) return false;
  count_edit(ed);
  if (OrbitalRecord* match = find_match(g, record)) {
    // Subtracting the start of the storage turns the pointer into the index that erase needs.
    g.orbitals.erase(g.orbitals.begin() + (match - g.orbitals.data()));
    return false;
  }
  append_with_atom_look(g, record);
  return true;
}

int set_orbitals_present(GraphWithStyle& ed, const std::vector<OrbitalRecord>& records, bool present) {
  MoleculeGraph& g = ed.graph;
  std::vector<const OrbitalRecord*> changing;
  for (const OrbitalRecord& r : records)
    if (refers_to_live_atoms(g, r) && (find_match(g, r) != nullptr) != present) changing.push_back(&r);
  if (changing.empty()) return 0;
  count_edit(ed);
  int count = 0;
  // Looked up again because an earlier entry of the same request may have settled this one: adding
  // a pi record listed as both (3, 4) and (4, 3) creates one record and counts 1.
  for (const OrbitalRecord* r : changing) {
    OrbitalRecord* match = find_match(g, *r);
    if (present && !match) {
      append_with_atom_look(g, *r);
      ++count;
    } else if (!present && match) {
      g.orbitals.erase(g.orbitals.begin() + (match - g.orbitals.data()));
      ++count;
    }
  }
  return count;
}

int remove_atom_orbitals(GraphWithStyle& ed, int32_t atom) {
  MoleculeGraph& g = ed.graph;
  const int count = int(std::count_if(g.orbitals.begin(), g.orbitals.end(),
                                      [atom](const OrbitalRecord& o) { return on_atom(o, atom); }));
  if (count == 0) return 0;
  count_edit(ed);
  g.orbitals.erase_if([atom](const OrbitalRecord& o) { return on_atom(o, atom); });
  return count;
}

int set_atom_orbital_color(GraphWithStyle& ed, int32_t atom, int32_t color) {
  return set_on_records(
      ed, [atom](const OrbitalRecord& o) { return on_atom(o, atom); },
      [color](const OrbitalRecord& o) { return o.color_rgb != color; },
      [color](OrbitalRecord& o) { o.color_rgb = color; });
}

int set_atom_orbital_layer(GraphWithStyle& ed, int32_t atom, uint8_t layer) {
  return set_on_records(
      ed, [atom](const OrbitalRecord& o) { return on_atom(o, atom); },
      [layer](const OrbitalRecord& o) { return o.layer != int8_t(layer); },
      [layer](OrbitalRecord& o) { o.layer = int8_t(layer); });
}

int set_atom_orbital_hybrid(GraphWithStyle& ed, int32_t atom, int value) {
  // Picks by primary atom alone, unlike the colour and layer setters, so a pi record is not
  // changed from its reference atom.
  return set_on_records(
      ed, [atom](const OrbitalRecord& o) { return o.atom == atom; },
      [value](const OrbitalRecord& o) { return o.hyb_override != int8_t(value); },
      [value](OrbitalRecord& o) { o.hyb_override = int8_t(value); });
}

bool set_orbital_flags(GraphWithStyle& ed, const OrbitalRecord& key, uint8_t bits, bool on) {
  OrbitalRecord* match = find_match(ed.graph, key);
  if (!match) return false;
  // The result says that the record was found, not that it changed.
  if (((match->flags & bits) != 0) == on) return true;
  count_edit(ed);
  // Searched again so that the write does not depend on a pointer taken before count_edit.
  match = find_match(ed.graph, key);
  if (on)
    match->flags = uint8_t(match->flags | bits);
  else
    match->flags = uint8_t(match->flags & ~bits);
  return true;
}

int scale_atom_orbitals(GraphWithStyle& ed, int32_t atom, float scale, float stretch) {
  int count = 0;
  for (OrbitalRecord& o : ed.graph.orbitals) {
    if (!on_atom(o, atom)) continue;
    // Zero or a negative value leaves that field as it is; the record is still counted.
    if (scale > 0) o.scale = scale;
    if (stretch > 0) o.stretch = stretch;
    ++count;
  }
  return count;
}

int flip_orbital_phases(GraphWithStyle& ed, const std::vector<int32_t>& atoms) {
  // Asks once per record whether one of its atoms is listed. A pi record with both atoms listed is
  // therefore flipped once, not flipped twice back to where it began.
  auto listed = [&atoms](const OrbitalRecord& o) {
    for (int32_t a : atoms)
      if (on_atom(o, a)) return true;
    return false;
  };
  return set_on_records(
      ed, listed, [](const OrbitalRecord&) { return true; },
      [](OrbitalRecord& o) { o.phase = int8_t(-o.phase); });
}

int flip_atom_orbital_phases(GraphWithStyle& ed, int32_t atom) {
  return flip_orbital_phases(ed, std::vector<int32_t>{atom});
}

}  // namespace quorvane
