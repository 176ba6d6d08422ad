// Importing MDL molfiles, SD files and XYZ files into the editor's structure: a
// 2D record replaces the drawing, 3D coordinates become its conformers, either
// on a newly loaded structure or laid over the drawing when its atoms match.
// Each command hands back a report text for the 3D view's message.
#pragma once

#include <string>

#include "core/graph.h"
#include "formats/molfile/molfile_records.h"

struct AppState;

bool import_molfile_sdf(AppState& app, const std::string& path, std::string& report);
bool import_xyz_into_editor(AppState& app, const std::string& path, std::string& report);
// The energy of an XYZ comment line: the value after "E" or "E=" tokens, or of an
// "E=value" token; the last one that reads completely as a number wins.
bool parse_xyz_energy(const std::string& comment, double& energy);
// The R-group members of a record as one placed structure per R-group number,
// with the record's R-logic; the root structure is edited again afterwards.
void place_rgroup_members(AppState& app, const quorvane::MolfileRecord& record);
// Makes the conformer the editor structure's only and active one.
void set_single_conformer(AppState& app, const quorvane::Conformer& conformer);
// The shared step of every import: the graph into the editor (an undo step, rings,
// a 2D layout), with the selection and the atom texts cleared.
void load_imported_graph(AppState& app, quorvane::MoleculeGraph&& graph);
