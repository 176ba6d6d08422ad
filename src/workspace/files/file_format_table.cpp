// The file types: the Save / Export As types in dialog order, then the types
// that only open (the Import menu's entries, SMILES text, pictures).
#include "core/input_files.h"
#include "workspace/files/crystal_commands.h"
#include "workspace/sheets/document_open.h"
#include "workspace/files/file_types.h"
#include "workspace/files/open_by_type.h"
#include "workspace/files/save_types.h"

namespace quorvane {

namespace {

// Shorthand for the rows that can only be saved; the table's first row adds kOpensFiles to it and
// so works in both directions.
constexpr uint8_t kSave = kSaveType;
// An Import menu entry also opens paths by extension, so its pattern takes part in format_opening
// as well as in its own dialog.
constexpr uint8_t kImport = kImportEntry | kOpensFiles;

// Row order carries meaning. The save rows must stay together at the top, because save_types()
// stops at the first row without kSaveType, and inserting one renumbers the dialog types after it.
// Lookups by extension take the first match: saving to "x.mol" finds the V2000 row before V3000,
// and "x.sdf" finds the 2D drawing before the conformer rows. Opening "x.cdxml" passes over the
// save rows, which lack kOpensFiles, and reaches the CDX / CDXML import. Rows that share a writer
// are told apart by the variant number, and fields left out at the end of a row take the defaults
// of FileFormat.
constexpr FileFormat kFormats[] = {
    // --- Save / Export As, type 1 first
    {"Quorvane Document (*.qvd)", "*.qvd", "qvd", kSave | kOpensFiles, "document", 0, save_native_type,
     [](AppState& app, const std::string& path) { open_native_document(app, path); }, nullptr, nullptr,
     kMaxDocumentFileBytes},
    {"Drawing - MOL V2000, single structure - ELN / any reader (*.mol)", "*.mol", "mol", kSave, "MOL V2000", 1,
     save_molfile_type},
    {"Drawing - MOL V3000, single structure - newer readers only (*.mol)", "*.mol", "mol", kSave, "MOL V3000", 2,
     save_molfile_type},
    {"Drawing - SDF/MOL, version per Preferences (*.sdf)", "*.sdf", "sdf", kSave, "SDF (2D)", 0, save_sdf_type},
    {"Drawing - CDXML, XML flavour (*.cdxml)", "*.cdxml", "cdxml", kSave, "CDXML drawing (all sheets)", 0,
     save_cdxml_type},
    {"Drawing - CDX, binary flavour (*.cdx)", "*.cdx", "cdx", kSave, "CDX drawing (all sheets)", 0, save_cdx_type},
    {"Reaction - RXN, first arrow only (*.rxn)", "*.rxn", "rxn", kSave, "RXN", 0, save_reactions_type},
    {"Reaction - RDF, whole scheme (*.rdf)", "*.rdf", "rdf", kSave, "", 1, save_reactions_type},
    {"Image - PNG, high quality (*.png)", "*.png", "png", kSave, "", 0, save_sheet_image_type},
    {"Image - JPEG, high quality (*.jpg;*.jpeg)", "*.jpg;*.jpeg", "jpg", kSave, "", 1, save_sheet_image_type},
    {"Image - TIFF (*.tif;*.tiff)", "*.tif;*.tiff", "tif", kSave, "", 2, save_sheet_image_type},
    {"Vector - SVG image (*.svg)", "*.svg", "svg", kSave, "SVG", 0, save_picture_type},
    {"Vector - EMF for Word/PowerPoint (*.emf)", "*.emf", "emf", kSave, "EMF", 1, save_picture_type},
    {"Vector - PDF document for print/LaTeX (*.pdf)", "*.pdf", "pdf", kSave, "PDF", 2, save_picture_type},
    {"3D conformer - SDF (*.sdf)", "*.sdf", "sdf", kSave, "SDF (3D)", 0, save_3d_type},
    {"3D conformer - CDXML, NOT a drawing (*.cdxml)", "*.cdxml", "cdxml", kSave, "CDXML (3D)", 1, save_3d_type},
    {"3D conformer - PDB (*.pdb)", "*.pdb", "pdb", kSave, "PDB (3D)", 2, save_3d_type},
    {"3D conformer - XYZ, Chem3D dialect (*.xyz)", "*.xyz", "xyz", kSave, "XYZ (Chem3D)", 3, save_3d_type},
    {"3D conformer - XYZ, XMol standard (*.xyz)", "*.xyz", "xyz", kSave, "XYZ (XMol)", 4, save_3d_type},
    {"Conformer ensemble - SDF (*.sdf)", "*.sdf", "sdf", kSave, "SDF ensemble", 5, save_3d_type},
    {"Conformer ensemble - CDXML, NOT a drawing (*.cdxml)", "*.cdxml", "cdxml", kSave, "CDXML ensemble", 6,
     save_3d_type},
    {"Conformer ensemble - PDB (*.pdb)", "*.pdb", "pdb", kSave, "PDB ensemble", 7, save_3d_type},
    {"Conformer ensemble - XYZ (*.xyz)", "*.xyz", "xyz", kSave, "XYZ ensemble", 8, save_3d_type},
    {"ORCA input - active conformer (*.inp)", "*.inp", "inp", kSave, "ORCA input", 9, save_3d_type},
    {"ORCA inputs - one file per conformer (*.inp)", "*.inp", "inp", kSave, "", 10, save_3d_type},
    {"All files (*.*)", "*.*", "", kSave},

    // --- the Import menu, in menu order, and what else opens
    {"MOL / SDF structure...", "*.mol;*.sdf", "mol", kImport | kStepsRecords, "", 0, nullptr, open_molfile,
     "MOL and SDF files (*.mol;*.sdf)", "Load .mol/.sdf", kMaxChemistryFileBytes},
    {"CDX / CDXML drawing...", "*.cdx;*.cdxml", "cdxml", kImport, "", 0, nullptr, open_cdx_drawing,
     "CDX and CDXML files (*.cdx;*.cdxml)", "Import CDX / CDXML sheet", kMaxChemistryFileBytes},
    {"Reaction (RXN / RDF)...", "*.rxn;*.rdf", "rxn", kImport, "", 0, nullptr, open_reactions_file,
     "Reaction files (*.rxn;*.rdf)", "Import reaction file", kMaxChemistryFileBytes},
    {"Drawing inside a .docx document...", "*.docx", "docx", kImport, "", 0, nullptr, open_docx_drawing,
     "Documents (*.docx)", "Open the drawing embedded in a document", kMaxPackageFileBytes},
    // There is no 3D view: the coordinates go into the editor's structure.
    {"XYZ...", "*.xyz", "xyz", kImport | kStartsGroup, "", 0, nullptr, open_xyz, "XYZ coordinates (*.xyz)",
     "Load .xyz into the editor", kMaxChemistryFileBytes},
    {"CIF crystal structure...", "*.cif", "cif", kImport, "", 0, nullptr, open_cif_crystal, "CIF files (*.cif)", "Load .cif crystal structure",
     kMaxChemistryFileBytes},
    {"SMILES text", "*.smi;*.smiles;*.txt", "smi", kOpensFiles, "", 0, nullptr, import_smiles_text_file},
    {"Images", "*.png;*.jpg;*.jpeg;*.bmp;*.gif", "png", kOpensFiles, "", 0, nullptr, open_image, nullptr, nullptr,
     kMaxPictureFileBytes},
};

}  // namespace

// The span covers save and open rows alike, so callers filter by role. The table has static
// storage, which keeps pointers to its rows valid for the whole run.
std::span<const FileFormat> file_formats() { return kFormats; }

// A view of the leading save rows, not a copy. With the present table it holds 26 rows, from the
// native document as type 1 to "All files" as type 26. That last row has no writer, so code that
// goes from a type to its save function must allow for null.
std::span<const FileFormat> save_types() {
  // Counted once, on the first call; the table is constant, so the number cannot go stale.
  static const size_t count = [] {
    // The bound is tested before the row is read, so a table made up of save rows alone would end
    // the count at its size. A save row placed after the first import row would not be counted and
    // would be absent from the dialog.
    size_t n = 0;
    while (n < std::size(kFormats) && (kFormats[n].roles & kSaveType)) ++n;
    return n;
  }();
  // Starts at row 0, so the dialog's type n is element n - 1 both here and in the full table.
  return {kFormats, count};
}

}  // namespace quorvane
