// Plain records (types only) that the menus and file commands keep in AppState
// between frames: the crystal list of the last CIF import, the records of the
// last SD import, the 3D view's texts,
// the image-export request and the quick SMILES field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/crystal/cif_reader.h"
#include "formats/molfile/molfile_records.h"

// The crystal of the last CIF import and the crystal bar's choices.
struct CrystalView {
  std::vector<quorvane::CifBlock> blocks;  // in file order
  std::string source_path;
  int32_t selected = -1;  // -1 none
  int32_t cells = 1;      // 1, 2 or 3 unit cells along each axis
  uint64_t stamp = 0;     // topology hash of the editor structure when a block was loaded
  // What Draw 2D last put on a sheet: the file, block and sheet it was drawn
  // from and onto, and the formulas of the molecules it drew.
  std::string drawn_key;
  std::vector<std::string> drawn_formulas;
};

// The records of the last SD file imported with more than one record: one of
// them stands on the sheet as the structure `fragment`, and the File menu steps
// through the others in its place.
struct SdRecordBrowser {
  std::string path;
  std::vector<quorvane::MolfileRecord> records;  // readable 2D records, in file order
  int32_t shown = 0;                             // index into records
  int32_t fragment = -1;                         // placed structure showing it
};

// The 3D view of this build draws nothing; its texts and settings are kept for a
// build that does.
struct View3dState {
  std::string message;  // report texts of the imports and crystal commands
  bool conformer_note = false;
  std::string conformer_note_text;
  int32_t spin_axis = -1;  // -1 off, 0 X, 1 Y, 2 Z
  bool image_export_request = false;
};

// The floating quick SMILES field.
struct QuickSmilesEntry {
  bool open = false;
  bool focus_request = false;
  bool busy = false;
  std::string text;
  std::string message;
  double last_space_time = -1e9;  // the user interface's clock
  // Set when the field opens holding what was typed: the caret goes after it
  // (focusing a field selects its text, which the next key would replace).
  bool caret_to_end = false;
  // Until the field holds the keyboard (a frame or two after it opens), what is
  // typed is kept for it rather than lost.
  bool awaiting_focus = false;
};
