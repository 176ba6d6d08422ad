/*
 * Gathers a sheet's free structures into one fragment and takes such a fragment apart again.
 * Folding keeps each structure's style, identifiers and group as an entry in looks, which its
 * atoms name through mol_slot: slot 0 is the fragment's own look, slot n entry n - 1. Splitting
 * reads the slots back.
 */
#include "document/fragment_merge.h"

#include <algorithm>
#include <map>
#include <numeric>

#include "core/graph_components.h"

namespace quorvane {

namespace {

bool is_free(const PlacedFragment& f) { return f.graph.member == 0 && f.graph.rgroup_rows.empty(); }

FragmentLook look_scaled(const Style& style, const CompoundIdentifiers& ids, int32_t group,
                         float factor) {
  FragmentLook l;
  l.style = style;
  // With the factor c / d, the ratio of bond length to scale stays what it was in the source.
  l.style.bond_length *= factor;
  l.identifiers = ids;
  l.group = group;
  return l;
}

}  // namespace

std::vector<size_t> free_structures(const Sheet& s) {
  std::vector<size_t> out;
  for (size_t i = 0; i < s.objects.size(); ++i)
    if (const PlacedFragment* f = s.objects[i].as_fragment(); f && is_free(*f)) out.push_back(i);
  return out;
}

bool fold_structure(PlacedFragment& into, MoleculeGraph& graph, const PlacedFragment& from, MergeRecord* record) {
  const float c = into.scale > 0 ? into.scale : 1.0f;
  const float d = from.scale;
  // This test comes before anything is changed, so a refused source leaves the target untouched.
  if (!(d > 0)) return false;
  into.looks.push_back(look_scaled(from.style, from.identifiers.get(), from.group, c / d));
  // Maps the source's slots to the target's: if the target has two looks and the source one, slot
  // 0 becomes 3 and slot 1 becomes 4.
  std::vector<uint16_t> slots{uint16_t(into.looks.size())};
  for (const FragmentLook& l : from.looks) {
    into.looks.push_back(look_scaled(l.style, l.identifiers, l.group, c / d));
    slots.push_back(uint16_t(into.looks.size()));
  }
  // The atoms keep their place on the sheet.
  MergeOptions m;
  // Example in x: target at 10 with scale 2, source at 30 with scale 4. A point at 1 lies at 34 on
  // the sheet; it becomes 1 * 2 + 10 = 12, and 10 + 2 * 12 is 34 again.
  m.scale = d / c;
  m.z_scale = d / c;
  m.dx = (from.x - into.x) / c;
  m.dy = (from.y - into.y) / c;
  m.offset_stereo_groups = true;
  m.slot_map = &slots;
  m.keep_cycle_tags = true;
  std::unordered_map<int32_t, int32_t> atoms = graph.merge_from(from.graph, m, record ? &record->bonds : nullptr);
  if (record) {
    record->object_id = from.id;
    record->atoms = std::move(atoms);
  }
  return true;
}

void merge_free_fragments(Sheet& sheet, std::vector<MergeRecord>* records) {
  const std::vector<size_t> free = free_structures(sheet);
  if (free.size() < 2) return;
  // The reference holds because erasing waits until all are folded and only touches objects behind
  // this one.
  PlacedFragment& t = *sheet.objects[free[0]].as_fragment();
  std::vector<size_t> folded;
  for (size_t k = 1; k < free.size(); ++k) {
    MergeRecord r;
    // A structure that cannot be folded stays on the sheet as it is.
    if (!fold_structure(t, t.graph, *sheet.objects[free[k]].as_fragment(), records ? &r : nullptr)) continue;
    if (records) records->push_back(std::move(r));
    folded.push_back(free[k]);
  }
  for (size_t k = folded.size(); k-- > 0;)
    sheet.objects.erase(sheet.objects.begin() + ptrdiff_t(folded[k]));
}

// Gives each drawn part one slot, the one most of its atoms carry, so a split never cuts through a
// part. On a tie the lower slot wins, as the map ascends and the test is strict.
std::vector<uint16_t> look_slot_of_parts(const MoleculeGraph& graph) {
  std::vector<uint16_t> out(size_t(graph.atom_slot_count), 0);
  for (const std::vector<int32_t>& part : drawn_parts(graph)) {
    std::map<uint16_t, int> per_slot;
    for (int32_t a : part) ++per_slot[graph.atoms[size_t(a)].mol_slot];
    uint16_t best = 0;
    int most = -1;
    for (const auto& [slot, n] : per_slot)
      if (n > most) most = n, best = slot;
    for (int32_t a : part) out[size_t(a)] = best;
  }
  return out;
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
    const std::vector<uint16_t> part_slot = look_slot_of_parts(g);
    std::map<uint16_t, std::vector<uint8_t>> masks;
    for (int32_t a : g.atom_slots()) {
      std::vector<uint8_t>& mask = masks[part_slot[size_t(a)]];
      mask.resize(size_t(g.atom_slot_count), 0);
      mask[size_t(a)] = 1;
    }
    // Each piece gets its look as its own, so its atoms all go back to slot 0.
    const std::vector<uint16_t> zero_slots(s->looks.size() + 1, 0);
    bool first = true;
    for (const auto& [slot, mask] : masks) {
      PlacedFragment part;
      // The piece with the lowest slot keeps the id; the others get 0.
      part.id = first ? s->id : 0;
      MergeOptions m;
      m.selection = &mask;
      m.slot_map = &zero_slots;
      m.keep_cycle_tags = true;
      part.graph.merge_from(g, m);
      // A slot without an entry falls back to the fragment's own look.
      const bool has_look = slot >= 1 && slot <= s->looks.size();
      const FragmentLook* look = has_look ? &s->looks[slot - 1] : nullptr;
      part.style = look ? look->style : s->style;
      part.identifiers = look ? look->identifiers : s->identifiers.get();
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
