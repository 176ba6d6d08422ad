/*
 * Pulls the embedded drawings out of an OOXML package and joins their sheets into one Document.
 * The path runs from the package relationships to the main parts, from each part's object
 * references through its own relationships to a compound file, and from that file's CONTENTS
 * stream to the codec. A reference that fails on the way is counted but skipped; the import fails
 * for an unreadable package, an exceeded budget or when no sheet results. The package entries are
 * searched throughout, so they move into the caller's state only at the end.
 */
#include "formats/office/docx_package.h"

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>

#include "formats/cdxml/cdx_transcode.h"
#include "platform/files.h"

namespace quorvane {

using xmlt::XmlNode;

namespace {

// A parsed package part: its tree lives as long as the reader (and the entry).
struct ParsedPart {
  std::optional<xmlt::XmlReader> reader;
  XmlNode root;
  // Lets the caller tell a part that is too large, which stops the import, from one that is
  // missing or damaged, which is skipped.
  bool over_budget = false;
};

// More embedded objects than any real document holds: a package listing more is
// refused rather than imported for minutes.
constexpr size_t kMaxEmbeddedObjects = 10000;

// The document element of a package part; null when the part is missing or
// does not parse to its end. A UTF-8 byte-order mark, which some package
// writers put before the XML declaration, is passed over.
const XmlNode* parse_entry(const std::vector<ZipEntry>& entries, std::string_view name, ParsedPart& part) {
  const int index = find_zip_entry(entries, name);
  if (index < 0) return nullptr;
  std::string_view data = entries[size_t(index)].data;
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (data.substr(0, 3) == kBom) data.remove_prefix(3);
  xmlt::XmlReader& reader = part.reader.emplace(data);
  const bool parsed = reader.parse_element(part.root) && reader.ok;
  part.over_budget = reader.over_budget;
  return parsed ? &part.root : nullptr;
}

void collect_into(const XmlNode& node, std::vector<OleObjectRef>& out) {
  for (const XmlNode& child : node.children) {
    // The walk does not go below an object element, because read_ole_object_ids reads that whole
    // subtree itself.
    if (xml_local_name(child.name) == "object") {
      OleObjectRef ref;
      read_ole_object_ids(child, ref);
      // An object without an OLE relationship id is not listed, and so does not enter the object
      // count either.
      if (!ref.ole_rid.empty()) out.push_back(std::move(ref));
    } else {
      collect_into(child, out);
    }
  }
}

}  // namespace

std::string_view xml_local_name(std::string_view name) {
  const size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::optional<std::string> find_attribute_local(const XmlNode& node, std::string_view local) {
  // Prefixes are ignored and the first match in the order of the attributes wins, so "r:id" and
  // "id" both answer to "id".
  for (const auto& [name, value] : node.attrs)
    if (xml_local_name(name) == local) return std::string(value);
  return std::nullopt;
}

std::string part_directory(std::string_view part) {
  const size_t slash = part.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash));
}

std::string rels_part_name(std::string_view part) {
  const size_t slash = part.rfind('/');
  if (slash == std::string_view::npos) return "_rels/" + std::string(part) + ".rels";
  // "word/document.xml" becomes "word/_rels/document.xml.rels".
  return std::string(part.substr(0, slash)) + "/_rels/" + std::string(part.substr(slash + 1)) + ".rels";
}

// Joins a relationship target to the directory of its part: "word" and "../media/a.png" give
// "media/a.png". A target with a leading slash is taken from the package root as it stands,
// without resolving "." or "..".
std::string resolve_part_target(std::string_view base, std::string_view target) {
  if (!target.empty() && target[0] == '/') return std::string(target.substr(1));
  std::vector<std::string_view> pieces;
  auto add = [&pieces](std::string_view path, bool is_target) {
    size_t from = 0;
    while (from <= path.size()) {
      size_t to = path.find('/', from);
      if (to == std::string_view::npos) to = path.size();
      const std::string_view piece = path.substr(from, to - from);
      if (!is_target) {
        pieces.push_back(piece);
      } else if (piece.empty() || piece == ".") {
        // skipped
      } else if (piece == "..") {
        // A ".." with nothing left to remove is dropped, so the name cannot climb above the
        // package root.
        if (!pieces.empty()) pieces.pop_back();
      } else {
        pieces.push_back(piece);
      }
      from = to + 1;
    }
  };
  // An empty base would add one empty piece and put a slash before the result, which would then
  // match no entry name.
  if (!base.empty()) add(base, false);
  add(target, true);
  std::string out;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i) out.push_back('/');
    out += pieces[i];
  }
  return out;
}

// Walks the element and everything below it. When several descendants carry the same id, the last
// one in document order wins; an absent attribute leaves the field as it was.
void read_ole_object_ids(const XmlNode& node, OleObjectRef& ref) {
  const std::string_view local = xml_local_name(node.name);
  if (local == "OLEObject") {
    if (auto id = find_attribute_local(node, "id")) ref.ole_rid = *id;
    if (auto prog = find_attribute_local(node, "ProgID")) ref.prog_id = *prog;
  } else if (local == "imagedata") {
    if (auto id = find_attribute_local(node, "id")) ref.image_rid = *id;
  }
  for (const XmlNode& child : node.children) read_ole_object_ids(child, ref);
}

std::vector<OleObjectRef> collect_ole_objects(const XmlNode& document_element) {
  std::vector<OleObjectRef> out;
  // The recursive search looks only at children, so a document element that is itself an object is
  // handled here.
  if (xml_local_name(document_element.name) == "object") {
    OleObjectRef ref;
    read_ole_object_ids(document_element, ref);
    if (!ref.ole_rid.empty()) out.push_back(std::move(ref));
    return out;
  }
  collect_into(document_element, out);
  return out;
}

std::string DocxImportState::summary() const {
  // The two object figures can differ: object_count takes in every reference met, objects only
  // those that gave a drawing.
  int sheets = 0;
  for (const DocxObject& o : objects) sheets += o.sheet_count;
  return std::to_string(entries.size()) + " part(s), " + std::to_string(object_count) + " embedded object(s), " +
         std::to_string(objects.size()) + " readable drawing(s), " + std::to_string(sheets) + " sheet(s)";
}

const DocxDrawingCodec& cdx_drawing_codec() {
  static const DocxDrawingCodec codec{
      [](std::string_view cdx, Document& out, CdxmlImportReport& report) {
        return import_cdx_bytes(cdx, out, &report);
      },
      [](const Document& doc) {
        std::ostringstream out;
        // A drawing that cannot be written comes back as an empty string.
        return write_cdx_document(doc, out, "") ? out.str() : std::string();
      }};
  return codec;
}

bool open_docx_drawing(const std::string& path, Document& doc, DocxImportState* state, CdxmlImportReport* report,
                       std::string* message, const DocxDrawingCodec& codec) {
  std::vector<unsigned char> bytes;
  if (!read_file_bytes(path, bytes)) {
    // Cleared here as well, so that the document has no sheets after any failure, whichever of the
    // two functions reports it.
    doc.sheets.clear();
    return set_error_text(message, "could not open " + path);
  }
  return import_docx_package(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path, doc,
                             state, report, message, codec);
}

bool import_docx_package(std::string_view bytes, const std::string& path, Document& doc, DocxImportState* state,
                         CdxmlImportReport* report, std::string* message, const DocxDrawingCodec& codec) {
  doc.sheets.clear();
  // Tested before the zip reader runs, so that an old binary document gets its own message and not
  // a general zip error.
  if (bytes.size() > 7 && uint8_t(bytes[0]) == 0xD0 && uint8_t(bytes[1]) == 0xCF)
    return set_error_text(message,
                          "this is a legacy .doc container, not a .docx package (its embeddings live in an "
                          "ObjectPool storage; not supported)");
  std::vector<ZipEntry> entries;
  std::string zip_error;
  if (!read_zip(bytes, entries, &zip_error)) return set_error_text(message, "not a readable OOXML package: " + zip_error);

  // Main parts: the package relationships of an office-document type.
  std::vector<std::string> main_parts;
  ParsedPart xml;
  if (const XmlNode* rels = parse_entry(entries, "_rels/.rels", xml)) {
    for (const XmlNode& rel : rels->children) {
      if (xml_local_name(rel.name) != "Relationship") continue;
      const auto type = find_attribute_local(rel, "Type");
      const auto target = find_attribute_local(rel, "Target");
      // This is a substring test, so other relationship types with that path segment, such as
      // extended properties, also pass. A part without object references drops out further down.
      if (!type || !target || type->find("/officeDocument") == std::string::npos) continue;
      // A part listed again is the same part: it is read once.
      std::string part = resolve_part_target("", *target);
      if (std::find(main_parts.begin(), main_parts.end(), part) == main_parts.end())
        main_parts.push_back(std::move(part));
    }
  }
  // Used when the package relationships are missing, do not parse or name no main part.
  if (main_parts.empty()) main_parts.push_back("word/document.xml");

  // The references of every main part first, against the object budget.
  std::vector<std::pair<std::string, std::vector<OleObjectRef>>> part_refs;
  size_t listed = 0;
  for (const std::string& part : main_parts) {
    ParsedPart part_xml;
    const XmlNode* main = parse_entry(entries, part, part_xml);
    if (!main && part_xml.over_budget)
      return set_error_text(message, part + " holds more than " + std::to_string(xmlt::kMaxXmlNodes) +
                                         " XML elements; the package is not read");
    if (!main) continue;
    std::vector<OleObjectRef> refs = collect_ole_objects(*main);
    if (refs.empty()) continue;
    listed += refs.size();
    if (listed > kMaxEmbeddedObjects)
      return set_error_text(message, "the package lists more than " +
                                         std::to_string(kMaxEmbeddedObjects) +
                                         " embedded objects; it is not imported (a damaged or "
                                         "hostile file)");
    part_refs.emplace_back(part, std::move(refs));
  }

  std::vector<DocxObject> objects;
  std::vector<CdxmlFragmentAt> unlaid;
  int object_count = 0;
  for (const auto& [part, refs] : part_refs) {

    // Relationship ids belong to one part: the same id in two parts may name different targets, so
    // the map is built anew for each.
    std::map<std::string, std::string> targets;
    ParsedPart rels_xml;
    if (const XmlNode* rels = parse_entry(entries, rels_part_name(part), rels_xml)) {
      for (const XmlNode& rel : rels->children) {
        if (xml_local_name(rel.name) != "Relationship") continue;
        const auto id = find_attribute_local(rel, "Id");
        const auto target = find_attribute_local(rel, "Target");
        const auto mode = find_attribute_local(rel, "TargetMode");
        // External targets lie outside the package and have no entry to read. A reference to one
        // then finds no target and is skipped.
        if (id && target && (!mode || *mode != "External"))
          targets[*id] = resolve_part_target(part_directory(part), *target);
      }
    }

    for (const OleObjectRef& ref : refs) {
      // Counted before any test, so that the closing message can tell a package without objects
      // from one whose objects are unreadable.
      ++object_count;
      const auto target = targets.find(ref.ole_rid);
      if (target == targets.end()) continue;
      const int index = find_zip_entry(entries, target->second);
      if (index < 0) continue;
      DocxObject obj;
      if (!read_olecf(entries[size_t(index)].data, obj.ole)) continue;
      const int contents = obj.ole.find_stream("CONTENTS");
      if (contents < 0) continue;
      const std::string& cdx = obj.ole.streams[size_t(contents)].data;
      if (cdx.size() < 8 || cdx.compare(0, 4, "VjCD") != 0) continue;
      Document drawing;
      CdxmlImportReport drawing_report;
      // Each drawing gets a fresh report, into which only the caller's choice about layouts is
      // carried over.
      drawing_report.leave_layouts = report && report->leave_layouts;
      if (!codec.read || !codec.read(cdx, drawing, drawing_report) || drawing.sheets.empty()) continue;
      obj.part = target->second;
      if (!ref.image_rid.empty()) {
        const auto preview = targets.find(ref.image_rid);
        if (preview != targets.end()) obj.preview = preview->second;
      }
      obj.prog_id = ref.prog_id;
      // Taken before the sheets are appended: after one drawing with two sheets, the next starts
      // at 2.
      obj.first_sheet = int(doc.sheets.size());
      obj.sheet_count = int(drawing.sheets.size());
      obj.unreadable = drawing_report.objects_not_read();
      for (Sheet& sheet : drawing.sheets) doc.sheets.push_back(std::move(sheet));
      for (CdxmlFragmentAt at : drawing_report.unlaid) {
        // Sheet numbers in the drawing's report start at 0 and are moved to the sheet's place in
        // the joined document: sheet 1 of a drawing that starts at 2 becomes 3.
        at.sheet += obj.first_sheet;
        unlaid.push_back(at);
      }
      // Each drawing's report replaces the one before, so the unlaid fragments are gathered
      // separately and put back after the loop.
      if (report) *report = drawing_report;
      objects.push_back(std::move(obj));
    }
  }

  if (doc.sheets.empty()) {
    if (object_count == 0) return set_error_text(message, "no embedded drawing in this package");
    return set_error_text(message, "the package holds " + std::to_string(object_count) +
                                       " embedded object(s), none of them a readable CDX drawing");
  }
  doc.active_sheet = 0;
  // Runs once over the joined document, after the last drawing has been added.
  doc.assign_missing_object_ids();
  if (report) report->unlaid = std::move(unlaid);
  // Filled on success only; a failed import leaves the caller's earlier state untouched.
  if (state) {
    state->path = path;
    state->entries = std::move(entries);
    state->objects = std::move(objects);
    state->object_count = object_count;
  }
  return true;
}

}  // namespace quorvane
