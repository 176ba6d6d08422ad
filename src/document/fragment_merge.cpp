#include "document/fragment_merge.h"

#include <algorithm>
#include <map>
#include <numeric>

#include "document/editor_document.h"

namespace quorvane {

namespace {

using IdMap = std::unordered_map<int32_t, int32_t>;

struct GraphMerge {
  float dx = 0, dy = 0, scale = 1, z_scale = 1;
  bool offset_stereo_groups = false;
  const std::vector<uint16_t>* slot_map = nullptr;
  const std::vector<uint8_t>* selection = nullptr;
};

int32_t mapped(const IdMap& m, int32_t id) {
  auto it = m.find(id);
  return (it == m.end() || it->second < 0) ? -1 : it->second;
}

// Copies the source's live (or selected) atoms and the bonds among them into the
// target with their stereo, display, query and S-group records; returns the
// source-to-target atom map. Cycle tags are kept.
IdMap merge_graph(MoleculeGraph& to, const MoleculeGraph& from, const GraphMerge& o,
                  IdMap* bond_map_out) {
  IdMap atom_map, bond_map;
  uint16_t highest[3] = {0, 0, 0};
  if (o.offset_stereo_groups)
    for (const auto& [atom, packed] : to.stereo_groups) {
      const uint8_t t = stereo_group_type(packed);
      if (to.is_atom_live(atom) && t >= 1 && t <= 2)
        highest[t] = std::max(highest[t], stereo_group_number(packed));
    }
  for (int32_t id : from.atom_slots()) {
    if (o.selection && (size_t(id) >= o.selection->size() || (*o.selection)[size_t(id)] == 0))
      continue;
    const AtomRecord& a = from.atoms[size_t(id)];
    const int32_t n = to.add_atom(a.elem, a.iso, a.charge, a.radical, a.explicit_h, a.chirality,
                                  a.aromatic != 0, o.scale * a.x + o.dx, o.scale * a.y + o.dy,
                                  o.z_scale * a.z, a.atom_map);
    AtomRecord& b = to.atoms[size_t(n)];
    b.stereocentre = a.stereocentre;
    b.spin = a.spin;
    b.color = a.color;
    b.label_flags = a.label_flags;
    b.group = a.group;
    b.label_show = a.label_show;
    b.input_index = a.input_index;
    b.mol_slot = (o.slot_map && a.mol_slot < o.slot_map->size()) ? (*o.slot_map)[a.mol_slot]
                                                                  : a.mol_slot;
    b.cycle_tag = a.cycle_tag;
    atom_map[id] = n;
  }
  std::vector<int32_t> order;
  for (int32_t b : from.bond_slots()) order.push_back(b);
  std::stable_sort(order.begin(), order.end(), [&](int32_t x, int32_t y) {
    return from.bonds[size_t(x)].serial < from.bonds[size_t(y)].serial;
  });
  for (int32_t id : order) {
    const BondRecord& sb = from.bonds[size_t(id)];
    const int32_t a1 = mapped(atom_map, sb.atom1), a2 = mapped(atom_map, sb.atom2);
    if (a1 < 0 || a2 < 0) continue;
    const int32_t n = to.add_bond(a1, a2, sb.order, sb.bond_type, sb.stereo, sb.aromatic != 0);
    BondRecord& nb = to.bonds[size_t(n)];
    nb.color = sb.color;
    nb.depth = sb.depth;
    nb.dblpos = sb.dblpos;
    bond_map[id] = n;
  }
  for (const auto& [id, order_list] : from.smiles_order) {
    const int32_t n = mapped(atom_map, id);
    if (n < 0 || order_list.empty()) continue;
    std::vector<int32_t> list;
    bool dropped = false;
    for (int32_t nb : order_list) {
      const int32_t m = mapped(atom_map, nb);
      if (m < 0) dropped = true;
      else list.push_back(m);
    }
    if (o.selection && dropped) continue;
    to.set_reference_order(n, list);
  }
  for (const auto& [id, packed] : from.stereo_groups) {
    const int32_t n = mapped(atom_map, id);
    const uint8_t t = stereo_group_type(packed);
    if (n < 0 || t == 0) continue;
    uint16_t num = stereo_group_number(packed);
    if (o.offset_stereo_groups && t <= 2) num = uint16_t(num + highest[t]);
    to.set_stereo_group(n, pack_stereo_group(t, num));
  }
  from.copy_stereo_elements_to(to, atom_map);

  for (const Contraction& c : from.contractions) {
    Contraction n = c;
    n.head = mapped(atom_map, c.head);
    n.hidden.clear();
    bool ok = n.head >= 0;
    for (int32_t h : c.hidden) {
      const int32_t m = mapped(atom_map, h);
      ok = ok && m >= 0;
      n.hidden.push_back(m);
    }
    if (ok) to.contractions.push_back(std::move(n));
  }
  for (const RingFill& f : from.ring_fills) {
    RingFill n = f;
    n.atoms.clear();
    bool ok = true;
    for (int32_t a : f.atoms) {
      const int32_t m = mapped(atom_map, a);
      ok = ok && m >= 0;
      n.atoms.push_back(m);
    }
    if (ok) to.ring_fills.push_back(std::move(n));
  }
  for (const Highlight& h : from.highlights) {
    Highlight n = h;
    n.atoms.clear();
    n.bonds.clear();
    for (int32_t a : h.atoms)
      if (int32_t m = mapped(atom_map, a); m >= 0) n.atoms.push_back(m);
    for (int32_t b : h.bonds)
      if (int32_t m = mapped(bond_map, b); m >= 0) n.bonds.push_back(m);
    if (!n.atoms.empty() || !n.bonds.empty()) to.highlights.push_back(std::move(n));
  }
  for (const OrbitalRecord& r : from.orbitals) {
    OrbitalRecord n = r;
    n.atom = mapped(atom_map, r.atom);
    if (n.atom < 0) continue;
    if (r.ref_atom >= 0 && (n.ref_atom = mapped(atom_map, r.ref_atom)) < 0) continue;
    to.orbitals.push_back(n);
  }
  for (const auto& [a, t] : from.atom_numbers)
    if (int32_t m = mapped(atom_map, a); m >= 0) to.atom_numbers[m] = t;
  for (const auto& [a, t] : from.label_family)
    if (int32_t m = mapped(atom_map, a); m >= 0) to.label_family[m] = t;
  for (const auto& [a, t] : from.charge_marks)
    if (int32_t m = mapped(atom_map, a); m >= 0) to.charge_marks[m] = t;
  for (const auto& [b, t] : from.reaction_centers)
    if (int32_t m = mapped(bond_map, b); m >= 0) to.reaction_centers[m] = t;
  for (const auto& [a, q] : from.atom_queries)
    if (int32_t m = mapped(atom_map, a); m >= 0) to.atom_queries[m] = q;
  for (const auto& [b, q] : from.bond_queries)
    if (int32_t m = mapped(bond_map, b); m >= 0) to.bond_queries[m] = q;
  for (const auto& [a, bits] : from.attachment_points)
    if (int32_t m = mapped(atom_map, a); m >= 0) to.attachment_points[m] = bits;
  if (to.member == 0) to.member = from.member;
  {
    const int32_t base = int32_t(to.polymer_sgroups.size());
    std::vector<int32_t> index(from.polymer_sgroups.size(), -1);
    std::vector<PolymerSGroup> kept;
    for (size_t i = 0; i < from.polymer_sgroups.size(); ++i) {
      PolymerSGroup g = from.polymer_sgroups[i];
      g.atoms.clear();
      for (int32_t a : from.polymer_sgroups[i].atoms)
        if (int32_t m = mapped(atom_map, a); m >= 0) g.atoms.push_back(m);
      if (g.atoms.empty()) continue;
      index[i] = base + int32_t(kept.size());
      kept.push_back(std::move(g));
    }
    for (PolymerSGroup& g : kept) {
      g.parent = (g.parent >= 0 && size_t(g.parent) < index.size()) ? index[size_t(g.parent)] : -1;
      to.polymer_sgroups.push_back(std::move(g));
    }
  }
  if (bond_map_out) *bond_map_out = std::move(bond_map);
  return atom_map;
}

bool is_free(const PlacedFragment& f) { return f.graph.member == 0 && f.graph.rgroup_rows.empty(); }

std::vector<size_t> free_structures(const Sheet& s) {
  std::vector<size_t> out;
  for (size_t i = 0; i < s.objects.size(); ++i)
    if (const PlacedFragment* f = s.objects[i].as_fragment(); f && is_free(*f)) out.push_back(i);
  return out;
}

FragmentLook look_scaled(const Style& style, const CompoundIdentifiers& ids, int32_t group,
                         float factor) {
  FragmentLook l;
  l.style = style;
  l.style.bond_length *= factor;
  l.identifiers = ids;
  l.group = group;
  return l;
}

int32_t find_root(std::unordered_map<int32_t, int32_t>& parent, int32_t id) {
  while (parent[id] != id) {
    parent[id] = parent[parent[id]];
    id = parent[id];
  }
  return id;
}

}  // namespace

void merge_free_fragments(Sheet& sheet, std::vector<MergeRecord>* records) {
  const std::vector<size_t> free = free_structures(sheet);
  if (free.size() < 2) return;
  PlacedFragment& t = *sheet.objects[free[0]].as_fragment();
  const float c = t.scale > 0 ? t.scale : 1.0f;
  std::vector<size_t> folded;
  for (size_t k = 1; k < free.size(); ++k) {
    const PlacedFragment& o = *sheet.objects[free[k]].as_fragment();
    const float d = o.scale;
    if (!(d > 0)) continue;
    t.looks.push_back(look_scaled(o.style, o.identifiers, o.group, c / d));
    std::vector<uint16_t> slots{uint16_t(t.looks.size())};
    for (const FragmentLook& l : o.looks) {
      t.looks.push_back(look_scaled(l.style, l.identifiers, l.group, c / d));
      slots.push_back(uint16_t(t.looks.size()));
    }
    GraphMerge m;
    m.scale = d / c;
    m.z_scale = d / c;
    m.dx = (o.x - t.x) / c;
    m.dy = (o.y - t.y) / c;
    m.offset_stereo_groups = true;
    m.slot_map = &slots;
    MergeRecord r;
    r.object_id = o.id;
    r.atoms = merge_graph(t.graph, o.graph, m, records ? &r.bonds : nullptr);
    if (records) records->push_back(std::move(r));
    folded.push_back(free[k]);
  }
  for (size_t k = folded.size(); k-- > 0;)
    sheet.objects.erase(sheet.objects.begin() + ptrdiff_t(folded[k]));
}

int split_fragment_looks(Sheet& sheet) {
  std::vector<SheetObject> out;
  int added = 0;
  for (SheetObject& obj : sheet.objects) {
    const PlacedFragment* s = obj.as_fragment();
    if (!s || s->looks.empty()) {
      out.push_back(std::move(obj));
      continue;
    }
    const MoleculeGraph& g = s->graph;
    std::unordered_map<int32_t, int32_t> parent;
    for (int32_t a : g.atom_slots()) parent[a] = a;
    for (int32_t b : g.bond_slots()) {
      const int32_t r1 = find_root(parent, g.bonds[size_t(b)].atom1);
      const int32_t r2 = find_root(parent, g.bonds[size_t(b)].atom2);
      if (r1 != r2) parent[std::max(r1, r2)] = std::min(r1, r2);
    }
    // Each connected part goes with the slot most of its atoms have (lowest on a tie).
    std::map<int32_t, std::map<uint16_t, int>> counts;
    for (int32_t a : g.atom_slots()) ++counts[find_root(parent, a)][g.atoms[size_t(a)].mol_slot];
    std::map<int32_t, uint16_t> part_slot;
    for (const auto& [root, per_slot] : counts) {
      uint16_t best = 0;
      int most = -1;
      for (const auto& [slot, n] : per_slot)
        if (n > most) most = n, best = slot;
      part_slot[root] = best;
    }
    std::map<uint16_t, std::vector<uint8_t>> masks;
    for (int32_t a : g.atom_slots()) {
      std::vector<uint8_t>& mask = masks[part_slot[find_root(parent, a)]];
      mask.resize(size_t(g.atom_slot_count), 0);
      mask[size_t(a)] = 1;
    }
    const std::vector<uint16_t> zero_slots(s->looks.size() + 1, 0);
    bool first = true;
    for (const auto& [slot, mask] : masks) {
      PlacedFragment part;
      part.id = first ? s->id : 0;
      GraphMerge m;
      m.selection = &mask;
      m.slot_map = &zero_slots;
      merge_graph(part.graph, g, m, nullptr);
      const bool has_look = slot >= 1 && slot <= s->looks.size();
      const FragmentLook* look = has_look ? &s->looks[slot - 1] : nullptr;
      part.style = look ? look->style : s->style;
      part.identifiers = look ? look->identifiers : s->identifiers;
      part.group = look ? look->group : s->group;
      part.x = s->x;
      part.y = s->y;
      part.scale = s->scale;
      part.z = s->z;
      out.emplace_back(std::move(part));
      if (!first) ++added;
      first = false;
    }
  }
  sheet.objects = std::move(out);
  return added;
}

}  // namespace quorvane

using quorvane::MergeRecord;

bool merge_active_sheet_fragments(AppState& app) {
  quorvane::Sheet* sheet = app.document.current_sheet();
  if (!sheet || quorvane::free_structures(*sheet).size() < 2) return false;
  if (app.gesture_in_progress() || app.inline_edit_active) return false;
  store_editor_to_sheet(app);
  sheet = app.document.current_sheet();
  const int32_t e = app.edited_fragment_id;
  std::vector<MergeRecord> records;
  quorvane::merge_free_fragments(*sheet, &records);
  const std::vector<size_t> free = quorvane::free_structures(*sheet);
  quorvane::PlacedFragment& t = *sheet->objects[free[0]].as_fragment();
  auto record_of = [&](int32_t id) -> const MergeRecord* {
    if (id <= 0) return nullptr;
    for (const MergeRecord& r : records)
      if (r.object_id == id) return &r;
    return nullptr;
  };
  // Selects every atom and bond that a folded structure brought along.
  auto select_all_of = [&](const MergeRecord& r) {
    for (const auto& [from, to] : r.atoms) app.selection.atoms.insert(to);
    for (const auto& [from, to] : r.bonds) app.selection.bonds.insert(to);
  };
  auto set_transform = [&] {
    if (app.view_zoom > 0) {
      app.graph_scale = app.view_zoom * t.scale;
      app.graph_offset = {app.view_zoom * t.x + app.view_pan.x, app.view_zoom * t.y + app.view_pan.y};
    }
  };
  if (const MergeRecord* edited = record_of(e)) {
    const Selection old = app.selection;
    app.selection.clear();
    for (int32_t a : old.atoms) {
      auto it = edited->atoms.find(a);
      if (it != edited->atoms.end()) app.selection.atoms.insert(it->second);
    }
    for (int32_t b : old.bonds) {
      auto it = edited->bonds.find(b);
      if (it != edited->bonds.end()) app.selection.bonds.insert(it->second);
    }
    if (auto it = edited->atoms.find(old.current_atom); it != edited->atoms.end())
      app.selection.current_atom = it->second;
    if (auto it = edited->bonds.find(old.current_bond); it != edited->bonds.end())
      app.selection.current_bond = it->second;
    app.selection.arrows = old.arrows;
    app.selection.current_arrow = old.current_arrow;
    for (int32_t o : old.objects) {
      if (const MergeRecord* r = record_of(o))
        select_all_of(*r);
      else
        app.selection.objects.insert(o);
    }
    if (old.current_object > 0) {
      if (const MergeRecord* r = record_of(old.current_object))
        select_all_of(*r);
      else
        app.selection.current_object = old.current_object;
    }
    app.edited_fragment_id = t.id;
    app.editor.graph = t.graph;
    app.editor.style = t.style;
    set_transform();
  } else if (e == t.id) {
    app.editor.graph = t.graph;
    set_transform();
    const IdSet objects = app.selection.objects;
    app.selection.objects.clear();
    for (int32_t o : objects) {
      if (const MergeRecord* r = record_of(o))
        select_all_of(*r);
      else
        app.selection.objects.insert(o);
    }
  }
  if (record_of(app.object_press.object)) app.object_press.object = -1;
  if (record_of(app.fragment_press.fragment)) app.fragment_press = FragmentPress{};
  ++app.sheet_change_counter;
  app.canvas_cache_valid = false;
  return !records.empty();
}
