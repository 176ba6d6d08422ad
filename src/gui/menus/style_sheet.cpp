/*
 * Reads a .cds style sheet and applies it. The file is loaded whole, its property records are
 * gathered by tag, and the known tags are then turned into lengths in points and a label font. An
 * import changes the structures only once parsing has succeeded, and afterwards tries to keep the
 * result as a preset under the file's name.
 */
#include "gui/menus/style_sheet.h"

#include <cstdint>
#include <map>

#include "app/dialogs.h"
#include "core/style_preset.h"
#include "gui/menus/style_presets.h"
#include "platform/files.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/files/file_types.h"
#include "workspace/state/status_line.h"

namespace {

// Little-endian: bytes 34 12 give 0x1234. Neither reader checks bounds, so the caller must make
// sure that the bytes exist. The uint8_t casts stop bytes from 0x80 up being sign-extended.
uint16_t u16(const std::string& b, size_t at) {
  return uint16_t(uint8_t(b[at]) | (uint16_t(uint8_t(b[at + 1])) << 8));
}
int32_t i32(const std::string& b, size_t at) {
  return int32_t(uint32_t(uint8_t(b[at])) | (uint32_t(uint8_t(b[at + 1])) << 8) |
                 (uint32_t(uint8_t(b[at + 2])) << 16) | (uint32_t(uint8_t(b[at + 3])) << 24));
}

// Returns false so that a caller can report and leave in one statement; error may be null.
bool fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

}  // namespace

bool parse_cds_style_sheet(const std::string& b, StyleSheet& out, std::string* error) {
  if (b.size() < 32 || b.compare(0, 8, "VjCD0100") != 0)
    return fail(error, "not a .cds style sheet (no VjCD0100 header)");
  // The word at 28 decides where the records begin: at 34 if it is 0x8000, else at 28 itself. The
  // size check above makes this read valid.
  const bool document = u16(b, 28) == 0x8000;
  const size_t start = document ? 34 : 28, needed = document ? 36 : 30;
  std::map<uint16_t, std::string> props;
  if (b.size() >= needed) {
    size_t pos = start;
    do {
      const uint16_t tag = u16(b, pos);
      // Tag 0 or one from 0x8000 up ends the list, as does a tail too short to hold a length.
      if (tag == 0 || tag >= 0x8000 || pos + 4 > b.size()) break;
      const size_t length = u16(b, pos + 2);
      // A record is a tag, a length and the data, so one at 34 with 4 data bytes is followed by
      // the next at 42. A repeated tag replaces the earlier one.
      const size_t next = pos + 4 + length;
      if (next > b.size()) return fail(error, "truncated property record");
      props[tag] = b.substr(pos + 4, length);
      pos = next;
    } while (pos + 2 <= b.size());
  }
  if (!props.count(0x0805)) return fail(error, "no document BondLength: not a style sheet");

  std::map<uint16_t, std::string> fonts;
  if (auto it = props.find(0x0100); it != props.end() && it->second.size() > 3) {
    const std::string& t = it->second;
    const size_t count = u16(t, 2);
    size_t at = 4;
    for (size_t k = 0; k < count; ++k) {
      // An entry is an id, two bytes that are skipped, a name length and the name. A table that is
      // cut short keeps the fonts read so far instead of failing the sheet.
      if (at + 6 > t.size()) break;
      const uint16_t id = u16(t, at);
      const size_t n = u16(t, at + 4);
      if (at + 6 + n > t.size()) break;
      fonts[id] = t.substr(at + 6, n);
      at += 6 + n;
    }
  }
  auto length_pt = [&](uint16_t tag) {
    auto it = props.find(tag);
    // Lengths are 16.16 fixed point: 0x00018000 is 98304, and divided by 65536 gives 1.5. A
    // missing or short property gives 0.
    return it != props.end() && it->second.size() >= 4 ? float(i32(it->second, 0)) / 65536.0f : 0.0f;
  };
  out.bond_length = length_pt(0x0805);
  out.line_width = length_pt(0x0807);
  out.bold_width = length_pt(0x0806);
  out.margin_width = length_pt(0x0808);
  out.hash_spacing = length_pt(0x0809);
  if (auto it = props.find(0x0804); it != props.end() && it->second.size() >= 2)
    out.bond_spacing = float(int16_t(u16(it->second, 0))) / 10.0f;
  else
    out.bond_spacing = 0;
  if (auto it = props.find(0x080A); it != props.end() && it->second.size() >= 6) {
    const uint16_t id = u16(it->second, 0);
    out.label_face = uint8_t(u16(it->second, 2) & 0xFF);
    // Stored in twentieths of a point: 200 gives 10 pt.
    out.label_size = float(u16(it->second, 4)) / 20.0f;
    auto font = fonts.find(id);
    out.label_font = font == fonts.end() ? std::string() : font->second;
  }
  // Also catches a negative length and a property with fewer than four bytes, which length_pt
  // reads as 0.
  if (!(out.bond_length > 0)) return fail(error, "BondLength is zero");
  return true;
}

bool read_cds_style_sheet(const std::string& path, StyleSheet& out, std::string* error) {
  std::vector<unsigned char> bytes;
  if (!quorvane::read_file_bytes(path, bytes)) return fail(error, "cannot open " + path);
  std::string name = quorvane::file_name_of(path);
  // A file named just ".cds" keeps its name, since stripping would leave nothing to call the
  // preset.
  if (name.size() > 4 &&
      (name.compare(name.size() - 4, 4, ".cds") == 0 || name.compare(name.size() - 4, 4, ".CDS") == 0))
    name.resize(name.size() - 4);
  out.name = name;
  return parse_cds_style_sheet(std::string(bytes.begin(), bytes.end()), out, error);
}

void import_style_sheet_file(AppState& app, const std::string& path) {
  StyleSheet sheet;
  std::string error;
  if (!read_cds_style_sheet(path, sheet, &error)) {
    set_status(app, "not imported: " + error, 4);
    return;
  }
  const int n = apply_style_sheet(app, false, sheet);
  set_page_bond_length(app, sheet.bond_length);
  // Structures drawn later start at the same bond length, held in millimetres.
  document_state_of(app).new_fragment_scale = sheet.bond_length * kMmPerPoint;
  std::string text = "applied style \"" + sheet.name + "\" to " + std::to_string(n) + " structure" +
                     (n == 1 ? "" : "s");
  quorvane::StylePresetExtras extras;
  extras.page_bond_pt = sheet.bond_length;
  const std::string preset = quorvane::preset_file_path(sheet.name);
  // A preset that cannot be saved does not undo the import; the reason is added to the message.
  if (preset.empty()) {
    text += "  (not saved as a preset: \"" + sheet.name + "\" cannot name a preset file)";
  } else if (!editor_of(app).style.write_preset(sheet.name, &extras)) {
    text += "  (ERROR: could not write " + preset + ")";
  }
  set_status(app, text, 2.5);
}

void cmd_import_style_sheet(AppState& app) {
  // The filter is a label and a pattern separated by NULs and closed by a double NUL, as Windows
  // file dialogs expect.
  const std::string path = choose_open_file("Style Sheet (*.cds)\0*.cds\0\0", "cds");
  if (!path.empty()) import_style_sheet_file(app, path);
}
