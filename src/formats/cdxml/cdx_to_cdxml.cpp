// Binary CDX to CDXML text, and the CDX entry points.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "formats/cdxml/cdx_transcode.h"
#include "formats/cdxml/cdx_values.h"
#include "formats/cdxml/cdx_vocabulary.h"
#include "formats/cdxml/cdxml_reader.h"
#include "formats/cdxml/cdxml_writer.h"
#include "formats/cdxml/xml_reader.h"
#include "formats/little_endian.h"

namespace quorvane {


namespace {

// Bounds the recursion of read_object and so the stack that nested objects can use. The document
// is depth 0, so an object at depth 64 still passes and one at 65 fails.
constexpr int kMaxCdxDepth = 64;

// One string per thread, cleared at the start of each cdx_to_cdxml. cdx_last_error hands out a
// reference to it, so the next conversion on the thread changes what a caller still holds.
thread_local std::string g_last_error;

// A cursor over bytes it does not own. The caller places pos just after the root object's tag and
// id, then calls read_object once; the nested calls share the cursor and the first error message.
class CdxReader {
 public:
  CdxReader(const uint8_t* data, size_t size) : d_(data), n_(size) {}

  // Never passes n_. The bounds tests all subtract it from n_ without a sign, so a larger pos
  // would turn into a huge remainder.
  size_t pos = 0;
  std::string error;

  // Reads the records after an object's id up to its end mark and writes the
  // element; nothing is written unless the object was read completely.
  bool read_object(uint16_t tag, uint32_t id, int depth, std::string& out) {
    if (depth > kMaxCdxDepth) return fail("objects nested deeper than 64 levels");
    const cdx::CdxObjectInfo* info = cdx::object_by_tag(tag);
    std::string attrs;
    if (id != 0) attrs += " id=\"" + std::to_string(id) + "\"";
    if (!info) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "0x%04X", unsigned(tag));
      attrs += std::string(" CDXTag=\"") + buf + "\"";
    }
    // Collected apart because the element's content has a fixed order, tables, then text, then
    // children, whatever the order of the records. A second text property replaces the first.
    std::string tables, children, runs_text;
    bool have_text = false;
    for (;;) {
      if (n_ - pos < 2) return fail("object without its end mark");
      const uint16_t t = le16(d_ + pos);
      pos += 2;
      if (t == 0) break;
      // The high bit of a tag separates the two kinds of record: set, an object with a 4-byte id
      // and its own end mark; clear, a property with a length.
      if (t & 0x8000) {
        if (n_ - pos < 4) return fail("object id past the end");
        const uint32_t child_id = le32(d_ + pos);
        pos += 4;
        std::string child;
        // Returns with pos just after the child's end mark, so this loop goes on with the next
        // record of the parent. A failure passes up through all levels.
        if (!read_object(t, child_id, depth + 1, child)) return false;
        children += child;
        continue;
      }
      if (n_ - pos < 2) return fail("property length past the end");
      size_t len = le16(d_ + pos);
      pos += 2;
      // The 16-bit length 0xFFFF announces a 32-bit one. A property of 70000 bytes has the length
      // bytes FF FF 70 11 01 00.
      if (len == 0xFFFF) {
        if (n_ - pos < 4) return fail("property length past the end");
        len = le32(d_ + pos);
        pos += 4;
      }
      if (len > n_ - pos) return fail("property data past the end");
      const uint8_t* data = d_ + pos;
      // Moved on before the value is decoded, so a property that is unknown or too short for its
      // type does not disturb the reading of the next record.
      pos += len;
      switch (t) {
        case cdx::kTagColorTable: read_color_table(data, len, tables); break;
        case cdx::kTagFontTable: read_font_table(data, len, tables); break;
        // Becomes a child element, not an attribute, and keeps its place among the child objects.
        // Its data are a 4-byte object id and a 2-byte property tag; a tag without a table row is
        // written as a decimal number.
        case cdx::kTagRepresents:
          if (len >= 6) {
            const uint32_t obj = le32(data);
            const uint16_t rtag = le16(data + 4);
            const cdx::CdxPropertyInfo* row = cdx::property_by_tag(rtag);
            children += "<represent attribute=\"" +
                        (row ? std::string(row->name) : std::to_string(rtag)) + "\" object=\"" +
                        std::to_string(obj) + "\"/>\n";
          }
          break;
        case cdx::kTagText: {
          std::vector<cdx::CdxStyleRun> runs;
          std::string text;
          cdx::split_cdx_string(data, len, runs, text);
          runs_text = text_runs(runs, text);
          have_text = true;
          break;
        }
        default:
          if (const cdx::CdxPropertyInfo* row = cdx::property_by_tag(t)) {
            cdx::DecodedValue v = cdx::decode_cdx_value(*row, data, len);
            // Only a value decoded as text becomes an attribute; the decoder can also ask for it
            // to be left out.
            if (v.kind == cdx::DecodedValue::TEXT)
              attrs += " " + std::string(row->name) + "=\"" + xmlt::xml_escape(v.text) + "\"";
          }
      }
    }
    const std::string name = info ? std::string(info->element) : std::string("cdxunknown");
    std::string content = tables;
    if (have_text) content += runs_text;
    content += children;
    if (content.empty()) {
      out += "<" + name + attrs + "/>\n";
    } else {
      out += "<" + name + attrs + ">\n";
      out += content;
      out += "</" + name + ">\n";
    }
    return true;
  }

 private:
  bool fail(const char* why) {
    if (error.empty()) error = why;
    return false;
  }

  // Runs with style records, or the whole text as one bare run.
  static std::string text_runs(const std::vector<cdx::CdxStyleRun>& runs, const std::string& text) {
    std::string s;
    if (runs.empty()) {
      s = "<s>" + xmlt::xml_escape(text) + "</s>\n";
      return s;
    }
    for (size_t i = 0; i < runs.size(); ++i) {
      // A run reaches to the start of the next one, the last to the end of the text, so starts 0,
      // 1, 2 over "H2O" give "H", "2" and "O". Ends are cut to the text's length and empty runs
      // are skipped.
      const size_t start = size_t(runs[i].start);
      size_t end = i + 1 < runs.size() ? size_t(runs[i + 1].start) : text.size();
      end = std::min(end, text.size());
      if (start >= text.size() || start >= end) continue;
      s += "<s font=\"" + std::to_string(runs[i].font) + "\" size=\"" +
           cdx::format_cdx_number(runs[i].size / 20.0) + "\" color=\"" +
           std::to_string(runs[i].color) + "\" face=\"" + std::to_string(runs[i].face) + "\">" +
           xmlt::xml_escape(std::string_view(text).substr(start, end - start)) + "</s>\n";
    }
    return s;
  }

  static void read_color_table(const uint8_t* d, size_t n, std::string& out) {
    if (n < 2) return;
    const size_t count = le16(d);
    out += "<colortable>\n";
    // Stops at the stated count or at the last whole 6-byte entry, whichever comes first. Channels
    // run from 0 to 65535, so 32768 is written as 0.5.
    for (size_t i = 0; i < count && 2 + 6 * i + 6 <= n; ++i) {
      const uint8_t* p = d + 2 + 6 * i;
      out += "<color r=\"" + cdx::format_cdx_number(le16(p) / 65535.0) + "\" g=\"" +
             cdx::format_cdx_number(le16(p + 2) / 65535.0) + "\" b=\"" +
             cdx::format_cdx_number(le16(p + 4) / 65535.0) + "\"/>\n";
    }
    out += "</colortable>\n";
  }

  static void read_font_table(const uint8_t* d, size_t n, std::string& out) {
    if (n < 4) return;
    const size_t count = le16(d + 2);
    out += "<fonttable>\n";
    size_t off = 4;
    // The subtraction cannot wrap: off starts at 4 with n at least 4, and grows only by an entry
    // whose name was found to fit.
    for (size_t i = 0; i < count && n - off >= 6; ++i) {
      const uint16_t id = le16(d + off);
      const uint16_t charset = le16(d + off + 2);
      const size_t len = le16(d + off + 4);
      if (n - off - 6 < len) break;
      const std::string name(reinterpret_cast<const char*>(d) + off + 6, len);
      out += "<font id=\"" + std::to_string(id) + "\" charset=\"" +
             (charset == 1252 ? std::string("iso-8859-1") : std::to_string(charset)) +
             "\" name=\"" + xmlt::xml_escape(name) + "\"/>\n";
      off += 6 + len;
    }
    out += "</fonttable>\n";
  }

  const uint8_t* d_;
  size_t n_;
};

}  // namespace

const std::string& cdx_last_error() { return g_last_error; }

bool cdx_to_cdxml(std::string_view bytes, std::string& out) {
  g_last_error.clear();
  const auto* d = reinterpret_cast<const uint8_t*>(bytes.data());
  const size_t n = bytes.size();
  if (n < 16 || bytes.substr(0, 8) != "VjCD0100") {
    g_last_error = "not a CDX stream (no VjCD0100 header)";
    return false;
  }
  // Looks for the document's tag byte by byte from offset 12 and gives up at 52, so headers of
  // differing length are accepted.
  size_t at = 12;
  while (n - at >= 2 && at < 52 && le16(d + at) != cdx::kTagDocument) ++at;
  if (at >= 52 || n - at < 6 || le16(d + at) != cdx::kTagDocument) {
    g_last_error = "no document object after the CDX header";
    return false;
  }
  CdxReader reader(d, n);
  // Skips the document's 2-byte tag and 4-byte id; the id is passed to read_object separately.
  reader.pos = at + 6;
  std::string body;
  if (!reader.read_object(cdx::kTagDocument, le32(d + at + 2), 0, body)) {
    g_last_error = "truncated or damaged CDX: " + reader.error;
    return false;
  }
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";
  text += "<!DOCTYPE CDXML SYSTEM \"" + std::string(kCdxmlDtdAddress) + "\">\n";
  text += body;
  out = std::move(text);
  return true;
}

bool import_cdx_bytes(std::string_view cdx, Document& doc, CdxmlImportReport* report) {
  std::string text;
  if (!cdx_to_cdxml(cdx, text)) return false;
  return parse_cdxml(text, doc, report);
}

// Binary mode matters, since a text-mode stream may translate line-end bytes on some platforms.
// When the file cannot be opened, no conversion runs and cdx_last_error keeps its earlier text.
bool import_cdx_file(const std::string& path, Document& doc, CdxmlImportReport* report) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::ostringstream ss;
  ss << f.rdbuf();
  return import_cdx_bytes(ss.str(), doc, report);
}

// Builds the complete CDXML text in memory before transcoding it, so out receives no CDXML and the
// memory needed grows with the document.
bool write_cdx_document(const Document& doc, std::ostream& out, const std::string& name) {
  std::ostringstream text;
  write_cdxml_document(doc, text, name);
  return write_cdxml_as_cdx(text.str(), out);
}

}  // namespace quorvane
