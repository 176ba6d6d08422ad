/*
 * Turns the reactions perceived on a sheet into records for export, and reagent labels into
 * read-outs for display. For a record, each molecule is extracted into a graph of its own that the
 * ReactionExport owns, while the record only points to it. The texts around the arrow become data
 * fields and a comment. The read-out half is separate: it parses a label piece by piece and caches
 * the result by label text.
 */
#include "reaction/reaction_export.h"

#include <stdexcept>
#include <unordered_map>

#include "chem/aromaticity.h"
#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "core/formula.h"
#include "core/graph_transfer.h"
#include "reaction/reagent_labels.h"

namespace quorvane {

// Appends to out, so the agents above and below an arrow can go into one list through two calls.
// Species without a fragment or without live atoms are passed over.
void add_side_molecules(const Sheet& sheet, const EditedStructure& edited, ReactionExport& owner,
                        const std::vector<ReactionSpecies>& side, std::vector<RecordMolecule>& out) {
  for (const ReactionSpecies& s : side) {
    const SheetObject* o = sheet.object_by_id(s.fragment_id);
    const PlacedFragment* f = o ? o->as_fragment() : nullptr;
    if (!f) continue;
    const MoleculeGraph& source = edited.graph_of(*f);
    std::vector<int32_t> live;
    for (int32_t a : s.atoms)
      if (source.is_atom_live(a)) live.push_back(a);
    std::vector<int32_t> source_bonds;
    auto g = std::make_unique<MoleculeGraph>(extract_subgraph(source, live, nullptr, &source_bonds));
    // Reaction centres are keyed by bond number, and the extracted graph numbers its bonds anew;
    // source_bonds[b] is the source bond behind new bond b.
    for (size_t b = 0; b < source_bonds.size(); ++b)
      if (const auto it = source.reaction_centers.find(source_bonds[b]); it != source.reaction_centers.end() && it->second)
        g->reaction_centers[int32_t(b)] = it->second;
    if (g->live_atom_count <= 0) continue;
    RecordMolecule m;
    try {
      perceive_aromaticity(*g, RingSet{});
      m.smiles = write_smiles(*g);
    } catch (const std::exception&) {
      // A molecule whose SMILES can't be written is still exported, with the text left empty.
      m.smiles.clear();
    }
    // The pointer is taken before the unique_ptr is moved; the graph itself stays at its address
    // even when owner.molecules grows. It ends with the owner's clear().
    m.molecule = g.get();
    owner.molecules.push_back(std::move(g));
    out.push_back(std::move(m));
  }
}

std::string join_text_objects(const Sheet* sheet, const std::vector<int32_t>& ids) {
  std::string out;
  for (int32_t id : ids) {
    const SheetObject* o = sheet ? sheet->object_by_id(id) : nullptr;
    const PlacedText* t = o ? o->get_if<PlacedText>() : nullptr;
    // Skipped before the separator is added, so "A", an empty text and "B" give "A; B".
    if (!t || t->text.empty()) continue;
    out += (out.empty() ? "" : "; ") + t->text;
  }
  return out;
}

bool build_reaction_export(const Sheet* sheet, const EditedStructure& edited, ReactionExport& out,
                           std::string& message, const TextBoundsHook& measure) {
  // Done before any check, so a failed call also leaves out empty and ends the molecules of an
  // earlier export.
  out.clear();
  if (!sheet) {
    message = "no sheet";
    return false;
  }
  const std::vector<PerceivedReaction> reactions = perceive_reactions(*sheet, sheet_arrows(*sheet), edited, measure);
  if (reactions.empty()) {
    message = "no reaction found (draw molecules around a straight reaction arrow)";
    return false;
  }
  for (size_t i = 0; i < reactions.size(); ++i) {
    const PerceivedReaction& r = reactions[i];
    ExportedReaction rec;
    rec.name = "Reaction " + std::to_string(i + 1);
    add_side_molecules(*sheet, edited, out, r.reactants, rec.reactants);
    add_side_molecules(*sheet, edited, out, r.products, rec.products);
    add_side_molecules(*sheet, edited, out, r.above, rec.agents);
    add_side_molecules(*sheet, edited, out, r.below, rec.agents);
    // Agents alone don't make a record. The name keeps the perceived position, so skipping the
    // second of three leaves "Reaction 1" and "Reaction 3".
    if (rec.reactants.empty() && rec.products.empty()) continue;
    const std::string reagents = join_text_objects(sheet, r.texts_above);
    const std::string conditions = join_text_objects(sheet, r.texts_below);
    if (!reagents.empty()) rec.data_fields.push_back({"Quorvane.Reagents", reagents});
    if (!conditions.empty()) rec.data_fields.push_back({"Quorvane.Conditions", conditions});
    rec.comment = !reagents.empty() && !conditions.empty() ? reagents + " / " + conditions
                                                           : reagents.empty() ? conditions : reagents;
    out.reactions.push_back(std::move(rec));
  }
  if (out.reactions.empty()) {
    message = "no reaction had a reactant or a product";
    return false;
  }
  return true;
}

std::vector<ReagentReadoutItem> reagent_readout(const std::string& label) {
  std::vector<ReagentReadoutItem> items;
  for (const ReagentItem& piece : parse_reagent_list(label)) {
    ReagentReadoutItem item;
    item.text = piece.text;
    item.name = piece.name;
    item.is_condition = piece.is_condition;
    item.is_solvent = piece.is_solvent;
    if (!piece.smiles.empty()) {
      try {
        const ElementCounts counts = ElementCounts::from_graph(parse_smiles(piece.smiles));
        item.formula = counts.charged_formula();
        item.mw = counts.average_mass();
        // Set last, so a structure that fails to parse or to be weighed stays unrecognised; the
        // piece is still listed with its text and name.
        item.recognised = true;
      } catch (const std::exception&) {
        item.formula.clear();
        item.mw = 0;
      }
    }
    items.push_back(std::move(item));
  }
  return items;
}

// The reference stays good until its label is dropped, which a later call with a new label can
// cause, so it should not be kept across calls. A hit does not renew a label's place in the queue.
const std::vector<ReagentReadoutItem>& ReagentReadoutCache::of(const std::string& label) {
  if (const auto it = items_.find(label); it != items_.end()) return it->second;
  if (items_.size() >= kLimit) {
    // The map entry goes first because its key is read from the front of the queue.
    items_.erase(order_.front());
    order_.pop_front();
  }
  order_.push_back(label);
  return items_.emplace(label, reagent_readout(label)).first->second;
}

}  // namespace quorvane
