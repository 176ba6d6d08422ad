/*
 * Puts edited sheets back into the package they came from, working from the entries and objects
 * the import kept and not from the file on disk. Each drawing's range of sheets is encoded,
 * wrapped again as an OLE compound file and filed in a map under its part name, together with a
 * new preview if one could be drawn. The archive is then rebuilt by walking the kept entries and
 * swapping in what the map holds. The target path is written in the last step, so an earlier
 * failure leaves that file as it was.
 */
#include <map>

#include "formats/office/docx_package.h"
#include "platform/files.h"

namespace quorvane {

namespace {

// The extension after the last ".", lower-cased; empty without one.
std::string lower_file_extension(std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  std::string ext(name.substr(dot + 1));
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return ext;
}

}  // namespace

std::string DocxWriteReport::summary() const {
  std::string s = std::to_string(written) + " drawing(s) written, " + std::to_string(redrawn) + " preview(s) redrawn";
  if (lost != 0)
    s += ", " + std::to_string(lost) + " OBJECT(S) LOST (they could not be read in and are now gone from the file)";
  if (stale != 0)
    s += ", " + std::to_string(stale) + " preview(s) STALE (the document will show the old picture until activated)";
  s += ", " + std::to_string(copied) + " part(s) copied unchanged";
  return s;
}

bool write_back_docx(const std::string& path, const Document& doc, const DocxImportState& state,
                     const DocxPreviewRenderer& renderer, DocxWriteReport* report, std::string* message, bool force,
                     const DocxDrawingCodec& codec) {
  if (state.entries.empty()) return set_error_text(message, "no source package to write back into");
  int lost = 0;
  for (const DocxObject& o : state.objects) lost += o.unreadable;
  if (lost > 0 && !force)
    return set_error_text(message, "refusing to save: " + std::to_string(lost) +
                                       " object(s) could not be read in from the document (a metafile picture, or "
                                       "an element this reader does not know), and writing it back would delete "
                                       "them from it");

  DocxWriteReport counts;
  std::map<std::string, std::string> replacements;
  for (const DocxObject& o : state.objects) {
    // An object that gave no sheets gets no replacement, so the archive loop below copies its part
    // as it was.
    if (o.first_sheet < 0 || o.sheet_count < 1) continue;
    // The range must lie inside the document before the iterators below are formed: first sheet 2
    // with a count of 2 needs at least four sheets.
    if (doc.sheets.size() < size_t(o.first_sheet) + size_t(o.sheet_count))
      return set_error_text(message, "sheet count changed since import; cannot match sheets back to " + o.part +
                                         " (adding or removing sheets is not supported for a document opened from "
                                         "a package)");
    Document drawing;
    drawing.sheets.assign(doc.sheets.begin() + o.first_sheet, doc.sheets.begin() + o.first_sheet + o.sheet_count);
    // An unset writer yields an empty string, and so ends in the same error as output that is too
    // short or lacks the CDX signature.
    const std::string cdx = codec.write ? codec.write(drawing) : std::string();
    if (cdx.size() < 8 || cdx.compare(0, 4, "VjCD") != 0)
      return set_error_text(message, "the CDX writer produced no drawing for " + o.part);

    OleFile ole;
    ole.clsid = o.ole.clsid;
    bool have_contents = false;
    for (const OleStream& s : o.ole.streams) {
      // The literal is split because a hex escape takes in every hex digit that follows: in one
      // piece, the E would become part of the number.
      if (s.name == "\x03" "EPRINT") continue;  // the stored print picture would show the old drawing
      if (s.name == "CONTENTS") {
        ole.streams.push_back({s.name, cdx});
        have_contents = true;
      } else {
        ole.streams.push_back(s);
      }
    }
    if (!have_contents) ole.streams.push_back({"CONTENTS", cdx});
    std::string bytes, ole_error;
    if (!write_olecf(ole, bytes, &ole_error))
      return set_error_text(message, "could not rebuild the OLE wrapper for " + o.part + ": " + ole_error);
    replacements[o.part] = std::move(bytes);
    ++counts.written;

    if (o.preview.empty()) {
      ++counts.stale;
      continue;
    }
    const int index = find_zip_entry(state.entries, o.preview);
    const std::string current = index >= 0 ? state.entries[size_t(index)].data : std::string();
    std::string picture;
    // A drawing of several sheets is pictured by its first one. A missing renderer, a false result
    // or an empty picture keeps the old preview and counts it as stale.
    if (renderer && renderer(doc.sheets[size_t(o.first_sheet)], lower_file_extension(o.preview), current, picture) &&
        !picture.empty()) {
      replacements[o.preview] = std::move(picture);
      ++counts.redrawn;
    } else {
      ++counts.stale;
    }
  }
  if (counts.written == 0)
    return set_error_text(message, "nothing to write back: the package holds no drawing this document was imported from");

  ZipWriter zip;
  // Going by the kept entries, not by the map, preserves the order of the parts in the archive.
  for (const ZipEntry& e : state.entries) {
    const auto r = replacements.find(e.name);
    if (r != replacements.end()) {
      zip.add(e.name, r->second, &e);
    } else {
      zip.add_copy(e);
      ++counts.copied;
    }
  }
  const std::string archive = zip.finish();
  if (archive.empty()) return set_error_text(message, "write failed for " + path);
  // A temporary file beside the package, renamed over it: a failed write
  // leaves the old package whole.
  if (!platform::write_file_atomic(path, archive)) return set_error_text(message, "write failed for " + path);
  // The report is filled after the file is in place, so a failed call leaves the caller's counts
  // untouched.
  counts.lost = lost;
  if (report) *report = counts;
  return true;
}

}  // namespace quorvane
