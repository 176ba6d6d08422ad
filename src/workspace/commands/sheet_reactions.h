// The reactions drawn on the active sheet as the records the RXN and RDF writers
// print: perceived around the straight reaction arrows, with the structure being
// edited read from the editor, and the texts above and below each arrow as the
// "Quorvane.Reagents" and "Quorvane.Conditions" data fields.
#pragma once

#include <string>
#include <vector>

#include "formats/molfile/rxn_writer.h"
#include "reaction/reaction_export.h"

struct AppState;

// False with "no sheet", "no reaction found (draw molecules around a straight
// reaction arrow)", "no reaction had a reactant or a product", or a text that
// begins "ERROR: " when perception failed. The records point into exported.
bool collect_sheet_reactions(AppState& app, quorvane::ReactionExport& exported,
                             std::vector<quorvane::ReactionRecord>& records, std::string& error);
