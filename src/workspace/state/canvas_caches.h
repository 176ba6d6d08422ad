// What the canvas derives from the structures and keeps between frames
// (AppState::caches): each record is refilled when what it reads changed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "chem/pka_estimate.h"
#include "chem/ring_cache.h"
#include "depict/plan_cache.h"
#include "edit/structure_check.h"
#include "reaction/compound_fields.h"
#include "reaction/reaction_export.h"

// Canvas caches keyed by a structure's topology hash (recomputed only when it changes);
// the ring record is chem's (quorvane::RingCache).
struct StereoCache {
  struct DoubleBond {
    int32_t bond = -1, ref_first = -1, ref_second = -1;
  };
  uint64_t hash = ~uint64_t(0);  // all bits set in a new cache
  std::vector<std::pair<int32_t, char>> atom_labels;     // CIP letters of live atoms, by id
  std::vector<DoubleBond> double_bonds;                  // bonds that can carry E/Z, by id
  std::vector<std::pair<int32_t, char>> element_labels;  // stereo-element index -> letter
};
struct LabelTextCache {
  uint64_t hash = 0;
  uint32_t style_key = 0;
  uint64_t counter = 0;  // sheet_change_counter when filled
  bool valid = false;
  std::unordered_map<int32_t, std::string> texts;
};
struct LiveWarningCache {
  uint64_t hash = 0;
  bool valid = false;
  std::vector<quorvane::StructureIssue> issues;
};
// The C-H acidity read-outs of the working structure, recomputed when its
// topology changes.
struct PkaCache {
  uint64_t hash = 0;
  bool valid = false;
  std::vector<quorvane::PkaEstimate> estimates;
};

// One look's part of the working structure with what its drawing reads of
// it, made with the part: an idle frame hashes nothing of it.
struct LookPart {
  int look = 0;
  quorvane::MoleculeGraph graph;
  quorvane::RingCache rings;
  uint64_t depiction_key = 0;  // quorvane::depiction_key(graph)
};
// The working structure's look split as draw_canvas paints it: the
// structure without the parts that carry another look, and each such look's
// part, kept while the structure stays the same (an idle frame would otherwise
// copy the structure once per look).
struct LookSplitCache {
  bool valid = false;
  quorvane::MoleculeGraph source;  // the working structure the split was made of
  bool split = false;              // some part carries another look
  quorvane::MoleculeGraph painted;
  std::vector<LookPart> parts;  // by look, ascending
};

struct CanvasCaches {
  bool canvas_cache_valid = false;
  uint64_t canonical_hash = 0;
  quorvane::RingCache ring_cache;
  StereoCache stereo_cache;
  std::unordered_map<uint64_t, quorvane::RingCache> placed_ring_caches;
  LabelTextCache label_text_cache;
  LiveWarningCache live_warning_cache;
  PkaCache pka_cache;
  quorvane::PlanCache plan_cache;  // the structure plans the canvas paints
  LookSplitCache look_split;
  // The document's "[[key]]" compound numbers (workspace/sheets/number_fields.h), one
  // record for the editor's life, so that a measurer may keep a weak link to it.
  std::shared_ptr<quorvane::CompoundNumbering> number_fields = std::make_shared<quorvane::CompoundNumbering>();
  quorvane::ReagentReadoutCache reagent_readouts;  // the Reaction panel's read-outs by label
  // The stoichiometry tables of the active sheet whose rows no longer say what
  // their scheme shows, and what they were found for.
  struct StaleTables {
    uint64_t key = 0;
    bool valid = false;
    std::vector<int32_t> ids;
  } stale_tables;
  // The assistant's structure names by SMILES, for the document's life (another
  // document starts without them); the replies read it through a const editor.
  mutable std::unordered_map<std::string, std::string> structure_names;
};
