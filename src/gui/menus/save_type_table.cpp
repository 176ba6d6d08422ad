/*
 * Holds the fixed list of save types and hands it out as a read-only span. Each row joins a dialog
 * label, its file pattern, the extension and a short format label, which some rows leave empty.
 */
#include "gui/menus/file_types.h"

namespace quorvane {

namespace {

// The order of rows matters, since the save command picks a type by its position: dialog index 2
// is MOL V2000 and index 3 is MOL V3000. The extension could not tell them apart, as both use
// "mol", and "sdf" and "cdxml" each stand in three rows. The document type must stay first,
// because index 1 is where a typed extension may choose another type.
constexpr SaveType kSaveTypes[] = {
    {"Quorvane Document (*.qvd)", "*.qvd", "qvd", "document"},
    {"Drawing - MOL V2000, single structure - ELN / any reader (*.mol)", "*.mol", "mol",
     "MOL V2000"},
    {"Drawing - MOL V3000, single structure - newer readers only (*.mol)", "*.mol", "mol",
     "MOL V3000"},
    {"Drawing - SDF/MOL, version per Preferences (*.sdf)", "*.sdf", "sdf", "SDF (2D)"},
    {"Drawing - CDXML, XML flavour (*.cdxml)", "*.cdxml", "cdxml", "CDXML drawing (all sheets)"},
    {"Drawing - CDX, binary flavour (*.cdx)", "*.cdx", "cdx", "CDX drawing (all sheets)"},
    {"Reaction - RXN, first arrow only (*.rxn)", "*.rxn", "rxn", "RXN"},
    {"Reaction - RDF, whole scheme (*.rdf)", "*.rdf", "rdf", ""},
    {"Image - PNG, high quality (*.png)", "*.png", "png", ""},
    {"Image - JPEG, high quality (*.jpg;*.jpeg)", "*.jpg;*.jpeg", "jpg", ""},
    {"Image - TIFF (*.tif;*.tiff)", "*.tif;*.tiff", "tif", ""},
    {"Vector - SVG image (*.svg)", "*.svg", "svg", "SVG"},
    {"Vector - EMF for Word/PowerPoint (*.emf)", "*.emf", "emf", "EMF"},
    {"Vector - PDF document for print/LaTeX (*.pdf)", "*.pdf", "pdf", "PDF"},
    {"3D conformer - SDF (*.sdf)", "*.sdf", "sdf", "SDF (3D)"},
    {"3D conformer - CDXML, NOT a drawing (*.cdxml)", "*.cdxml", "cdxml", "CDXML (3D)"},
    {"3D conformer - PDB (*.pdb)", "*.pdb", "pdb", "PDB (3D)"},
    {"3D conformer - XYZ, Chem3D dialect (*.xyz)", "*.xyz", "xyz", "XYZ (Chem3D)"},
    {"3D conformer - XYZ, XMol standard (*.xyz)", "*.xyz", "xyz", "XYZ (XMol)"},
    {"Conformer ensemble - SDF (*.sdf)", "*.sdf", "sdf", "SDF ensemble"},
    {"Conformer ensemble - CDXML, NOT a drawing (*.cdxml)", "*.cdxml", "cdxml", "CDXML ensemble"},
    {"Conformer ensemble - PDB (*.pdb)", "*.pdb", "pdb", "PDB ensemble"},
    {"Conformer ensemble - XYZ (*.xyz)", "*.xyz", "xyz", "XYZ ensemble"},
    {"ORCA input - active conformer (*.inp)", "*.inp", "inp", "ORCA input"},
    {"ORCA inputs - one file per conformer (*.inp)", "*.inp", "inp", ""},
    {"All files (*.*)", "*.*", "", ""},
};

}  // namespace

// The array has static storage, so the span stays valid for the whole run, and its length follows
// the table.
std::span<const SaveType> save_types() { return kSaveTypes; }

}  // namespace quorvane
