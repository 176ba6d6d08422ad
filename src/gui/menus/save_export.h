// Save / Export As: the one saving command, with a type list that holds every
// output the editor writes for a single action, and the small savers of the 3D
// and document formats it dispatches to.
#pragma once

#include <string>
#include <vector>

#include "core/document_records.h"
#include "core/graph.h"
#include "gui/menus/file_types.h"

struct AppState;

using quorvane::SaveOutcome;

void cmd_save_export_as(AppState& app);

// The writers of the Save / Export As types (the file-type table names them), each
// with the chosen path (its extension forced) and its type row.
SaveOutcome save_native_type(AppState& app, const std::string& path, const quorvane::FileFormat& type);
// Variant 1 V2000, 2 V3000; an RGfile when R-group definitions are drawn.
SaveOutcome save_molfile_type(AppState& app, const std::string& path, const quorvane::FileFormat& type);
SaveOutcome save_sdf_type(AppState& app, const std::string& path, const quorvane::FileFormat& type);
SaveOutcome save_cdxml_type(AppState& app, const std::string& path, const quorvane::FileFormat& type);
SaveOutcome save_cdx_type(AppState& app, const std::string& path, const quorvane::FileFormat& type);
// Variant 0 RXN (the first reaction), 1 RDF.
SaveOutcome save_reactions_type(AppState& app, const std::string& path, const quorvane::FileFormat& type);
// Starts the cropped sheet-image export; variant 0 PNG, 1 JPEG, 2 TIFF.
SaveOutcome save_sheet_image_type(AppState& app, const std::string& path, const quorvane::FileFormat& type);
// The editor's structure; variant 0 SVG, 1 EMF, 2 PDF.
SaveOutcome save_picture_type(AppState& app, const std::string& path, const quorvane::FileFormat& type);
// The 3D kinds in dialog order (0 SDF ... 10 one ORCA input per conformer).
SaveOutcome save_3d_type(AppState& app, const std::string& path, const quorvane::FileFormat& type);

// The structure the single-structure types write: the first selected placed
// structure with atoms, else the editor's structure when it has atoms, else the
// first placed structure of the active sheet with atoms. Null, with `error` set,
// when there is none. Stores the editor into its sheet first.
const quorvane::MoleculeGraph* structure_to_export(AppState& app, std::string& error);

// The structure of the 3D view with its conformers; the editor-only build has no
// 3D view, so there is none.
const quorvane::MoleculeGraph* current_3d_structure(AppState& app);

// Per-format savers; each is true only when the whole file was written.
bool save_sdf_2d_file(const quorvane::MoleculeGraph& graph, const std::string& path,
                      const std::string& name, int version);
bool save_sdf_3d_file(const quorvane::MoleculeGraph& graph, const quorvane::Conformer& conformer,
                      const std::string& path, const std::string& name, int version);
bool save_cdxml_file(const quorvane::Document& doc, const std::string& path, std::string& error);
bool save_cdx_file(const quorvane::Document& doc, const std::string& path, std::string& error);
bool save_cdxml_3d_file(const quorvane::MoleculeGraph& graph, const quorvane::Conformer& conformer,
                        const std::string& path, const std::string& title);
bool save_pdb_file(const quorvane::MoleculeGraph& graph, const quorvane::Conformer& conformer,
                   const std::string& path, const std::string& title);
bool save_xyz_3d_file(const quorvane::MoleculeGraph& graph, const quorvane::Conformer& conformer,
                      const std::string& path, bool chem3d);
bool save_sdf_ensemble_file(const quorvane::MoleculeGraph& graph, const std::string& path,
                            const std::string& title);
bool save_cdxml_ensemble_file(const quorvane::MoleculeGraph& graph, const std::string& path,
                              const std::string& title);
bool save_pdb_ensemble_file(const quorvane::MoleculeGraph& graph, const std::string& path,
                            const std::string& title);
bool save_xyz_ensemble_file(const quorvane::MoleculeGraph& graph, const std::string& path);
// One ORCA input per conformer: stem + "_c001.inp", ...; the number written.
int save_orca_inputs(const quorvane::MoleculeGraph& graph, const std::string& path,
                     const std::string& smiles);
