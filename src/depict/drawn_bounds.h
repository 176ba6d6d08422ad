// The boxes of what structures draw (bond strokes, atom labels, charges, marks),
// in sheet millimetres, for the commands that space or fit drawings by what the
// reader sees rather than by atom centres. Costs one depiction of the structure.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/document_records.h"
#include "depict/object_bounds.h"
#include "depict/structure_plan.h"

namespace quorvane {

// Text metrics of a label face; without a hook the widths are estimated. A call
// up to the loaded font files: app_start (program/startup.cpp) installs the page
// scenes' measurer (scene_label_measurer, app/page_scenes.h), so that drawn boxes
// measure labels as the exports draw them.
using LabelMeasureHook = std::function<TextMeasure(const std::string& family, bool bold, bool italic)>;
void set_label_measure_hook(LabelMeasureHook hook);

// One placed structure drawn once, to read the box of the whole drawing or of a
// part of it. The override replaces the structure's own graph; a ring record
// given for the drawn graph is used where it is current, so that its rings are
// not searched again.
class DrawnStructure {
 public:
  DrawnStructure(const PlacedFragment& fragment, const MoleculeGraph* graph_override = nullptr,
                 const RingCache* rings = nullptr);
  // Over the listed atoms only (their labels and marks, and the bonds between
  // them) when atoms is not null. Invalid when nothing is drawn there.
  ObjectBounds bounds(const std::vector<int32_t>* atoms = nullptr) const;

 private:
  const PlacedFragment& fragment_;
  const MoleculeGraph& graph_;
  StructurePlan plan_;
  TextMeasure measure_;
  bool drawn_ = false;
};

// The drawn box of a structure, never smaller than its atom box; other objects
// as sheet_object_bounds gives them (texts by measure). The ring record as
// DrawnStructure takes it.
ObjectBounds drawn_object_bounds(const SheetObject* object, const MoleculeGraph* graph_override = nullptr,
                                 const RingCache* rings = nullptr, const TextBoundsHook& measure = {});

}  // namespace quorvane
