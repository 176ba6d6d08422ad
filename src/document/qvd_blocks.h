// The blocks of a native document between the header and the end: the document
// block, sheet blocks and object blocks. Used by the reader and the writer.
#pragma once

#include <ostream>

#include "core/document_records.h"
#include "document/line_cursor.h"

namespace quorvane::qvd {

void write_sheet_block(std::ostream& out, const Sheet& sheet, int index);
// Reads the key lines of a sheet block (after its header) into sheet.
void read_sheet_keys(LineCursor& cursor, Sheet& sheet);
// Reads the key lines of the [document] block.
void read_document_keys(LineCursor& cursor, Document& doc, bool& text_em);

// The block of one object, numbered n among its sheet's objects.
void write_object_block(std::ostream& out, const SheetObject& object, int n);
void write_figure_block(std::ostream& out, const PlacedFigure& figure, int n);

// Object readers, called after the header line was consumed. Each returns false
// when its kind's rule drops the object.
bool read_fragment_block(LineCursor& cursor, PlacedFragment& out);
bool read_arrow_block(LineCursor& cursor, PlacedArrow& out);
bool read_text_block(LineCursor& cursor, PlacedText& out);
bool read_graphic_block(LineCursor& cursor, PlacedGraphic& out);
bool read_image_block(LineCursor& cursor, PlacedImage& out);
bool read_stoich_table_block(LineCursor& cursor, PlacedStoichTable& out);
bool read_figure_block(LineCursor& cursor, PlacedFigure& out);

// Calls f(key, value) for each line up to the next line that begins with "[".
template <class F>
void for_each_key_line(LineCursor& cursor, F&& f) {
  while (const std::string* l = cursor.peek()) {
    if ((*l)[0] == '[') break;
    cursor.index++;
    const size_t sp = l->find(' ');
    std::string_view line(*l);
    if (sp == std::string::npos)
      f(line, std::string_view());
    else
      f(line.substr(0, sp), line.substr(sp + 1));
  }
}

}  // namespace quorvane::qvd
