/*
 * Gives the commands their work on the edited structure and the sheet around it: copying atoms out
 * with their display settings, summing group formulas, warning about valence, choosing target
 * atoms and colouring shapes. The editor's graph stands in for the placed fragment being edited,
 * so a walk over the sheet must skip that fragment or use only its placement. For formulas,
 * group_summary calls group_formula, which reads texts through reagent_formula and sums with
 * add_counts. Apart from status texts and shape colours, the app state is only read.
 */
#include "workspace/commands/structure_helpers.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <set>
#include <unordered_set>

#include "chem/smiles_reader.h"
#include "core/elements.h"
#include "core/graph_transfer.h"
#include "core/valence_limits.h"
#include "reaction/reagent_labels.h"
#include "workspace/commands/command_targets.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/state/editor_ids.h"
#include "workspace/state/editor_settings.h"
#include "workspace/commands/selection_helpers.h"
#include "workspace/state/status_line.h"
#include "workspace/state/undo_history.h"

using namespace quorvane;

MoleculeGraph extract_atoms_subgraph(const AppState& app, const std::vector<int>& atoms) {
  const MoleculeGraph& g = editor_of(app).graph;
  std::vector<int32_t> list(atoms.begin(), atoms.end());
  // The list can grow here, so the result may hold more atoms than the caller asked for.
  g.add_contraction_members(list);
  std::vector<int32_t> source_atoms, source_bonds;
  // Entry i of each source list names the id in g that became item i of out. If source_atoms is
  // {7, 9}, atom_map sends 7 to 0 and 9 to 1.
  MoleculeGraph out = extract_subgraph(g, list, &source_atoms, &source_bonds);
  IdMap atom_map, bond_map;
  for (size_t i = 0; i < source_atoms.size(); ++i) {
    const int32_t s = source_atoms[i];
    if (!g.is_atom_live(s) || !out.is_atom_live(int32_t(i))) continue;
    AtomRecord& a = out.atoms[i];
    const AtomRecord& src = g.atoms[size_t(s)];
    a.color = src.color;
    a.label_flags = src.label_flags;
    a.label_show = src.label_show;
    a.mol_slot = src.mol_slot;
    atom_map[s] = int32_t(i);
  }
  for (size_t i = 0; i < source_bonds.size(); ++i) {
    const int32_t s = source_bonds[i];
    // A negative entry has no source bond, so it is ruled out before it is used as an index.
    if (s < 0 || !g.is_bond_live(s) || !out.is_bond_live(int32_t(i))) continue;
    out.bonds[i].color = g.bonds[size_t(s)].color;
    bond_map[s] = int32_t(i);
  }
  // Needs both maps complete, since it translates the old ids in the display records to the new
  // ones.
  remap_display_records(g, out, atom_map, bond_map);
  return out;
}

namespace {

void add_counts(ElementCounts& to, const ElementCounts& from, int times = 1) {
  for (size_t e = 0; e < to.counts.size(); ++e) to.counts[e] += times * from.counts[e];
  // Labelled atoms are a list and not a number, so they are appended once for each multiple.
  for (int k = 0; k < times; ++k) to.labelled.insert(to.labelled.end(), from.labelled.begin(), from.labelled.end());
  to.charge += times * from.charge;
}

}  // namespace

bool reagent_formula(const std::string& text, int& count, ElementCounts& counts, std::string& formula) {
  try {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    count = 0;
    bool digits = false;
    // The limit is tested before each digit, so count reaches at most 999999 and cannot overflow
    // an int. "2 H2O" gives 2 and leaves "H2O"; text without leading digits, or with a zero,
    // counts as 1.
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && count < 100000) {
      count = count * 10 + (text[i++] - '0');
      digits = true;
    }
    if (!digits || count < 1) count = 1;
    while (i < text.size() && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == '*' || text[i] == '.')) ++i;
    const std::string rest = text.substr(i);
    if (rest.empty()) return false;
    const ReagentItem item = resolve_reagent_text(rest);
    // Reaction conditions and names without a known structure have no formula to add.
    if (item.is_condition || item.smiles.empty()) return false;
    counts = ElementCounts::from_graph(parse_smiles(item.smiles));
    formula = counts.charged_formula();
    return !formula.empty();
  } catch (const std::exception&) {
    // Text that cannot be read as a structure is an ordinary "no" for the caller. count, and
    // possibly counts, may already have changed, so they are meaningful only after true.
    return false;
  }
}

bool group_formula(const AppState& app, int group, ElementCounts& counts, std::string& text) {
  counts = ElementCounts{};
  text.clear();
  if (group < 1) return false;
  const MoleculeGraph& g = editor_of(app).graph;
  std::vector<int32_t> atoms;
  for (int32_t a : g.atom_slots())
    if (g.atoms[size_t(a)].group == group) atoms.push_back(a);
  bool any = !atoms.empty();
  if (any) counts = ElementCounts::from_atoms(g, atoms);
  std::vector<std::pair<int, std::string>> parts;  // texts of the group: (count, formula)
  // Kept apart until the drawn formula has been written, because that formula is made from counts.
  // A drawn C2H6O with the text "2 H2O" reads C2H6O, a middle dot, then 2H2O, while counts ends as
  // the full C2H10O3.
  ElementCounts text_counts;
  if (const Sheet* sheet = document_of(app).current_sheet())
    for (const SheetObject& o : sheet->objects) {
      if (const PlacedText* t = o.get_if<PlacedText>(); t && t->group == group) {
        int n = 1;
        ElementCounts c;
        std::string f;
        if (reagent_formula(t->text, n, c, f)) {
          add_counts(text_counts, c, n);
          parts.emplace_back(n, f);
        }
        // A text of the group that is no reagent adds nothing and does not make the group fail.
        continue;
      }
      const PlacedFragment* f = o.as_fragment();
      // The edited fragment's atoms were already counted from the editor's graph above; taking its
      // placed copy too would count them twice.
      if (!f || f->group != group || f->id == edited_fragment_id_of(app)) continue;
      add_counts(counts, ElementCounts::from_graph(f->graph));
      any = true;
    }
  if (any) text = counts.charged_formula();
  add_counts(counts, text_counts);
  for (const auto& [n, f] : parts)
    text += (text.empty() ? "" : "\xC2\xB7") + (n >= 2 ? std::to_string(n) : std::string()) + f;
  return !text.empty();
}

bool group_summary(const AppState& app, int group, std::string& formula, double& mass) {
  ElementCounts counts;
  if (!group_formula(app, group, counts, formula)) return false;
  // Covers the drawn structures and the reagent texts together, with their multiples. On failure
  // mass keeps the caller's value.
  mass = counts.average_mass();
  return true;
}

bool has_rgroup_atoms(const AppState& app) {
  const MoleculeGraph& g = editor_of(app).graph;
  for (const auto& [atom, q] : g.atom_queries)
    if (g.is_atom_live(atom) && q.kind == 1 && !q.r_numbers.empty()) return true;
  return false;
}

void warn_if_over_valence(AppState& app, int a, int b) {
  if (!settings_of(app).live_warnings) return;
  const MoleculeGraph& g = editor_of(app).graph;
  // The status line gets at most one warning per call: b is looked at only when a is absent or
  // within its valence. A negative id stands for no atom.
  for (int atom : {a, b}) {
    if (atom < 0 || !g.is_atom_live(atom)) continue;
    const AtomRecord& r = g.atoms[size_t(atom)];
    if (!g.exceeds_valence(atom)) continue;
    if (r.elem == 6 && !r.aromatic)
      set_status(app, "chemical warning: Texas carbon \xE2\x80\x94 more bonds than carbon can hold", 2.5);
    else
      set_status(app, "chemical warning: " + element_symbol(r.elem) + " is past its usual valence (drawn anyway)",
                 2.5);
    return;
  }
}

std::vector<int> transform_target_atoms(const AppState& app) {
  const MoleculeGraph& g = editor_of(app).graph;
  const Selection& s = selection_of(app);
  std::vector<int> out;
  // The first source that applies wins: the atom set, the current atom's molecule, the current
  // bond's molecule, then the whole drawing. A set holding only dead atoms gives an empty list and
  // does not widen to the whole drawing.
  if (!s.atoms.empty()) {
    for (int32_t a : s.atoms)
      if (g.is_atom_live(a)) out.push_back(a);
    return out;
  }
  if (g.is_atom_live(s.current_atom)) {
    for (int32_t a : component_atoms(g, s.current_atom)) out.push_back(a);
    return out;
  }
  if (g.is_bond_live(s.current_bond)) {
    for (int32_t a : component_atoms(g, g.bonds[size_t(s.current_bond)].atom1)) out.push_back(a);
    return out;
  }
  for (int32_t a : g.atom_slots()) out.push_back(a);
  return out;
}

std::vector<ArrangeItem> selection_molecule_items(const AppState& app) {
  std::vector<ArrangeItem> out;
  const MoleculeGraph& g = editor_of(app).graph;
  const Sheet* sheet = document_of(app).current_sheet();
  const SheetObject* o = sheet ? sheet->object_by_id(edited_fragment_id_of(app)) : nullptr;
  const PlacedFragment* f = o ? o->as_fragment() : nullptr;
  // The fragment's scale and position are needed for the boxes below; written this way, the scale
  // test also rejects NaN.
  if (g.live_atom_count <= 0 || !f || !(f->scale > 0)) return out;
  // Being ordered, it lists the molecules by their lowest selected atom id, whatever order they
  // were picked in.
  std::set<int32_t> seeds;
  auto seed = [&](int32_t a) {
    if (g.is_atom_live(a)) seeds.insert(a);
  };
  auto seed_bond = [&](int32_t b) {
    if (!g.is_bond_live(b)) return;
    seed(g.bonds[size_t(b)].atom1);
    seed(g.bonds[size_t(b)].atom2);
  };
  for (int32_t a : selection_of(app).atoms) seed(a);
  for (int32_t b : selection_of(app).bonds) seed_bond(b);
  seed(selection_of(app).current_atom);
  seed_bond(selection_of(app).current_bond);
  std::unordered_set<int32_t> covered;
  for (int32_t s : seeds) {
    // Several selected atoms of one molecule yield a single item, which always covers the whole
    // molecule.
    if (covered.count(s)) continue;
    const std::vector<int32_t> mol = component_atoms(g, s);
    if (mol.empty()) continue;
    ArrangeItem item;
    // Starts inside out so that the first atom sets every edge.
    item.box = {1e30f, 1e30f, -1e30f, -1e30f, false};
    for (int32_t a : mol) {
      covered.insert(a);
      // Graph to sheet coordinates: with scale 2 and the fragment at x = 10, an atom at 3 lies at
      // 16.
      const float x = f->scale * g.atoms[size_t(a)].x + f->x, y = f->scale * g.atoms[size_t(a)].y + f->y;
      item.box.x0 = std::min(item.box.x0, x), item.box.y0 = std::min(item.box.y0, y);
      item.box.x1 = std::max(item.box.x1, x), item.box.y1 = std::max(item.box.y1, y);
    }
    // Still inside out when no x could be compared, as with NaN coordinates; such a molecule is
    // left out.
    if (!(item.box.x0 <= item.box.x1)) continue;
    item.box.valid = true;
    item.atoms.assign(mol.begin(), mol.end());
    out.push_back(std::move(item));
  }
  return out;
}

int color_selected_shapes(AppState& app, uint32_t colour) {
  Sheet* sheet = document_of(app).current_sheet();
  if (!sheet) return 0;
  int n = 0;
  for (int32_t id : selected_object_ids(app)) {
    SheetObject* o = sheet->object_by_id(id);
    PlacedGraphic* g = o ? o->as_graphic() : nullptr;
    if (!g) continue;
    // Taken just before the first shape changes, so all shapes share one undo step and a selection
    // without graphics leaves none.
    if (n == 0) push_undo(app);
    g->color = colour;
    ++n;
  }
  if (n > 0) ++sheet_change_counter_of(app);
  return n;
}

namespace quorvane {

int find_ring_color_record(const std::vector<RingFill>& records, const std::vector<int32_t>& ring) {
  // Compared as sets, so the starting atom and direction do not matter: {1, 2, 3} matches {3, 1,
  // 2}. The size test is still needed, because a set would hide a repeated atom.
  const std::set<int32_t> want(ring.begin(), ring.end());
  for (size_t i = 0; i < records.size(); ++i)
    if (records[i].atoms.size() == ring.size() && std::set<int32_t>(records[i].atoms.begin(), records[i].atoms.end()) == want)
      return int(i);
  return -1;
}

// Gives the first match in incident order; -1 means either that a is dead or that no bond joins
// the two.
int32_t any_bond_between(const MoleculeGraph& g, int32_t a, int32_t b) {
  if (!g.is_atom_live(a)) return -1;
  for (int32_t bond : g.incident_bonds(a, true))
    if (g.other_atom(bond, a) == b) return bond;
  return -1;
}

}  // namespace quorvane
