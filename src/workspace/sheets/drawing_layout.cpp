#include "workspace/sheets/drawing_layout.h"

#include <exception>
#include <memory>
#include <vector>

#include "formats/molfile/reaction_import.h"
#include "layout2d/coordgen_layout.h"
#include "layout2d/drawn_coordinates.h"

namespace {

quorvane::MoleculeGraph& fragment_graph(quorvane::Document& doc, const quorvane::CdxmlFragmentAt& at) {
  return doc.sheets[size_t(at.sheet)].objects[size_t(at.object)].get<quorvane::PlacedFragment>().graph;
}

// The atoms of the species the reactions' placing lays out (those without a 2D
// drawing) when one of them is more than a frame lays out; else 0.
int long_species_layout_atoms(const std::vector<quorvane::RxnReaction>& reactions) {
  int atoms = 0;
  bool long_one = false;
  for (const quorvane::RxnReaction& r : reactions)
    for (const auto* role : {&r.reactants, &r.products, &r.agents})
      for (const quorvane::RxnSpecies& s : *role)
        if (!s.is_2d || quorvane::classify_drawn_coordinates(s.graph) != quorvane::DrawnCoordinates::usable) {
          atoms += s.graph.live_atom_count;
          long_one |= s.graph.live_atom_count > quorvane::kLongLayoutAtoms;
        }
  return long_one ? atoms : 0;
}

}  // namespace

bool lay_out_drawing_then(AppState& app, quorvane::Document doc, const quorvane::CdxmlImportReport& report,
                          const std::string& what, DrawingLaidOut then, SmallLayouts small) {
  if (report.unlaid.empty()) {
    then(app, std::move(doc));
    return true;
  }
  std::vector<quorvane::MoleculeGraph> graphs;
  for (const quorvane::CdxmlFragmentAt& at : report.unlaid) graphs.push_back(std::move(fragment_graph(doc, at)));
  // The drawing waits in the continuation; the worker has only the graphs.
  auto held = std::make_shared<quorvane::Document>(std::move(doc));
  return lay_out_all_then(
      app, std::move(graphs), what,
      [held, unlaid = report.unlaid, then = std::move(then)](AppState& a, std::vector<quorvane::MoleculeGraph>&& laid) {
        for (size_t i = 0; i < laid.size() && i < unlaid.size(); ++i) {
          quorvane::MoleculeGraph& g = fragment_graph(*held, unlaid[i]);
          g = std::move(laid[i]);
          quorvane::finish_cdxml_layout(g);
        }
        then(a, std::move(*held));
      },
      small);
}

// The blocks are read once, here; only their placing (which lays out) may go to
// the worker.
bool read_reactions_then(AppState& app, const std::string& text, const std::string& what, ReactionsReadThen then) {
  auto read = std::make_shared<ReactionsRead>();
  auto reactions = std::make_shared<std::vector<quorvane::RxnReaction>>();
  quorvane::read_rdf_blocks(text, *reactions, &read->report);
  const int atoms = long_species_layout_atoms(*reactions);
  if (atoms == 0) {
    read->ok = quorvane::place_rxn_reactions(*reactions, text, read->doc, &read->report, &read->error);
    then(app, std::move(*read));
    return true;
  }
  run_off_frame_then(
      app, what, atoms,
      [read, reactions] {
        try {
          // Never without reactions here (a species of them sent the work off the
          // frame), so no text is needed to say why there are none.
          read->ok = quorvane::place_rxn_reactions(*reactions, {}, read->doc, &read->report, &read->error);
        } catch (const std::exception& e) {
          read->ok = false;
          read->error = e.what();
        }
      },
      [read, then = std::move(then)](AppState& a) { then(a, std::move(*read)); });
  return false;
}

bool read_reaction_file_then(AppState& app, const std::string& path, const std::string& what, ReactionsReadThen then) {
  std::string text;
  if (ReactionsRead unread; !quorvane::read_rxn_file_text(path, text, &unread.error)) {
    then(app, std::move(unread));
    return true;
  }
  return read_reactions_then(app, text, what, std::move(then));
}
