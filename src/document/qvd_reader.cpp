/*
 * Turns native document text into a Document. read_document loads the file, read_document_text
 * cuts it into lines and takes off the header, and then either the sheet reader or the
 * single-structure reader walks the same LineCursor. In the sheet form the main loop consumes a
 * block's header line and hands the cursor to that block's reader, so each step continues where
 * the one before stopped. document_text_cut_short runs afterwards, on the same text and the
 * Document read from it.
 */
#include "document/qvd_reader.h"

#include <cmath>
#include <iterator>

#include "core/input_files.h"
#include "document/clipart.h"
#include "document/line_cursor.h"
#include "document/molecule_sections.h"
#include "document/qvd_blocks.h"
#include "document/qvd_syntax.h"

namespace quorvane {

namespace {

bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Only the first line can be a header; it selects the multi-sheet form when its
// version is above 2 or it names a document.
bool header_selects_sheets(std::string_view header) {
  if (header.find("document") != std::string_view::npos) return true;
  const size_t v = header.find(" v");
  // parse_int ignores text after the digits. A header without "document" that ends in " v2" gives
  // 2 and selects the single form, " v3" gives 3 and selects sheets, and one with no " v" is
  // single too.
  return v != std::string_view::npos && qvd::parse_int(header.substr(v + 2)) > 2;
}

Document read_single_structure(LineCursor& cursor) {
  Document doc;
  PlacedFragment f;
  f.x = 40;
  f.y = 40;
  parse_molecule_sections(cursor, f.graph, f.style);
  // Relies on a default-constructed Document already holding one sheet.
  doc.sheets[0].objects.emplace_back(std::move(f));
  return doc;
}

// Text sizes of files written before the current unit: scaled per family.
void convert_text_sizes(Document& doc) {
  for (Sheet& sheet : doc.sheets)
    for (SheetObject& o : sheet.objects)
      if (PlacedText* t = o.get_if<PlacedText>()) {
        const float f = (t->tfamily >= 0 && t->tfamily <= 2) ? 0.8192f
                        : t->tfamily == 3                    ? 0.8951f
                        : t->tfamily == 4                    ? 0.8228f
                                                             : 0.85f;
        // Rounds to a tenth: size 12 in family 3 gives 12 * 0.8951 = 10.7412, stored as 10.7.
        t->font_size = float(std::round(double(f) * double(t->font_size) * 10.0) / 10.0);
      }
}

Document read_sheets(LineCursor& cursor) {
  Document doc;
  // The default sheet has to go, or it would stay in front of the sheets read from the text.
  doc.sheets.clear();
  doc.active_sheet = 0;
  doc.next_object_id = 1;
  bool text_em = false;
  // Points into doc.sheets, whose growth can move the elements, so every append made while it is
  // in use sets it again at once.
  Sheet* current = nullptr;
  // An object that comes before any sheet header opens a sheet for itself; later objects join it
  // until the next "[sheet" line.
  auto sheet_for_object = [&]() -> Sheet& {
    if (!current) {
      doc.sheets.emplace_back();
      current = &doc.sheets.back();
    }
    return *current;
  };
  while (const std::string* l = cursor.peek()) {
    if ((*l)[0] != '[') {
      cursor.index++;
      continue;
    }
    const std::string header = *l;
    cursor.index++;
    if (header == "[document]") {
      qvd::read_document_keys(cursor, doc, text_em);
    } else if (starts_with(header, "[sheet")) {
      doc.sheets.emplace_back();
      current = &doc.sheets.back();
      qvd::read_sheet_keys(cursor, *current);
    } else if (starts_with(header, "[object fragment")) {
      PlacedFragment f;
      qvd::read_fragment_block(cursor, f);
      sheet_for_object().objects.emplace_back(std::move(f));
    } else if (starts_with(header, "[object arrow")) {
      PlacedArrow a;
      qvd::read_arrow_block(cursor, a);
      sheet_for_object().objects.emplace_back(std::move(a));
    } else if (starts_with(header, "[object text")) {
      PlacedText t;
      qvd::read_text_block(cursor, t);
      sheet_for_object().objects.emplace_back(std::move(t));
    } else if (starts_with(header, "[object image")) {
      PlacedImage im;
      // Taken before the block is read, so a leading image that is dropped still leaves its sheet
      // behind.
      Sheet& s = sheet_for_object();
      if (qvd::read_image_block(cursor, im)) s.objects.emplace_back(std::move(im));
    } else if (starts_with(header, "[object figure")) {
      PlacedFigure fig;
      Sheet& s = sheet_for_object();
      if (qvd::read_figure_block(cursor, fig)) s.objects.emplace_back(std::move(fig));
    } else if (starts_with(header, "[object stoichtable")) {
      PlacedStoichTable tb;
      qvd::read_stoich_table_block(cursor, tb);
      sheet_for_object().objects.emplace_back(std::move(tb));
    } else if (starts_with(header, "[object graphic")) {
      PlacedGraphic g;
      qvd::read_graphic_block(cursor, g);
      sheet_for_object().objects.emplace_back(std::move(g));
    } else {
      // A block this reader does not know: skip it whole.
      while (const std::string* s = cursor.peek()) {
        if ((*s)[0] == '[') break;
        cursor.index++;
      }
    }
  }
  if (doc.sheets.empty()) doc.sheets.emplace_back();
  // Can only be checked here: the index may be read before the sheets it refers to. With 2 sheets,
  // an active_sheet of 2 or -1 becomes 0.
  if (doc.active_sheet < 0 || size_t(doc.active_sheet) >= doc.sheets.size()) doc.active_sheet = 0;
  // Waits for the whole text because text_em and the text objects come from different blocks.
  if (!text_em) convert_text_sizes(doc);
  convert_clipart_graphics(doc);
  return doc;
}

}  // namespace

bool is_document_header(std::string_view line) {
  return line.size() >= 10 && starts_with(line, "# Quorvane") &&
         line.find("file") != std::string_view::npos;
}

void read_document_text(std::string_view text, Document& out) {
  LineCursor cursor = LineCursor::from_text(text);
  bool sheets = false;
  if (!cursor.lines.empty() && is_document_header(cursor.lines[0])) {
    sheets = header_selects_sheets(cursor.lines[0]);
    // The readers expect the body only. Without a header nothing is removed and the text is read
    // as a single structure from its first line.
    cursor.lines.erase(cursor.lines.begin());
  }
  Document doc = sheets ? read_sheets(cursor) : read_single_structure(cursor);
  out = std::move(doc);
}

std::string document_text_cut_short(std::string_view text, const Document& read) {
  LineCursor cursor = LineCursor::from_text(text);
  if (cursor.lines.empty() || !is_document_header(cursor.lines[0]) ||
      !header_selects_sheets(cursor.lines[0]))
    return {};
  // The header found above proves that text is not empty, so back() is valid.
  if (text.back() != '\n') return "its last line is cut";
  bool in_document = false;
  for (size_t i = 1; i < cursor.lines.size(); ++i) {
    const std::string& l = cursor.lines[i];
    if (l[0] == '[') {
      // The next block header after [document] ends the search, so a "sheets " line in a later
      // block is not mistaken for the count.
      if (in_document) break;
      in_document = l == "[document]";
    } else if (in_document && starts_with(l, "sheets ")) {
      const int64_t counted = qvd::parse_int(std::string_view(l).substr(7));
      // A count of 3 with 2 sheets read gives "2 of 3 sheets"; more sheets than counted is not
      // reported.
      if (counted > int64_t(read.sheets.size()))
        return std::to_string(read.sheets.size()) + " of " + std::to_string(counted) + " sheets";
    }
  }
  return {};
}

bool read_document(const std::string& path, Document& out) {
  // A regular file within the documents' limit, never waited on or read to no end.
  std::string text;
  if (read_input_file(path, kMaxDocumentFileBytes, text).kind != InputFile::regular)
    return false;
  read_document_text(text, out);
  return true;
}

}  // namespace quorvane
