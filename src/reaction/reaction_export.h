// What leaves the program of a sheet's reactions, and what the Reaction panel
// shows of a reagent label: every perceived reaction as a record with its
// reactant, product and agent molecules (each extracted as a molecule of its own
// with its SMILES) and the texts above and below its arrow as data fields; and,
// for a label text, one line per piece with its formula and molecular weight.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "reaction/reaction_perception.h"

namespace quorvane {

struct RecordMolecule {
  const MoleculeGraph* molecule = nullptr;  // owned by the ReactionExport
  std::string smiles;                       // empty when writing failed
};

struct DataField {
  std::string key, value;
};

struct ExportedReaction {
  std::string name;     // "Reaction " + its 1-based position among the perceived reactions
  std::string comment;  // reagents " / " conditions, or the one present
  std::vector<RecordMolecule> reactants, products, agents;
  std::vector<DataField> data_fields;  // "Quorvane.Reagents", "Quorvane.Conditions"
};

struct ReactionExport {
  std::vector<std::unique_ptr<MoleculeGraph>> molecules;
  std::vector<ExportedReaction> reactions;
  void clear() {
    reactions.clear();
    molecules.clear();
  }
};

// False with "no sheet", "no reaction found (draw molecules around a straight
// reaction arrow)" or "no reaction had a reactant or a product". Texts are
// measured by measure when the reactions are perceived.
bool build_reaction_export(const Sheet* sheet, const EditedStructure& edited, ReactionExport& out,
                           std::string& message, const TextBoundsHook& measure = {});
void add_side_molecules(const Sheet& sheet, const EditedStructure& edited, ReactionExport& owner,
                        const std::vector<ReactionSpecies>& side, std::vector<RecordMolecule>& out);
// The texts of the ids, joined with "; ".
std::string join_text_objects(const Sheet* sheet, const std::vector<int32_t>& ids);

struct ReagentReadoutItem {
  std::string text;
  std::string formula;
  std::string name;
  double mw = 0;
  bool recognised = false;
  bool is_condition = false;
  bool is_solvent = false;
};
// The pieces of a reagent label with the formula and mass of each recognised one.
std::vector<ReagentReadoutItem> reagent_readout(const std::string& label);

// The read-outs of the labels a panel shows every frame, by label text: at most
// kLimit are kept, the one kept longest going first.
class ReagentReadoutCache {
 public:
  static constexpr size_t kLimit = 64;
  const std::vector<ReagentReadoutItem>& of(const std::string& label);
  size_t size() const { return items_.size(); }

 private:
  std::unordered_map<std::string, std::vector<ReagentReadoutItem>> items_;
  std::deque<std::string> order_;  // the keys, oldest first
};

}  // namespace quorvane
