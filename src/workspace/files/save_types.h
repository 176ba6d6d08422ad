// The writers of the Save / Export As types (the file-type table names them) and
// the small savers of the 3D and document formats they use. Each writer takes the
// chosen path (its extension forced), its type row and what it needs of the user
// interface, and reports what it wrote; the command around them asks for the path
// and shows the result.
#pragma once

#include <string>
#include <vector>

#include "core/document_records.h"
#include "core/graph.h"
#include "workspace/files/file_types.h"

struct AppState;

using quorvane::SaveOutcome;

quorvane::SaveWriterFn save_native_type;
// Variant 1 V2000, 2 V3000; an RGfile when R-group definitions are drawn.
quorvane::SaveWriterFn save_molfile_type;
quorvane::SaveWriterFn save_sdf_type;
quorvane::SaveWriterFn save_cdxml_type;
quorvane::SaveWriterFn save_cdx_type;
// Variant 0 RXN (the first reaction), 1 RDF.
quorvane::SaveWriterFn save_reactions_type;
// Starts the cropped sheet-image export; variant 0 PNG, 1 JPEG, 2 TIFF.
quorvane::SaveWriterFn save_sheet_image_type;
// The editor's structure; variant 0 SVG, 1 EMF, 2 PDF.
quorvane::SaveWriterFn save_picture_type;
// The 3D kinds in dialog order (0 SDF ... 10 one ORCA input per conformer).
quorvane::SaveWriterFn save_3d_type;

// The structure the single-structure types write: the first selected placed
// structure with atoms, else the editor's structure when it has atoms, else the
// first placed structure of the active sheet with atoms. Null, with `error` set,
// when there is none. Stores the editor into its sheet first.
const quorvane::MoleculeGraph* structure_to_export(AppState& app, std::string& error);

// The structure of the 3D view with its conformers; the editor-only build has no
// 3D view, so there is none.
const quorvane::MoleculeGraph* current_3d_structure(AppState& app);
// What save_3d_type writes of a structure with conformers, by variant: 0 to 4 the
// active conformer (SDF, CDXML, PDB, XYZ in the Chem3D dialect, XYZ), 5 to 8 all
// of them (SDF, CDXML, PDB, XYZ), 9 an ORCA input of the active one, 10 one ORCA
// input per conformer (`label` then counts them). False when nothing or not all
// was written.
bool write_3d_kind(const quorvane::MoleculeGraph& graph, int kind, const std::string& path,
                   const std::string& title, std::string& label);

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
