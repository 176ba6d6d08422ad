// Key lines of a structure's depiction settings, its identifiers and its extra looks.
#pragma once

#include <ostream>
#include <string_view>

#include "core/document_records.h"
#include "core/style.h"
#include "document/line_cursor.h"

namespace quorvane {

// The Style's key lines in their fixed order (joint_discs and noncovalent_dashed
// belong to presets and are not written).
void write_style_keys(std::ostream& out, const Style& style);
// Applies one key line ("rest" is the line after the key); false when the key is
// not a Style key. A value that does not read leaves the field as it was.
bool read_style_key(std::string_view key, std::string_view rest, Style& style);

// All identifier lines, always in full.
void write_identifiers(std::ostream& out, const CompoundIdentifiers& ids);
bool read_identifier_key(std::string_view key, std::string_view value, CompoundIdentifiers& ids);
// True when any of source, name, cas, cid or smiles is set: only then are the
// identifiers written.
bool identifiers_worth_writing(const CompoundIdentifiers& ids);

// A "[look k]" block: its header, group, Style keys and identifiers.
void write_look_block(std::ostream& out, const FragmentLook& look, int number);
// Reads the lines of a look block up to the next line that begins with "[".
void read_look_block(LineCursor& cursor, FragmentLook& look);
// Reads identifier lines up to the next line that begins with "[".
void read_identifier_lines(LineCursor& cursor, CompoundIdentifiers& ids);

}  // namespace quorvane
