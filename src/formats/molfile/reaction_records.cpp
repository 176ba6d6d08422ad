/*
 * Turns an exported reaction into the writers' record, role by role; strings are copied but
 * molecules are only pointed at, so the export must outlive the record.
 */
#include "formats/molfile/reaction_records.h"

namespace quorvane {

ReactionRecord rxn_record(const ExportedReaction& reaction) {
  ReactionRecord r;
  r.name = reaction.name;
  r.comment = reaction.comment;
  auto side = [](const std::vector<RecordMolecule>& from, std::vector<ReactionSpeciesRef>& to) {
    for (const RecordMolecule& m : from) to.push_back({m.molecule, m.smiles});
  };
  side(reaction.reactants, r.reactants);
  side(reaction.products, r.products);
  side(reaction.agents, r.agents);
  for (const DataField& f : reaction.data_fields) r.data.emplace_back(f.key, f.value);
  return r;
}

}  // namespace quorvane
