/*
 * Adds up the elements of one group from the working graph and the current sheet's placed
 * structures, then writes the total as a Hill formula.
 */
#include "gui/commands/group_summary.h"

#include <vector>

namespace {

void add_counts(quorvane::ElementCounts& into, const quorvane::ElementCounts& more) {
  for (size_t e = 0; e < into.counts.size(); ++e) into.counts[e] += more.counts[e];
  // Labelled entries are appended as they come, without merging equal ones.
  into.labelled.insert(into.labelled.end(), more.labelled.begin(), more.labelled.end());
}

}  // namespace

bool group_summary(const AppState& app, int group, quorvane::ElementCounts& counts, std::string& text) {
  counts = {};
  text.clear();
  if (group < 1) return false;
  const quorvane::MoleculeGraph& g = app.editor.graph;
  std::vector<int32_t> atoms;
  for (int32_t a : g.atom_slots())
    if (g.atoms[size_t(a)].group == group) atoms.push_back(a);
  bool found = !atoms.empty();
  if (found) counts = quorvane::ElementCounts::from_atoms(g, atoms);
  if (const quorvane::Sheet* s = app.document.current_sheet())
    for (const quorvane::SheetObject& o : s->objects) {
      const quorvane::PlacedFragment* f = o.as_fragment();
      // The fragment being edited is skipped because the working graph already supplies its atoms;
      // counting both would double them.
      if (!f || f->group != group || o.id() == app.edited_fragment_id) continue;
      add_counts(counts, quorvane::ElementCounts::from_graph(f->graph));
      found = true;
    }
  if (found) text = counts.hill_formula();
  return !text.empty();
}
