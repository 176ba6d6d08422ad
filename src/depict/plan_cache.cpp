/*
 * Decides whether a stored plan can be handed back or must go through update_structure_plan. A
 * request folds the graph, ring record, options and text key into one hash and compares it,
 * together with the Style, with what the slot's entry was last drawn from. The frame counter ages
 * the entries: requests and keep_plan stamp them, and next_plan_frame drops the stale ones.
 */
#include "depict/plan_cache.h"

#include "chem/ring_cache.h"
#include "depict/depiction_hash.h"
#include "depict/plan_update.h"

namespace quorvane {

namespace {

using plan_detail::KeyHash;
using plan_detail::hash_atom;
using plan_detail::hash_bond;

// Each entry is hashed on its own and the results are added, so the same texts give the same key
// in any order. A null map gives 0 while an empty one gives the seed, which keeps the two apart.
uint64_t text_map_key(const std::unordered_map<int32_t, std::string>* texts) {
  if (!texts) return 0;
  uint64_t sum = 0x51ed27u;
  for (const auto& [atom, text] : *texts) {
    KeyHash k;
    k.i(atom);
    k.s(text);
    sum += k.h.value;  // order-free: the map's iteration order is not fixed
  }
  return sum ^ texts->size();
}

}  // namespace

// Anything that changes the drawing has to be hashed here, or the cache goes on returning the old
// plan. Ids are hashed beside their records, so the same record in another slot gives another key.
uint64_t depiction_key(const MoleculeGraph& g) {
  KeyHash k;
  k.i(g.atom_slot_count);
  k.i(g.bond_slot_count);
  for (int32_t a : g.atom_slots()) {
    k.i(a);
    hash_atom(k, g.atoms[size_t(a)]);
  }
  for (int32_t b : g.bond_slots()) {
    k.i(b);
    hash_bond(k, g.bonds[size_t(b)]);
    k.i(g.bonds[size_t(b)].serial);  // which of two crossing bonds is drawn on top
  }
  for (const Contraction& c : g.contractions) {
    k.i(c.head);
    k.s(c.label);
    k.ints(c.hidden);
    k.i(c.relabel_only);
  }
  for (const PolymerSGroup& p : g.polymer_sgroups) {
    k.i(p.type);
    k.ints(p.atoms);
    k.s(p.label);
    k.i(p.connect);
    k.i(p.subtype);
    k.i(p.parent);
  }
  for (const RingFill& r : g.ring_fills) {
    k.ints(r.atoms);
    k.i(r.color_rgb);
  }
  for (const Highlight& h : g.highlights) {
    k.ints(h.atoms);
    k.ints(h.bonds);
    k.i(h.color_rgb);
    k.f(h.width);
    k.f(h.atom_scale);
    k.i(h.mark);
    k.i(h.in_front);
  }
  for (const OrbitalRecord& o : g.orbitals) {
    k.i(o.atom);
    k.i(o.kind);
    k.i(o.ref_atom);
    k.i(o.index);
    k.i(o.phase);
    k.i(o.occupancy);
    k.f(o.scale);
    k.f(o.stretch);
    k.i(o.layer);
    k.i(o.flags);
    k.i(o.color_rgb);
    k.i(o.hyb_override);
  }
  k.i(int64_t(g.orbitals.size()));
  for (const auto& [a, t] : g.atom_numbers) {
    k.i(a);
    k.s(t);
  }
  for (const auto& [a, t] : g.label_family) {
    k.i(a);
    k.s(t);
  }
  for (const auto& [a, m] : g.charge_marks) {
    k.i(a);
    plan_detail::hash_charge_mark(k, m);
  }
  for (const auto& [b, m] : g.reaction_centers) {
    k.i(b);
    k.i(m);
  }
  for (const auto& [a, q] : g.atom_queries) {
    k.i(a);
    plan_detail::hash_atom_query(k, q);
  }
  for (const auto& [b, q] : g.bond_queries) {
    k.i(b);
    plan_detail::hash_bond_query(k, q);
  }
  for (const auto& [a, p] : g.attachment_points) {
    k.i(a);
    k.i(p);
  }
  return k.h.value;
}

const StructurePlan& cached_structure_plan(PlanCache& cache, int64_t slot, const MoleculeGraph& graph,
                                           const RingCache& rings, const Style& style, const TextMeasure& measure,
                                           const labelink::GlyphInkProvider& glyph_ink, const PlanOptions& options,
                                           uint64_t text_key, const uint64_t* graph_key) {
  KeyHash k;
  // A graph_key given by the caller is trusted as it stands: if it is out of date, graph edits go
  // unnoticed.
  k.h.word(graph_key ? *graph_key : depiction_key(graph));
  k.h.word(rings.ring_key);
  k.h.word(rings.hash);
  k.i(int64_t(rings.rings.size()));
  k.s(rings.perception_error);
  k.i(options.width);
  k.i(options.height);
  k.i(options.graph_origin);
  k.i(options.chemical_text);
  k.h.word(text_map_key(options.label_texts));
  k.h.word(text_map_key(options.typed));
  k.h.word(text_key);
  // A new slot gets an empty entry whose built flag is false, which forces the first build
  // whatever the key. The returned reference survives the insertion of other slots, but ends when
  // next_plan_frame erases the entry.
  PlanCache::Entry& e = cache.entries[slot];
  e.used = cache.frame;
  // Style is compared by value, not hashed into the key.
  if (e.built && e.key == k.h.value && e.style == style) return e.plan;
  e.built = true;
  e.key = k.h.value;
  e.style = style;
  update_structure_plan(e.plan, e.trace, graph, rings, style, measure, glyph_ink, options, text_key);
  return e.plan;
}

// The stored key is left alone, so a changed depiction key still leads to an update, which can
// then reuse the renumbered trace.
void remap_cached_plan(PlanCache& cache, int64_t slot, const MoleculeGraph::IdMaps& maps) {
  const auto it = cache.entries.find(slot);
  if (it != cache.entries.end()) remap_plan_trace(it->second.plan, it->second.trace, maps);
}

void keep_plan(PlanCache& cache, int64_t slot) {
  // Uses find rather than operator[], so an unknown slot does not gain an empty entry.
  const auto it = cache.entries.find(slot);
  if (it != cache.entries.end()) it->second.used = cache.frame;
}

void next_plan_frame(PlanCache& cache, uint64_t keep) {
  ++cache.frame;
  // With keep = 120, an entry last used in frame 10 survives frame 130 (120 is not above 120) and
  // goes in frame 131. With keep = 0 every entry from earlier frames goes. Erasing yields the next
  // iterator, so the loop header does not advance.
  for (auto it = cache.entries.begin(); it != cache.entries.end();)
    it = cache.frame - it->second.used > keep ? cache.entries.erase(it) : std::next(it);
}

}  // namespace quorvane
