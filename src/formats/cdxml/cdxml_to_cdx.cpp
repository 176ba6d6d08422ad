// CDXML text to binary CDX.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "formats/cdxml/cdx_transcode.h"
#include "formats/cdxml/cdx_values.h"
#include "formats/cdxml/cdx_vocabulary.h"
#include "formats/cdxml/xml_reader.h"
#include "formats/little_endian.h"

namespace quorvane {

using xmlt::XmlNode;

// Converts CDXML text to the tagged binary CDX form. cdxml_to_cdx parses the root element, writes
// a fixed header and lets CdxWriter walk the tree, appending to one growing byte string. An object
// is its tag and id, then properties and child objects, then a zero word. Names are looked up in
// the vocabulary tables, and texts, colour tables, font tables and represent elements have
// encoders of their own because they are elements in CDXML but properties in CDX. The output is
// handed over after the whole tree is written.
std::string xml_attribute_text(const XmlNode& node, const std::string& name) {
  auto it = node.attrs.find(name);
  return it == node.attrs.end() ? std::string() : std::string(it->value);
}

double xml_attribute_number(const XmlNode& node, const std::string& name, double fallback) {
  auto it = node.attrs.find(name);
  return it == node.attrs.end() ? fallback : cdx::read_real(it->value);
}

namespace {

// A real cut toward zero to an integer; out-of-range values and NaN are clamped first.
uint32_t cut_to_int(double v) {
  // NaN fails comparison with itself; it must be caught here because clamp would let it through to
  // the integer conversion.
  if (!(v == v)) return 0;
  return uint32_t(int32_t(std::clamp(v, -2147483648.0, 2147483647.0)));
}

// 16-bit fields of tables and runs: larger counts are cut so that the stream
// stays readable.
constexpr size_t kMax16 = 0xFFFF;

class CdxWriter {
 public:
  std::string out;

  void write_property(uint16_t tag, std::string_view data) {
    append_le16(out, tag);
    // A length below 0xFFFF fits the 16-bit field. From 65,535 bytes on, the field holds 0xFFFF as
    // a mark and the true length follows in 32 bits, so a size of exactly 0xFFFF must take the
    // long form.
    if (data.size() < 0xFFFF) {
      append_le16(out, uint32_t(data.size()));
    } else {
      append_le16(out, 0xFFFF);
      append_le32(out, uint32_t(data.size()));
    }
    out.append(data);
  }

  // The property holds the run count, the ten-byte run records and then the joined text. A text
  // without s children is written from its own content with a count of 0, and nothing is written
  // if that is empty too.
  void write_text(const XmlNode& t) {
    std::string text;
    std::string runs;
    size_t count = 0;
    for (const XmlNode& s : t.children) {
      if (s.name != "s") continue;
      // A run's start offset is a 16-bit field, so runs starting past 65,535 bytes get no record;
      // their text is still appended and falls under the last recorded run.
      if (count < kMax16 && text.size() <= kMax16) {
        append_le16(runs, uint32_t(text.size()));
        append_le16(runs, cut_to_int(xml_attribute_number(s, "font", 1)));
        append_le16(runs, cut_to_int(xml_attribute_number(s, "face", 0)));
        // Sizes are stored in twentieths of a point: 12 becomes 240 and 10.5 becomes 210. Rounding
        // comes before the cut, which would otherwise lose a unit to a product just below a whole
        // number.
        append_le16(runs, cut_to_int(std::round(xml_attribute_number(s, "size", 12) * 20.0)));
        append_le16(runs, cut_to_int(xml_attribute_number(s, "color", 0)));
        ++count;
      }
      text += s.text;
    }
    bool any_runs = false;
    for (const XmlNode& s : t.children) any_runs |= s.name == "s";
    if (!any_runs) {
      if (t.text.empty()) return;
      text = t.text;
    }
    std::string data;
    append_le16(data, uint32_t(count));
    data += runs;
    data += text;
    write_property(cdx::kTagText, data);
  }

  void write_color_table(const XmlNode& table) {
    std::string body;
    size_t count = 0;
    for (const XmlNode& c : table.children) {
      if (c.name != "color" || count >= kMax16) continue;
      for (const char* k : {"r", "g", "b"}) {
        const double v = std::clamp(xml_attribute_number(c, k, 0), 0.0, 1.0);
        // Channels from 0 to 1 are spread over 16 bits: 1 gives 65535 and 0.5 gives 32768.
        append_le16(body, uint32_t(std::lround(v * 65535.0)));
      }
      ++count;
    }
    // The count precedes the entries but is known only after the loop, hence the separate body.
    std::string data;
    append_le16(data, uint32_t(count));
    write_property(cdx::kTagColorTable, data + body);
  }

  void write_font_table(const XmlNode& table) {
    std::string body;
    size_t count = 0;
    for (const XmlNode& f : table.children) {
      if (f.name != "font" || count >= kMax16) continue;
      append_le16(body, uint32_t(cdx::read_int(xml_attribute_text(f, "id"))));
      const std::string charset = xml_attribute_text(f, "charset");
      append_le16(body, charset == "iso-8859-1" ? 1252u : uint32_t(cdx::read_int(charset)));
      std::string name = xml_attribute_text(f, "name");
      // The name is cut so that the 16-bit length before it stays true; a mismatch would shift the
      // reading of all later fonts.
      if (name.size() > kMax16) name.resize(kMax16);
      append_le16(body, uint32_t(name.size()));
      body += name;
      ++count;
    }
    std::string data;
    append_le16(data, 1);
    append_le16(data, uint32_t(count));
    write_property(cdx::kTagFontTable, data + body);
  }

  void write_represent(const XmlNode& r) {
    std::string data;
    append_le32(data, cdx::read_uint(xml_attribute_text(r, "object")));
    const std::string attr = xml_attribute_text(r, "attribute");
    uint32_t tag;
    if (const cdx::CdxPropertyInfo* row = cdx::property_by_name(attr)) {
      tag = row->tag;
    } else {
      // Base 0 accepts decimal and hexadecimal, so "0x0200" gives 512. Text that is no number
      // gives 0.
      tag = uint32_t(std::strtol(attr.c_str(), nullptr, 0));
    }
    append_le16(data, tag);
    write_property(cdx::kTagRepresents, data);
  }

  void write_object(const XmlNode& node) {
    const cdx::CdxObjectInfo* info = cdx::object_by_name(node.name);
    // An element without a CDX tag is left out but its children are written in its place, so known
    // objects inside it survive.
    if (!info) {
      for (const XmlNode& c : node.children) write_object(c);
      return;
    }
    append_le16(out, info->tag);
    append_le32(out, cdx::read_uint(xml_attribute_text(node, "id")));
    for (const auto& [name, value] : node.attrs) {
      if (name == "id") continue;
      const cdx::CdxPropertyInfo* row = cdx::property_by_name(name);
      // Attributes without a table row, or whose value cannot be encoded, are dropped without
      // failing the conversion.
      if (!row) continue;
      std::string data;
      if (cdx::encode_cdx_value(*row, value, data)) write_property(row->tag, data);
    }
    if (node.name == "t") write_text(node);
    for (const XmlNode& c : node.children) {
      if (c.name == "colortable") write_color_table(c);
      else if (c.name == "fonttable") write_font_table(c);
      else if (c.name == "represent") write_represent(c);
      else if (c.name == "s") continue;
      else write_object(c);
    }
    // The zero word closes this object; without it, following siblings would be read as its
    // children.
    append_le16(out, 0);
  }
};

}  // namespace

bool cdxml_to_cdx(const std::string& cdxml, std::string& out) {
  xmlt::XmlReader reader(cdxml);
  XmlNode root;
  if (!reader.parse_element(root) || root.name != "CDXML") return false;
  CdxWriter w;
  // Half the input is just a starting capacity; the string grows if the output is larger.
  w.out.reserve(cdxml.size() / 2);
  w.out.append("VjCD0100");
  // The explicit length fixes the number of bytes taken. The header comes to 22 bytes: 8, 4 and 10
  // zeros.
  w.out.append("\x04\x03\x02\x01", 4);
  w.out.append(10, '\0');
  w.write_object(root);
  // A second zero word follows the one that closed the root and ends the stream.
  append_le16(w.out, 0);
  out = std::move(w.out);
  return true;
}

// Conversion finishes in memory first, so a text that cannot be parsed leaves the stream
// untouched. The result also reflects a failed write.
bool write_cdxml_as_cdx(const std::string& cdxml, std::ostream& out) {
  std::string bytes;
  if (!cdxml_to_cdx(cdxml, bytes)) return false;
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(out);
}

}  // namespace quorvane
