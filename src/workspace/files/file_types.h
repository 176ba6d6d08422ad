// File names and the file types of the file commands: the extension that picks
// what opens a file, the extension a saved file is given, and the types of the
// Save / Export As dialog in dialog order.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "core/vec_pt.h"
#include "depict/chem_label.h"
#include "depict/svg_writer.h"
#include "depict/vector_scene.h"

struct AppState;

namespace quorvane {

// The text after the last '.' anywhere in the path (folder names included), its
// ASCII letters lower-cased; "" without a '.'. Bytes above 0x7F stay as they are.
std::string file_extension_lower(const std::string& path);

// The path with the extension `ext`: an extension (a last '.' after the last
// separator with a character on each side of it) equal to ext in any case stays,
// another one is replaced, and a path without one gets "." + ext.
std::string with_extension(const std::string& path, const std::string& ext);

// True when the texts are equal ignoring ASCII case (lengths first).
bool same_path_ignoring_case(const std::string& a, const std::string& b);

// The part of a path after its last '/' or '\'.
std::string file_name_of(const std::string& path);

// What saving a type did: written or not, and what the success message names.
struct SaveOutcome {
  bool ok = false;
  bool reported = false;  // the writer showed a message of its own
  bool deferred = false;  // the write happens over the next frames and reports itself
  std::string label{};    // replaces the type's report label when not empty
  std::string note{};     // shown after the success message, in brackets
};

// The label fonts pictures measure and ink their text with, by family, weight and
// slant, and the font file each of them reads, which the vector writers name or
// embed.
struct LabelFaces {
  std::function<TextMeasure(const std::string& family, bool bold, bool italic)> measurer;
  std::function<labelink::GlyphInkProvider(const std::string& family, bool bold, bool italic)> glyphs;
  SceneFaceQuery font_file;

  // One face's: empty (estimated sizes, no file) when the faces are not given.
  TextMeasure measurer_of(const std::string& family, bool bold, bool italic) const {
    return measurer ? measurer(family, bold, italic) : TextMeasure{};
  }
  labelink::GlyphInkProvider glyphs_of(const std::string& family, bool bold, bool italic) const {
    return glyphs ? glyphs(family, bold, italic) : labelink::GlyphInkProvider{};
  }
  std::string file_of(const std::string& family, bool bold, bool italic) const {
    return font_file ? font_file(family, bold, italic) : std::string();
  }
};
// The faces as the SVG writer names them (the family of each font file) and
// places their characters.
SvgFaces svg_faces(const LabelFaces& faces);

// What the writers take of the user interface: the label fonts, and the window's
// size for a sheet image's offscreen frame.
struct SaveContext {
  LabelFaces faces;
  VecPt display;
  // The active sheet drawn whole, as the sheet exports draw it (96 units per inch).
  std::function<VectorScene()> sheet_scene;
  // The command reports later results itself: a writer of a whole document may
  // hand its bytes to a background save (the outcome is then deferred).
  bool off_frame = false;
};

struct FileFormat;
// A type's writer: the chosen path (its extension forced) and the type's row.
using SaveWriterFn = SaveOutcome(AppState& app, const std::string& path, const FileFormat& type,
                                 const SaveContext& context);
using SaveWriter = SaveWriterFn*;
using OpenReader = void (*)(AppState& app, const std::string& path);

// The roles of a file type.
enum FileRole : uint8_t {
  kSaveType = 1,     // a type of the Save / Export As dialog
  kOpensFiles = 2,   // paths with one of its pattern's extensions open through it (command line, drops)
  kImportEntry = 4,  // an entry of the File > Import menu, with its open dialog
  kStartsGroup = 8,  // the Import menu draws a separator before it
  kStepsRecords = 16,  // the Import menu's entries that step through SD records follow it
};

// One file type. Save / Export As lists the save types in table order (the
// position among them is the dialog's type number); opening by extension takes
// the first type whose pattern names the extension; the Import menu lists its
// entries in table order.
struct FileFormat {
  const char* label;    // the dialog's type text or the menu entry's text
  const char* pattern;  // "*.mol", "*.jpg;*.jpeg"
  const char* extension;  // what a saved file is given, the open dialog's default; "" none
  uint8_t roles;
  const char* report_label = "";  // what "saved ..." names
  int32_t variant = 0;            // the writer's variant (a version, a kind)
  SaveWriter save = nullptr;      // null: the type writes nothing ("All files")
  OpenReader open = nullptr;
  const char* dialog_filter = nullptr;  // an Import entry's open-dialog filter
  const char* dialog_title = nullptr;   // and its title (null: the XYZ dialog's own)
  // The largest file `open` reads (core/input_files.h); 0: the reader takes only
  // what it needs of a file of any size (the first line of a SMILES list).
  uint64_t read_limit = 0;
};

// Every type, in table order.
std::span<const FileFormat> file_formats();
// The Save / Export As types in dialog order (type n is element n - 1).
std::span<const FileFormat> save_types();
// The dialog's filter list: label and pattern of each type, NUL-separated, ending
// with an empty label.
std::string save_type_filter();
// The type that opens a path with that extension (lower case, no dot), or null.
const FileFormat* format_opening(const std::string& extension);
// The first Save / Export As type that writes files with the path's extension
// (one with a character on each side of its dot), or null.
const FileFormat* save_type_named_by(const std::string& path);
// True when the pattern ("*.a;*.b") names the extension.
bool pattern_has_extension(const char* pattern, const std::string& extension);

}  // namespace quorvane
