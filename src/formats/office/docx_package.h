// Drawings embedded in .docx packages: finding the embedded OLE objects whose
// "CONTENTS" stream holds a binary CDX drawing, opening them as sheets, and
// writing edited drawings back into the same package.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/document_records.h"
#include "formats/cdxml/cdxml_reader.h"
#include "formats/cdxml/xml_reader.h"
#include "formats/office/compound_file.h"
#include "formats/office/error_text.h"
#include "formats/office/zip_archive.h"

namespace quorvane {

// One imported drawing.
struct DocxObject {
  std::string part;     // package name of the object part
  std::string preview;  // package name of its preview picture, or empty
  std::string prog_id;  // as written in the document, not interpreted
  OleFile ole;          // the object part as read
  int first_sheet = -1;
  int sheet_count = 0;
  int unreadable = 0;  // objects of the drawing the import could not read in
};

// What an import keeps for writing back: filled only by a successful import.
struct DocxImportState {
  std::string path;
  std::vector<ZipEntry> entries;
  std::vector<DocxObject> objects;
  int object_count = 0;  // embedded objects met, readable or not

  std::string summary() const;
};

// One embedded object as found in a main document part.
struct OleObjectRef {
  std::string ole_rid;
  std::string image_rid;
  std::string prog_id;
};

// The drawing conversions the package code calls: binary CDX to sheets, with
// the import report, and sheets back to binary CDX. The program always uses
// cdx_drawing_codec (import_cdx_bytes and write_cdx_document); tests pass
// stand-ins to reach what the real pair never does.
struct DocxDrawingCodec {
  std::function<bool(std::string_view cdx, Document& out, CdxmlImportReport& report)> read;
  std::function<std::string(const Document&)> write;
};
const DocxDrawingCodec& cdx_drawing_codec();

// The report, when given, ends with the report of the last drawing imported;
// with leave_layouts its `unlaid` lists the fragments of every drawing.
bool open_docx_drawing(const std::string& path, Document& doc, DocxImportState* state, CdxmlImportReport* report,
                       std::string* message, const DocxDrawingCodec& codec = cdx_drawing_codec());
// True when at least one drawing became sheets; the document then holds
// exactly those sheets. It is emptied whatever happens.
bool import_docx_package(std::string_view bytes, const std::string& path, Document& doc, DocxImportState* state,
                         CdxmlImportReport* report, std::string* message,
                         const DocxDrawingCodec& codec = cdx_drawing_codec());

// Receives a sheet, the preview part's lower-case extension and its current
// content; true when it wrote a new picture into the output.
using DocxPreviewRenderer =
    std::function<bool(const Sheet& sheet, const std::string& extension, const std::string& current, std::string& out)>;

struct DocxWriteReport {
  int written = 0;
  int redrawn = 0;
  int stale = 0;
  int copied = 0;
  int lost = 0;

  std::string summary() const;
};

// Rebuilds every imported drawing's object part (and its preview where the
// renderer draws one), copies every other entry unchanged, and replaces the
// package through a temporary file beside it. Refuses while objects could not
// be read in, unless forced.
bool write_back_docx(const std::string& path, const Document& doc, const DocxImportState& state,
                     const DocxPreviewRenderer& renderer, DocxWriteReport* report, std::string* message, bool force,
                     const DocxDrawingCodec& codec = cdx_drawing_codec());

// Name helpers of the package layout.
std::string rels_part_name(std::string_view part);
std::string resolve_part_target(std::string_view base_directory, std::string_view target);
std::string part_directory(std::string_view part);
std::string_view xml_local_name(std::string_view name);
std::optional<std::string> find_attribute_local(const xmlt::XmlNode& node, std::string_view local);
std::vector<OleObjectRef> collect_ole_objects(const xmlt::XmlNode& document_element);
void read_ole_object_ids(const xmlt::XmlNode& object, OleObjectRef& ref);

}  // namespace quorvane
