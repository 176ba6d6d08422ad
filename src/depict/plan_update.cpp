#include "depict/plan_update.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "chem/ring_cache.h"
#include "depict/bond_strokes.h"
#include "depict/depiction_hash.h"
#include "depict/structure_plan_context.h"

namespace quorvane {

using plan_detail::KeyHash;
using plan_detail::OwnedPass;
using plan_detail::PlanBuild;
using plan_detail::PlanRun;

struct PlanTrace {
  bool in_part = false;  // the last plan can be drawn again in part
  bool renumbered = false;  // its items are in the order of ids the graph no longer has
  uint64_t shared = 0;   // what every item reads, Style apart
  Style style;
  std::vector<uint64_t> atom_keys, bond_keys;  // by slot; 0 for a dead slot
  std::vector<std::pair<int32_t, int32_t>> bond_ends;
  std::vector<VecPt> pos;  // plan positions by atom slot
  std::map<int, plan_detail::LabelRecord> labels;
  std::vector<PlanRun> runs;
  // The item arrays of the plan before the last merge, emptied: the next merge
  // fills them instead of allocating (and faulting in) arrays of the plan's size.
  std::vector<SceneItem> spare_shapes;
  std::vector<PlanTag> spare_tags;
};

namespace {

using Box = std::array<float, 4>;
using Flags = std::vector<uint8_t>;

template <typename Map, typename Fn>
void hash_entry(KeyHash& k, const Map& map, int32_t id, Fn fn) {
  const auto it = map.find(id);
  k.i(it != map.end());
  if (it != map.end()) fn(it->second);
}

void hash_text(KeyHash& k, const std::unordered_map<int32_t, std::string>* texts, int32_t atom) {
  if (!texts) return k.i(-1);
  const auto it = texts->find(atom);
  k.i(it != texts->end());
  if (it != texts->end()) k.s(it->second);
}

// Everything the drawing of one atom reads of its own records.
uint64_t atom_key(const MoleculeGraph& g, int32_t a, const PlanOptions& o) {
  if (!g.is_atom_live(a)) return 0;
  KeyHash k;
  const AtomRecord& r = g.atoms[size_t(a)];
  plan_detail::hash_atom(k, r);
  k.i(r.serial);
  hash_text(k, o.label_texts, a);
  k.i(o.typed && o.typed->count(a));
  hash_entry(k, g.atom_numbers, a, [&](const std::string& t) { k.s(t); });
  hash_entry(k, g.label_family, a, [&](const std::string& t) { k.s(t); });
  hash_entry(k, g.charge_marks, a, [&](const ChargeMark& m) { plan_detail::hash_charge_mark(k, m); });
  hash_entry(k, g.atom_queries, a, [&](const AtomQuery& q) { plan_detail::hash_atom_query(k, q); });
  hash_entry(k, g.attachment_points, a, [&](uint8_t p) { k.i(p); });
  return k.h.value | 1;  // never 0, the key of a dead slot
}

// One bond's records with what the ring record says of it: its drawn order and
// the centre of its ring.
uint64_t bond_key(const MoleculeGraph& g, int32_t b, const std::map<int, int>& kekule,
                  const std::vector<int32_t>& bond_ring, const std::vector<VecPt>& centres) {
  if (!g.is_bond_live(b)) return 0;
  KeyHash k;
  const BondRecord& r = g.bonds[size_t(b)];
  // Its ends are compared apart (bond_ends), so that a renumbering keeps the key.
  plan_detail::hash_bond_fields(k, r);
  k.i(r.serial);
  k.i(drawn_bond_order(g, kekule, b));
  const int32_t ring = bond_ring_index(bond_ring, b);
  k.i(ring >= 0);  // its centre, not its place in the record's list
  if (ring >= 0 && size_t(ring) < centres.size()) {
    k.f(centres[size_t(ring)].x);
    k.f(centres[size_t(ring)].y);
  }
  hash_entry(k, g.bond_queries, b, [&](const BondQuery& q) { plan_detail::hash_bond_query(k, q); });
  hash_entry(k, g.reaction_centers, b, [&](uint8_t m) { k.i(m); });
  return k.h.value | 1;
}

// Records whose drawing reaches across atoms, or that a page frames: these
// structures are drawn whole.
bool drawn_whole(const MoleculeGraph& g, const Style& style, const PlanOptions& options) {
  return !options.graph_origin || !g.contractions.empty() || !g.polymer_sgroups.empty() || !g.ring_fills.empty() ||
         !g.highlights.empty() || !g.orbitals.empty() || !g.coordination.get().ring_centres.empty() ||
         !g.coordination.get().hidden_bonds.empty() || g.coordination.get().stamp != g.topology_hash() ||
         style.atom_number_mode != 0 || style.atom_map_mode != 0;
}

uint64_t shared_key(const MoleculeGraph& g, const RingCache& rings, const PlanOptions& o, uint64_t text_key) {
  KeyHash k;
  k.i(o.graph_origin);
  k.i(o.chemical_text);
  k.i(o.label_texts != nullptr);
  k.i(o.typed != nullptr);
  k.h.word(text_key);
  k.s(rings.perception_error);
  // The depth range fades every bond.
  bool any = false;
  float lo = 0, hi = 0;
  for (int32_t a : g.atom_slots()) {
    const float z = g.atoms[size_t(a)].z;
    if (std::isnan(z)) continue;
    lo = any ? std::min(lo, z) : z;
    hi = any ? std::max(hi, z) : z;
    any = true;
  }
  k.i(any);
  k.f(lo);
  k.f(hi);
  return k.h.value;
}

std::vector<VecPt> graph_ring_centres(const MoleculeGraph& g, const RingCache& rings) {
  std::vector<VecPt> out;
  out.reserve(rings.rings.size());
  for (const Ring& ring : rings.rings) {
    VecPt c{0, 0};
    for (int32_t a : ring) {
      c.x += g.atoms[size_t(a)].x;
      c.y += g.atoms[size_t(a)].y;
    }
    const float n = float(std::max<size_t>(ring.size(), 1));
    out.push_back({c.x / n, c.y / n});
  }
  return out;
}

const std::map<int, int>& drawn_kekule(const MoleculeGraph& g, const RingCache& rings) {
  static const std::map<int, int> none;
  for (const Ring& ring : rings.rings) {
    bool all = !ring.empty();
    for (int32_t a : ring) all = all && g.atoms[size_t(a)].aromatic;
    if (all) return rings.kekule;
  }
  return none;
}

bool overlaps(const Box& a, const Box& b) { return a[0] <= b[2] && b[0] <= a[2] && a[1] <= b[3] && b[1] <= a[3]; }

Box segment_box(VecPt p, VecPt q, float pad) {
  return {std::min(p.x, q.x) - pad, std::min(p.y, q.y) - pad, std::max(p.x, q.x) + pad, std::max(p.y, q.y) + pad};
}

Box label_box(const plan_detail::LabelRecord& l, float pad) {
  return {l.centre.x - l.size.x / 2 - pad, l.centre.y - l.size.y / 2 - pad, l.centre.x + l.size.x / 2 + pad,
          l.centre.y + l.size.y / 2 + pad};
}

void flag(Flags& f, int32_t id) {
  if (id >= 0 && size_t(id) < f.size()) f[size_t(id)] = 1;
}
bool flagged(const Flags& f, int32_t id) { return id >= 0 && size_t(id) < f.size() && f[size_t(id)]; }

// Items by owner of each pass of a plan, from its runs.
struct OwnerRanges {
  std::array<std::vector<std::pair<uint32_t, uint32_t>>, plan_detail::kOwnedPasses> by_pass;
  OwnerRanges(const std::vector<PlanRun>& runs, size_t items, size_t atoms, size_t bonds) {
    for (int p = 0; p < plan_detail::kOwnedPasses; ++p)
      by_pass[size_t(p)].assign(plan_detail::pass_by_bond(OwnedPass(p)) ? bonds : atoms, {0, 0});
    for (size_t i = 0; i < runs.size(); ++i) {
      const PlanRun& r = runs[i];
      if (r.pass == OwnedPass::kShared || r.owner < 0) continue;
      auto& table = by_pass[size_t(r.pass)];
      if (size_t(r.owner) >= table.size()) continue;
      table[size_t(r.owner)] = {r.first, i + 1 < runs.size() ? runs[i + 1].first : uint32_t(items)};
    }
  }
};

StructurePlan build_whole(PlanTrace& t, const MoleculeGraph& g, const RingCache& rings, const Style& style,
                          const TextMeasure& measure, const labelink::GlyphInkProvider& ink,
                          const PlanOptions& options) {
  PlanBuild build;
  StructurePlan plan = plan_detail::build_plan(g, rings, style, measure, ink, options, &build);
  t.runs = std::move(build.runs);
  t.labels = std::move(build.labels);
  t.pos = std::move(build.pos);
  return plan;
}

}  // namespace

bool update_structure_plan(StructurePlan& plan, std::shared_ptr<PlanTrace>& trace, const MoleculeGraph& g,
                           const RingCache& rings, const Style& style, const TextMeasure& measure,
                           const labelink::GlyphInkProvider& glyph_ink, const PlanOptions& options,
                           uint64_t text_key) {
  const bool whole = drawn_whole(g, style, options);
  const uint64_t shared = whole ? 0 : shared_key(g, rings, options, text_key);
  const std::map<int, int>& kekule = drawn_kekule(g, rings);
  const std::vector<VecPt> centres = graph_ring_centres(g, rings);
  std::vector<uint64_t> atom_keys(size_t(g.atom_slot_count)), bond_keys(size_t(g.bond_slot_count));
  std::vector<std::pair<int32_t, int32_t>> ends(size_t(g.bond_slot_count), {-1, -1});
  if (!whole) {
    for (int32_t a = 0; a < g.atom_slot_count; ++a) atom_keys[size_t(a)] = atom_key(g, a, options);
    for (int32_t b = 0; b < g.bond_slot_count; ++b) {
      bond_keys[size_t(b)] = bond_key(g, b, kekule, rings.bond_ring, centres);
      if (g.is_bond_live(b)) ends[size_t(b)] = {g.bonds[size_t(b)].atom1, g.bonds[size_t(b)].atom2};
    }
  }
  const bool had = trace != nullptr;
  if (!trace) trace = std::make_shared<PlanTrace>();
  PlanTrace& t = *trace;
  auto finish = [&](bool partial) {
    t.in_part = !whole;
    t.renumbered = false;
    t.shared = shared;
    t.style = style;
    t.atom_keys = std::move(atom_keys);
    t.bond_keys = std::move(bond_keys);
    t.bond_ends = std::move(ends);
    return partial;
  };
  if (whole || !had || !t.in_part || t.shared != shared || !(t.style == style)) {
    plan = build_whole(t, g, rings, style, measure, glyph_ink, options);
    return finish(false);
  }

  // The atoms and bonds that changed, and the atoms whose drawing reads them:
  // an atom's label, marks and joins read its own records, its bonds and where
  // its neighbours lie.
  const size_t atoms = size_t(g.atom_slot_count), bonds = size_t(g.bond_slot_count);
  Flags touched(atoms, 0), changed_bond(std::max(bonds, t.bond_keys.size()), 0);
  size_t changes = 0;
  for (size_t a = 0; a < std::max(atoms, t.atom_keys.size()); ++a) {
    const uint64_t now = a < atoms ? atom_keys[a] : 0, before = a < t.atom_keys.size() ? t.atom_keys[a] : 0;
    if (now != before) flag(touched, int32_t(a)), ++changes;
  }
  for (size_t b = 0; b < changed_bond.size(); ++b) {
    const uint64_t now = b < bonds ? bond_keys[b] : 0, before = b < t.bond_keys.size() ? t.bond_keys[b] : 0;
    const bool same_ends = (b < bonds ? ends[b] : std::pair<int32_t, int32_t>{-1, -1}) ==
                           (b < t.bond_ends.size() ? t.bond_ends[b] : std::pair<int32_t, int32_t>{-1, -1});
    if (now == before && same_ends) continue;
    changed_bond[b] = 1;
    ++changes;
    if (b < bonds) flag(touched, ends[b].first), flag(touched, ends[b].second);
    if (b < t.bond_ends.size()) flag(touched, t.bond_ends[b].first), flag(touched, t.bond_ends[b].second);
  }
  if (changes == 0 && !t.renumbered) return finish(true);  // the same drawing
  Flags redraw_atoms = touched;
  for (int32_t b : g.bond_slots()) {
    const auto [p, q] = ends[size_t(b)];
    if (touched[size_t(p)]) flag(redraw_atoms, q);
    if (touched[size_t(q)]) flag(redraw_atoms, p);
  }
  // Bonds whose lines may change: changed ones, those at redrawn atoms, and
  // those passing near where one of these or a redrawn label lies or lay.
  Flags lines_change(bonds, 0);
  std::vector<Box> near;
  const float pad = style.inner_bond_gap + style.triple_bond_gap + style.wedge_width + 4 * style.bond_width + 2;
  std::vector<VecPt> pos(atoms, VecPt{NAN, NAN});
  const float s = style.bond_length;
  for (int32_t a : g.atom_slots()) pos[size_t(a)] = {s * g.atoms[size_t(a)].x, s * g.atoms[size_t(a)].y};
  auto add_old_bond = [&](size_t b) {
    if (b >= t.bond_ends.size() || t.bond_ends[b].first < 0) return;
    const auto [p, q] = t.bond_ends[b];
    if (size_t(p) < t.pos.size() && size_t(q) < t.pos.size()) near.push_back(segment_box(t.pos[size_t(p)], t.pos[size_t(q)], pad));
  };
  for (size_t b = 0; b < changed_bond.size(); ++b)
    if (changed_bond[b]) {
      if (b < bonds) flag(lines_change, int32_t(b));
      add_old_bond(b);
    }
  for (int32_t b : g.bond_slots()) {
    const auto [p, q] = ends[size_t(b)];
    if (redraw_atoms[size_t(p)] || redraw_atoms[size_t(q)]) lines_change[size_t(b)] = 1;
    if (!lines_change[size_t(b)]) continue;
    near.push_back(segment_box(pos[size_t(p)], pos[size_t(q)], pad));
    add_old_bond(size_t(b));
  }
  // Labels drawn again: where they lay, and room for them to grow, shift or
  // appear about where their atoms lie now (a label that still reaches further
  // has the whole structure drawn, below).
  for (const auto& [a, label] : t.labels)
    if (flagged(redraw_atoms, a) || a >= int(atoms)) near.push_back(label_box(label, pad));
  for (int32_t a : g.atom_slots()) {
    if (!redraw_atoms[size_t(a)]) continue;
    const auto it = t.labels.find(a);
    const float hx = pad + (it == t.labels.end() ? 2 * style.font_size : it->second.size.x + std::fabs(it->second.shift));
    const float hy = pad + (it == t.labels.end() ? 2 * style.font_size : it->second.size.y);
    const VecPt p = pos[size_t(a)];
    near.push_back({p.x - hx, p.y - hy, p.x + hx, p.y + hy});
  }
  Flags redraw_bonds = lines_change;
  // The box around all of them: a bond clear of it is near none.
  Box around{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (const Box& n : near)
    around = {std::min(around[0], n[0]), std::min(around[1], n[1]), std::max(around[2], n[2]),
              std::max(around[3], n[3])};
  for (int32_t b : g.bond_slots()) {
    if (redraw_bonds[size_t(b)]) continue;
    const Box box = segment_box(pos[size_t(ends[size_t(b)].first)], pos[size_t(ends[size_t(b)].second)], 0);
    if (!overlaps(box, around)) continue;
    for (const Box& n : near)
      if (overlaps(box, n)) {
        redraw_bonds[size_t(b)] = 1;
        break;
      }
  }
  // Outlines meet at atoms: a bond beside one whose lines change is outlined
  // again, and reads the lines of every bond beside it.
  Flags at_redrawn(atoms, 0);
  for (int32_t b : g.bond_slots())
    if (redraw_bonds[size_t(b)]) flag(at_redrawn, ends[size_t(b)].first), flag(at_redrawn, ends[size_t(b)].second);
  Flags outlined = redraw_bonds;
  for (int32_t b : g.bond_slots())
    if (flagged(at_redrawn, ends[size_t(b)].first) || flagged(at_redrawn, ends[size_t(b)].second))
      outlined[size_t(b)] = 1;
  Flags read_lines = outlined;
  Flags at_outlined(atoms, 0);
  size_t outlined_count = 0, redrawn_atom_count = 0;
  for (int32_t b : g.bond_slots())
    if (outlined[size_t(b)]) {
      ++outlined_count;
      flag(at_outlined, ends[size_t(b)].first), flag(at_outlined, ends[size_t(b)].second);
    }
  for (int32_t b : g.bond_slots())
    if (flagged(at_outlined, ends[size_t(b)].first) || flagged(at_outlined, ends[size_t(b)].second))
      read_lines[size_t(b)] = 1;
  for (uint8_t f : redraw_atoms) redrawn_atom_count += f;
  // Drawing most of it again costs more than drawing it whole.
  if (4 * outlined_count > size_t(g.live_bond_count) + 64 || 4 * redrawn_atom_count > size_t(g.live_atom_count) + 64) {
    plan = build_whole(t, g, rings, style, measure, glyph_ink, options);
    return finish(false);
  }

  PlanBuild build;
  build.only_atoms = &redraw_atoms;
  build.only_bonds = &outlined;
  build.line_bonds = &read_lines;
  build.labels = std::move(t.labels);
  StructurePlan part = plan_detail::build_plan(g, rings, style, measure, glyph_ink, options, &build);
  // A label drawn again where it was not, or larger, may cut bonds that were not
  // drawn again: then the whole structure is.
  for (const auto& [a, label] : build.labels) {
    if (!flagged(redraw_atoms, a)) continue;
    const Box box = label_box(label, pad);
    for (int32_t b : g.bond_slots())
      if (!redraw_bonds[size_t(b)] &&
          overlaps(segment_box(pos[size_t(ends[size_t(b)].first)], pos[size_t(ends[size_t(b)].second)], 0), box)) {
        t.labels = std::move(build.labels);
        plan = build_whole(t, g, rings, style, measure, glyph_ink, options);
        return finish(false);
      }
  }

  // The passes in painting order, each owner's items from the new part where
  // it was drawn again, else from the last plan.
  const OwnerRanges old_items(t.runs, plan.shapes.size(), t.atom_keys.size(), t.bond_keys.size());
  const OwnerRanges new_items(build.runs, part.shapes.size(), atoms, bonds);
  t.labels = std::move(build.labels);
  t.pos = std::move(pos);
  // Where every owner drawn again has as many items as before (an element, a
  // charge, an atom moved), they take the old items' places.
  bool same_counts = atoms == t.atom_keys.size() && bonds == t.bond_keys.size() && !t.renumbered;
  for (int p = 0; p < plan_detail::kOwnedPasses && same_counts; ++p) {
    const Flags& redrawn = plan_detail::pass_by_bond(OwnedPass(p)) ? outlined : redraw_atoms;
    const auto& before = old_items.by_pass[size_t(p)];
    const auto& now = new_items.by_pass[size_t(p)];
    for (size_t k = 0; k < now.size() && same_counts; ++k)
      same_counts = !redrawn[k] || now[k].second - now[k].first == before[k].second - before[k].first;
  }
  if (same_counts) {
    for (int p = 0; p < plan_detail::kOwnedPasses; ++p) {
      const Flags& redrawn = plan_detail::pass_by_bond(OwnedPass(p)) ? outlined : redraw_atoms;
      const auto& before = old_items.by_pass[size_t(p)];
      const auto& now = new_items.by_pass[size_t(p)];
      for (size_t k = 0; k < now.size(); ++k) {
        if (!redrawn[k]) continue;
        for (uint32_t i = now[k].first, j = before[k].first; i < now[k].second; ++i, ++j) {
          plan.shapes[j] = std::move(part.shapes[i]);
          plan.tags[j] = part.tags[i];
        }
      }
    }
    return finish(true);
  }
  StructurePlan next;
  next.width = part.width;
  next.height = part.height;
  next.background = std::move(part.background);
  next.map = part.map;
  next.perception_error = std::move(part.perception_error);
  next.shapes = std::move(t.spare_shapes);
  next.tags = std::move(t.spare_tags);
  next.shapes.reserve(plan.shapes.size() + part.shapes.size());
  next.tags.reserve(plan.shapes.size() + part.shapes.size());
  std::vector<PlanRun> runs;
  runs.reserve(t.runs.size() + build.runs.size());
  for (int p = 0; p < plan_detail::kOwnedPasses; ++p) {
    const OwnedPass pass = OwnedPass(p);
    if (pass == OwnedPass::kAtomMarks) next.first_atom_item = next.shapes.size();
    const bool by_bond = plan_detail::pass_by_bond(pass);
    const Flags& redrawn = by_bond ? outlined : redraw_atoms;
    const size_t owners = by_bond ? bonds : atoms;
    for (size_t k = 0; k < owners; ++k) {
      const bool fresh = redrawn[k];
      const auto& table = (fresh ? new_items : old_items).by_pass[size_t(p)];
      if (k >= table.size()) continue;
      const auto [from, to] = table[k];
      if (from == to) continue;
      StructurePlan& source = fresh ? part : plan;
      runs.push_back({pass, int32_t(k), uint32_t(next.shapes.size())});
      for (uint32_t i = from; i < to; ++i) {
        next.shapes.push_back(std::move(source.shapes[i]));
        next.tags.push_back(source.tags[i]);
      }
    }
  }
  t.spare_shapes = std::move(plan.shapes);
  t.spare_tags = std::move(plan.tags);
  t.spare_shapes.clear();
  t.spare_tags.clear();
  plan = std::move(next);
  t.runs = std::move(runs);
  return finish(true);
}

void remap_plan_trace(StructurePlan& plan, const std::shared_ptr<PlanTrace>& trace,
                      const MoleculeGraph::IdMaps& maps) {
  if (!trace) return;
  PlanTrace& t = *trace;
  // The slots the new ids need.
  auto targets = [](const std::vector<int32_t>& map) {
    size_t n = 0;
    for (int32_t to : map) n = std::max(n, size_t(to + 1));
    return n;
  };
  const size_t atoms = targets(maps.atoms), bonds = targets(maps.bonds);
  auto atom = [&](int32_t id) { return maps.atom(id); };
  auto bond = [&](int32_t id) { return maps.bond(id); };
  std::vector<uint64_t> atom_keys(atoms, 0), bond_keys(bonds, 0);
  std::vector<VecPt> pos(atoms, VecPt{NAN, NAN});
  std::vector<std::pair<int32_t, int32_t>> ends(bonds, {-1, -1});
  for (size_t a = 0; a < t.atom_keys.size(); ++a)
    if (const int32_t n = atom(int32_t(a)); n >= 0) {
      atom_keys[size_t(n)] = t.atom_keys[a];
      if (a < t.pos.size()) pos[size_t(n)] = t.pos[a];
    }
  for (size_t b = 0; b < t.bond_keys.size(); ++b)
    if (const int32_t n = bond(int32_t(b)); n >= 0) {
      bond_keys[size_t(n)] = t.bond_keys[b];
      if (b < t.bond_ends.size()) ends[size_t(n)] = {atom(t.bond_ends[b].first), atom(t.bond_ends[b].second)};
    }
  std::map<int, plan_detail::LabelRecord> labels;
  for (auto& [a, label] : t.labels)
    if (const int32_t n = atom(a); n >= 0) labels.emplace(n, std::move(label));
  std::vector<PlanRun> runs;
  runs.reserve(t.runs.size());
  for (const PlanRun& r : t.runs) {
    PlanRun m = r;
    if (r.pass != OwnedPass::kShared) m.owner = plan_detail::pass_by_bond(r.pass) ? bond(r.owner) : atom(r.owner);
    if (m.owner < 0) m.pass = OwnedPass::kShared;  // still bounds the run before it
    runs.push_back(m);
  }
  for (PlanTag& tag : plan.tags) {
    if (tag.atom >= 0) tag.atom = atom(tag.atom);
    if (tag.bond >= 0) tag.bond = bond(tag.bond);
  }
  t.atom_keys = std::move(atom_keys);
  t.bond_keys = std::move(bond_keys);
  t.pos = std::move(pos);
  t.bond_ends = std::move(ends);
  t.labels = std::move(labels);
  t.runs = std::move(runs);
  t.renumbered = true;
}

}  // namespace quorvane
