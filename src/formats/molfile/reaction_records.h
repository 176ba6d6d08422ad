// The record the RXN and RDF writers print, made from a reaction exported off a
// sheet: each molecule with its SMILES as its name line, the data fields as RDF data.
#pragma once

#include "formats/molfile/rxn_writer.h"
#include "reaction/reaction_export.h"

namespace quorvane {

// Points into the exported reaction's molecules, which the ReactionExport owns.
ReactionRecord rxn_record(const ExportedReaction& reaction);

}  // namespace quorvane
