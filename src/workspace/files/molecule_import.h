// Importing MDL molfiles, SD files and XYZ files: a molfile record joins the
// sheet with its drawing, 3D coordinates become the structure's conformers,
// either on a newly placed structure or laid over the drawing when its atoms
// match; the other records of an SD file can be stepped through in its place.
// Each command hands back a report text for the 3D view's message.
#pragma once

#include <string>

#include "core/graph.h"
#include "formats/molfile/molfile_records.h"
#include "workspace/sheets/placement.h"

struct AppState;

bool import_molfile_sdf(AppState& app, const std::string& path, std::string& report);
// Shows the record `step` places after (or before) the shown one of the last SD
// import in its structure's place (one undo step); false, changing nothing, past
// either end or when no SD file with several records was imported.
bool step_sd_record(AppState& app, int step);
bool import_xyz_into_editor(AppState& app, const std::string& path, std::string& report);
// The energy of an XYZ comment line: the value after "E" or "E=" tokens, or of an
// "E=value" token; the last one that reads completely as a number wins.
bool parse_xyz_energy(const std::string& comment, double& energy);
// The R-group members of a record as one placed structure per R-group number,
// with the record's R-logic; the root structure is edited again afterwards.
// What their placements say.
PlacementNote place_rgroup_members(AppState& app, const quorvane::MolfileRecord& record);
// Makes the conformer the editor structure's only and active one.
void set_single_conformer(AppState& app, const quorvane::Conformer& conformer);
// The shared step of every import: the graph into the editor (an undo step, rings,
// a 2D layout), with the selection and the atom texts cleared.
void load_imported_graph(AppState& app, quorvane::MoleculeGraph&& graph);
