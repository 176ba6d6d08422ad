// The reactions drawn on the active sheet for the RXN and RDF exports, found by
// geometry alone: molecules before a straight reaction arrow are its reactants,
// molecules after it its products, molecules beside its shaft its agents, and
// texts above and below the shaft its reagents and conditions. This is the least
// the exports need until reactions are perceived with balance checks and mapping.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/graph.h"
#include "formats/molfile/rxn_writer.h"

struct AppState;

struct SheetReaction {
  std::string title;  // "Reaction " + number
  std::vector<quorvane::MoleculeGraph> reactants, products, agents;
  std::vector<std::pair<std::string, std::string>> data;  // "Quorvane.Reagents", "Quorvane.Conditions"

  // The writer's record; it points into this reaction.
  quorvane::ReactionRecord record() const;
};

// One reaction per straight reaction arrow of the active sheet, in object order.
// False with "no sheet", "no reaction found (draw molecules around a straight
// reaction arrow)" or "no reaction had a reactant or a product".
bool collect_sheet_reactions(AppState& app, std::vector<SheetReaction>& out, std::string& error);
