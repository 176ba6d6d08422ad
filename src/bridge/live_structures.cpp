/*
 * Splits the working structure into its connected parts and writes each as JSON: SMILES, formula,
 * name, box and, on request, atoms and bonds. A description is built as a head and a tail with a
 * gap for the name, since naming is the slow step. Names are looked up by SMILES in the document's
 * caches; structure_json makes a missing one on the spot, while structure_reply leaves it to a
 * step off the frame and joins the pieces afterwards. The guard class stops structure_json from
 * making names, through a counter and a flag shared by the whole file.
 */
#include "bridge/live_structures.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_map>

#include "chem/smiles_writer.h"
#include "core/elements.h"
#include "core/formula.h"
#include "core/graph_transfer.h"
#include "geom3d/depiction_names.h"
#include "naming/oc/adapter/number_atoms.h"
#include "workspace/state/app_records.h"
#include "workspace/state/canvas_caches.h"
#include "workspace/state/document_state.h"
#include "workspace/state/editor_ids.h"

namespace quorvane::live {

// A flood fill with its own stack, so a long chain cannot exhaust the call stack. An atom is
// marked when pushed, not when popped, which keeps ring atoms from being entered twice.
std::vector<LiveStructure> live_structures(const AppState& app) {
  const MoleculeGraph& g = editor_of(app).graph;
  std::vector<LiveStructure> out;
  std::vector<uint8_t> assigned(size_t(std::max(g.atom_slot_count, 0)), 0);
  std::vector<int32_t> stack;
  for (int32_t start : g.atom_slots()) {
    if (assigned[size_t(start)]) continue;
    LiveStructure s;
    assigned[size_t(start)] = 1;
    stack.push_back(start);
    while (!stack.empty()) {
      const int32_t a = stack.back();
      stack.pop_back();
      s.atoms.push_back(a);
      // Serials 12, 7 and 9 give id 7. Through the unsigned cast a negative serial counts as a
      // very large one.
      s.id = std::min(s.id, uint32_t(g.atoms[size_t(a)].serial));
      for (int32_t n : g.neighbors(a, false))
        if (g.is_atom_live(n) && !assigned[size_t(n)]) {
          assigned[size_t(n)] = 1;
          stack.push_back(n);
        }
    }
    // The stack yields atoms out of order; the binary searches in numbered and described_tail need
    // them ascending.
    std::sort(s.atoms.begin(), s.atoms.end());
    out.push_back(std::move(s));
  }
  return out;
}

std::string structure_id_text(const LiveStructure& s) { return "m" + std::to_string(s.id); }

const PlacedFragment* edited_placed_structure(const AppState& app) {
  const Sheet* sheet = document_of(app).current_sheet();
  if (!sheet || editor_of(app).graph.live_atom_count <= 0) return nullptr;
  const SheetObject* o = sheet->object_by_id(edited_fragment_id_of(app));
  return o ? o->as_fragment() : nullptr;
}

PlacedFragment* edited_placed_structure(AppState& app) {
  // The cast removes just the const added for the call, as the caller's app is mutable.
  return const_cast<PlacedFragment*>(edited_placed_structure(static_cast<const AppState&>(app)));
}

SheetBox structure_box(const PlacedFragment& e, const MoleculeGraph& g, const LiveStructure& s) {
  // The limits start inside out, so they stay that way when each atom is skipped for NaN
  // coordinates, and the test below returns an invalid box.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int32_t a : s.atoms) {
    const AtomRecord& r = g.atoms[size_t(a)];
    const float x = sheet_x(e, r.x), y = sheet_y(e, r.y);
    if (std::isnan(x) || std::isnan(y)) continue;
    x0 = std::min(x0, x), x1 = std::max(x1, x);
    y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  if (x0 > x1) return {};
  // At scale 14 with e.x 50, atoms at x 0 and 1 lie at 50 and 64; the pad of 4.62 makes that 45.38
  // to 68.62.
  const float pad = 0.33f * e.scale;
  return {x0 - pad, y0 - pad, x1 + pad, y1 + pad, true};
}

namespace {

// Naming a structure takes milliseconds; the name follows from the structure
// alone, which its SMILES writes out whole (stereo, charges, isotopes), so names
// are kept by SMILES for the next description, in the document's caches.
// Bounded: emptied when full.
const std::string* kept_name(const AppState& app, const std::string& smiles) {
  // An empty SMILES means it could not be written. It is no key, or unrelated structures would
  // share one name.
  if (smiles.empty()) return nullptr;
  const std::unordered_map<std::string, std::string>& names = caches_of(app).structure_names;
  const auto it = names.find(smiles);
  return it == names.end() ? nullptr : &it->second;
}

// Emptying comes before the insertion, so the returned reference is to a live entry. It holds
// until a later call empties the map, so copy the name rather than keep the reference.
const std::string& keep_name(const AppState& app, const std::string& smiles, std::string name) {
  std::unordered_map<std::string, std::string>& names = caches_of(app).structure_names;
  if (names.size() >= 4096) names.clear();
  return names.insert_or_assign(smiles, std::move(name)).first->second;
}

// The KeptNamesOnly in force (on the frame's thread), and whether a name was missed.
int kept_names_only = 0;
bool kept_name_missed = false;

// The cache is asked first, guard or no guard. Without a SMILES the name is made anew at each
// call, as there is nothing to keep it under.
std::string name_of(const AppState& app, const MoleculeGraph& part, const std::string& smiles) {
  if (const std::string* kept = kept_name(app, smiles)) return *kept;
  if (kept_names_only > 0) {
    kept_name_missed = true;
    return {};
  }
  if (smiles.empty()) return naming::oc::structure_name(part);
  return keep_name(app, smiles, naming::oc::structure_name(part));
}

std::string name_member(const std::string& name) {
  // An empty name drops the whole member, leading comma included, so head and tail still join into
  // valid JSON.
  return name.empty() ? std::string() : ",\"name\":" + json_string(name);
}

std::string serial_id(char letter, int32_t serial) {
  // Printed unsigned to match the structure ids, which compare serials the same way.
  return std::string(1, letter) + std::to_string(uint32_t(serial));
}

std::string atom_entry(const AppState& app, const PlacedFragment& e, int32_t a) {
  const AtomRecord& r = editor_of(app).graph.atoms[size_t(a)];
  // An element number outside 1 to 118 gives an empty "el" instead of a table lookup.
  const std::string symbol = r.elem >= 1 && r.elem <= 118 ? element_symbol(r.elem) : std::string();
  std::string out = "{\"id\":" + json_string(serial_id('a', r.serial)) + ",\"el\":" + json_string(symbol) +
                    ",\"x\":" + json_number(sheet_x(e, r.x)) + ",\"y\":" + json_number(sheet_y(e, r.y));
  if (r.charge != 0) out += ",\"charge\":" + std::to_string(int(r.charge));
  if (auto it = editor_ids_of(app).atom_label_texts.find(a);
      it != editor_ids_of(app).atom_label_texts.end() && !it->second.empty())
    out += ",\"label\":" + json_string(it->second);
  if (r.color != 0) out += ",\"color\":" + colour_json(uint32_t(r.color));
  return out + "}";
}

std::string bond_entry(const MoleculeGraph& g, int32_t b) {
  const BondRecord& r = g.bonds[size_t(b)];
  std::string out = "{\"id\":" + json_string(serial_id('b', r.serial)) +
                    ",\"a\":" + json_string(serial_id('a', g.atoms[size_t(r.atom1)].serial)) +
                    ",\"b\":" + json_string(serial_id('a', g.atoms[size_t(r.atom2)].serial)) +
                    ",\"order\":" + std::to_string(unsigned(r.order));
  if (r.color != 0) out += ",\"color\":" + colour_json(uint32_t(r.color));
  return out + "}";
}

// A structure's description without its name: the members before it and those
// after it, with the structure on its own and its SMILES (the name's key).
struct UnnamedDescription {
  std::string head, tail;
  MoleculeGraph part;
  std::string smiles;
};

// The members after the name.
std::string described_tail(const AppState& app, const LiveStructure& s, bool with_atoms) {
  const MoleculeGraph& g = editor_of(app).graph;
  std::string out;
  const PlacedFragment* e = edited_placed_structure(app);
  if (!e) return out + "}";
  if (const SheetBox box = structure_box(*e, g, s); box.valid) out += ",\"box\":" + box_json(box);
  out += ",\"bond_length_mm\":" + json_number(e->scale);
  int depiction = e->style.depiction;
  int group = e->group;
  if (!s.atoms.empty()) {
    // mol_slot counts from 1: slot 2 reads looks[1]. Slot 0, or one past the end, keeps the
    // placement's own depiction and group. The first atom speaks for the whole structure.
    const uint16_t look = g.atoms[size_t(s.atoms.front())].mol_slot;
    if (look >= 1 && look <= e->looks.size()) {
      depiction = e->looks[look - 1].style.depiction;
      group = e->looks[look - 1].group;
    }
  }
  if (depiction != 0) out += ",\"depiction\":" + json_string(depiction_name(depiction));
  if (group != 0) out += ",\"group\":" + std::to_string(group);
  if (with_atoms) {
    std::vector<std::string> atoms, bonds;
    atoms.reserve(s.atoms.size());
    for (int32_t a : s.atoms) atoms.push_back(atom_entry(app, *e, a));
    // Testing atom1 alone is enough, and lists a bond under one structure even if its ends lie in
    // two.
    for (int32_t b : g.bond_slots())
      if (std::binary_search(s.atoms.begin(), s.atoms.end(), g.bonds[size_t(b)].atom1))
        bonds.push_back(bond_entry(g, b));
    out += ",\"atom_list\":" + json_array(atoms) + ",\"bond_list\":" + json_array(bonds);
  }
  return out + "}";
}

UnnamedDescription describe_unnamed(const AppState& app, const LiveStructure& s, bool with_atoms) {
  const MoleculeGraph& g = editor_of(app).graph;
  UnnamedDescription d;
  // Cut out first so that the SMILES and the name cover this structure alone, not the rest of the
  // sheet.
  d.part = extract_subgraph(g, s.atoms);
  try {
    // A structure that cannot be written as SMILES is still described, with an empty "smiles" and
    // a name that is not cached.
    d.smiles = write_smiles(d.part);
  } catch (const std::exception&) {
    d.smiles.clear();
  }
  // The head leaves the object open; the tail closes it, so neither is valid JSON by itself.
  d.head = "{\"id\":" + json_string(structure_id_text(s)) + ",\"type\":\"structure\",\"smiles\":" +
           json_string(d.smiles) + ",\"formula\":" + json_string(ElementCounts::from_atoms(g, s.atoms).hill_formula()) +
           ",\"atoms\":" + std::to_string(s.atoms.size());
  d.tail = described_tail(app, s, with_atoms);
  return d;
}

// The structure n names (structure_json_by_number's lookup); null when none.
const LiveStructure* numbered(const std::vector<LiveStructure>& all, const AppState& app, uint32_t n) {
  // The ids are tried first, then any atom's serial. For atoms 7, 9 and 12, 7 matches here and 9
  // is found through its atom, so an id from before two structures were joined still leads to the
  // joined one.
  for (const LiveStructure& s : all)
    if (s.id == n) return &s;
  const int32_t atom = editor_of(app).graph.atom_by_serial(int32_t(n));
  if (atom >= 0)
    for (const LiveStructure& s : all)
      if (std::binary_search(s.atoms.begin(), s.atoms.end(), atom)) return &s;
  return nullptr;
}

}  // namespace

KeptNamesOnly::KeptNamesOnly() {
  // Guards may nest: the outermost one resets the flag, so an inner one does not wipe out a miss
  // already noted. missed() therefore covers the time since the outermost began.
  if (kept_names_only++ == 0) kept_name_missed = false;
}
KeptNamesOnly::~KeptNamesOnly() { --kept_names_only; }
bool KeptNamesOnly::missed() const { return kept_name_missed; }

std::string structure_json(const AppState& app, const LiveStructure& s, bool with_atoms) {
  const UnnamedDescription d = describe_unnamed(app, s, with_atoms);
  return d.head + name_member(name_of(app, d.part, d.smiles)) + d.tail;
}

std::string structure_json_by_number(const AppState& app, uint32_t n, bool with_atoms) {
  const std::vector<LiveStructure> all = live_structures(app);
  // Points into `all`, which has to outlive it.
  const LiveStructure* s = numbered(all, app, n);
  return s ? structure_json(app, *s, with_atoms) : "null";
}

// Does not consult KeptNamesOnly: a cached name gives a finished reply at once, any other is left
// to the two callbacks.
LiveBody structure_reply(const AppState& app, uint32_t n, bool with_atoms, const std::string& before,
                         const std::string& after) {
  const std::vector<LiveStructure> all = live_structures(app);
  const LiveStructure* s = numbered(all, app, n);
  if (!s) return before + "null" + after;
  UnnamedDescription d = describe_unnamed(app, *s, with_atoms);
  if (const std::string* kept = kept_name(app, d.smiles)) return before + d.head + name_member(*kept) + d.tail + after;
  struct Naming {
    MoleculeGraph part;
    std::string smiles, name;
    bool named = false;
  };
  // Both callbacks share this object, which outlives the call. It owns its copy of the graph, so
  // naming does not read the document while that may be changing.
  auto naming = std::make_shared<Naming>(Naming{std::move(d.part), d.smiles, {}, false});
  LiveBody body(before + d.head + d.tail + after);
  body.off_frame = [naming] {
    naming->name = naming::oc::structure_name(naming->part);
    // Set after the name is there, so a naming that threw leaves it false and nothing is cached.
    naming->named = true;
  };
  // Touches the cache here rather than in off_frame, because this step is handed the app. The text
  // pieces are captured by value since d is gone by then.
  body.finish = [naming, before = before + d.head, after = d.tail + after](AppState& a) {
    if (naming->named && !naming->smiles.empty()) keep_name(a, naming->smiles, naming->name);
    return before + name_member(naming->name) + after;
  };
  return body;
}

}  // namespace quorvane::live
