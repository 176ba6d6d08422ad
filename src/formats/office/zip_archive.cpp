/*
 * Reads a ZIP archive held in memory into entries, and builds a new archive from entries queued in
 * a writer. Reading starts at the end record, goes from there to the central directory, and
 * follows each directory header to its local header and data, so sizes and checksums come from the
 * directory. What an archive unpacks to is charged against one budget that shrinks from entry to
 * entry. The writer keeps finished payloads with their sizes and checksums, and lays out headers
 * and offsets only when the whole archive is asked for.
 */
#include "formats/office/zip_archive.h"

#include <algorithm>

#include "formats/little_endian.h"
#include "formats/office/deflate.h"
#include "formats/office/error_text.h"
#include "formats/office/inflate.h"

namespace quorvane {

namespace {

// True when `length` bytes from `at` lie inside a buffer of `n` bytes, without
// forming an end offset that could wrap.
bool fits(uint64_t n, uint64_t at, uint64_t length) {
  // The first test must come first: it keeps n - at from wrapping. With n = 100, at = 90 and
  // length = 20, only 10 bytes are left and the result is false.
  return at <= n && n - at >= length;
}

// The ZIP64 extended-information block: replaces each 32-bit value that was
// 0xFFFFFFFF with its 64-bit one, as far as the block holds them.
void read_zip64_extra(std::string_view extra, uint64_t& usize, uint64_t& csize, uint64_t& offset,
                      bool usize_full, bool csize_full, bool offset_full) {
  if (extra.size() < 4) return;
  // Each round begins with at least 4 bytes at pos, enough for a block's id and length; the size
  // tests before the loop and at its end keep that true.
  uint64_t pos = 0;
  for (;;) {
    const uint16_t id = le16(extra, pos);
    const uint16_t len = le16(extra, pos + 2);
    const uint64_t body = pos + 4;
    if (!fits(extra.size(), body, len)) return;
    if (id == 1) {
      uint64_t at = body;
      const uint64_t end = body + len;
      // The block packs only the values whose 32-bit field was full, in the order of the calls
      // below, so `at` moves on only past a value that was taken. When just the offset was full,
      // it is read from the first 8 bytes.
      auto take = [&](uint64_t& value, bool full) {
        if (!full || end - at < 8) return;
        value = le64(extra, at);
        at += 8;
      };
      take(usize, usize_full);
      take(csize, csize_full);
      take(offset, offset_full);
      return;
    }
    pos = body + len;
    if (extra.size() - pos < 4) return;
  }
}

}  // namespace

bool read_zip(std::string_view archive, std::vector<ZipEntry>& entries, std::string* error) {
  entries.clear();
  const uint64_t n = archive.size();
  // The end record takes 22 bytes without its comment. The test also keeps n - 22 below from
  // wrapping.
  if (n < 22) return set_error_text(error, "file too small to be a ZIP");

  // The end record nearest the end, within the reach of the longest comment.
  const uint64_t lowest = n > 65557 ? n - 65557 : 0;
  uint64_t eocd = 0;
  bool found = false;
  // 65557 is the 22-byte record plus the longest comment, 65535 bytes. The exit test stands at the
  // bottom so that position 0 is still examined but the unsigned pos is never decremented below
  // it.
  for (uint64_t pos = n - 22;; --pos) {
    if (le32(archive, pos) == 0x06054B50u) {
      eocd = pos;
      found = true;
      break;
    }
    if (pos == lowest) break;
  }
  if (!found) return set_error_text(error, "no end-of-central-directory record (not a ZIP)");

  uint64_t count = le16(archive, eocd + 10);
  uint64_t cd_offset = le32(archive, eocd + 16);
  // A ZIP64 locator takes the 20 bytes just before the end record and holds the record's offset 8
  // bytes in, hence eocd - 12. If no ZIP64 record lies at that offset, the 16- and 32-bit values
  // stay in force.
  if (eocd >= 20 && le32(archive, eocd - 20) == 0x07064B50u) {
    const uint64_t record = le64(archive, eocd - 12);
    if (fits(n, record, 56) && le32(archive, record) == 0x06064B50u) {
      count = le64(archive, record + 32);
      cd_offset = le64(archive, record + 48);
    }
  }
  if (cd_offset > n) return set_error_text(error, "central directory offset past end of file");

  uint64_t budget = zip_content_budget(n);
  uint64_t pos = cd_offset;
  // Each header takes at least 46 bytes, so a huge claimed count ends at the
  // first header that runs out.
  for (uint64_t i = 0; i < count; ++i) {
    if (!fits(n, pos, 46) || le32(archive, pos) != 0x02014B50u)
      return set_error_text(error, "malformed central directory entry");
    ZipEntry e;
    e.flags = le16(archive, pos + 8);
    e.method = le16(archive, pos + 10);
    e.dos_time = le16(archive, pos + 12);
    e.dos_date = le16(archive, pos + 14);
    e.crc32 = le32(archive, pos + 16);
    const uint32_t csize32 = le32(archive, pos + 20);
    const uint32_t usize32 = le32(archive, pos + 24);
    const uint16_t name_len = le16(archive, pos + 28);
    const uint16_t extra_len = le16(archive, pos + 30);
    const uint16_t comment_len = le16(archive, pos + 32);
    const uint32_t local32 = le32(archive, pos + 42);
    const uint64_t header_len = 46ull + name_len + extra_len + comment_len;
    if (!fits(n, pos, header_len)) return set_error_text(error, "central directory entry runs past end of file");
    e.name.assign(archive.substr(pos + 46, name_len));
    uint64_t csize = csize32, usize = usize32, local = local32;
    read_zip64_extra(archive.substr(pos + 46 + name_len, extra_len), usize, csize, local,
                     usize32 == 0xFFFFFFFFu, csize32 == 0xFFFFFFFFu, local32 == 0xFFFFFFFFu);
    if (e.flags & 1) return set_error_text(error, "encrypted ZIP entries are not supported");

    // A directory entry skips everything about data: its local header, method and CRC are not
    // looked at, and both contents stay empty.
    if (e.name.empty() || e.name.back() != '/') {
      if (!fits(n, local, 30) || le32(archive, local) != 0x04034B50u)
        return set_error_text(error, "bad local header for " + e.name);
      // The name and extra lengths are read again from the local header, because its extra field
      // may differ in length from the one in the central directory.
      const uint64_t start = local + 30 + le16(archive, local + 26) + le16(archive, local + 28);
      if (!fits(n, start, csize)) return set_error_text(error, "entry data runs past end of file: " + e.name);
      if (e.method != 0 && e.method != 8) return set_error_text(error, "unsupported compression method in " + e.name);
      // A stored entry is kept twice, in `stored` and in `data`, so it costs double. A deflated
      // one pays for its compressed bytes here and for its output after inflating. csize already
      // fits in the archive, so doubling it cannot wrap.
      const uint64_t copies = e.method == 0 ? 2 * csize : csize;
      if (copies > budget) return set_error_text(error, "archive content beyond the size limit at " + e.name);
      budget -= copies;
      e.stored.assign(archive.substr(start, csize));
      if (e.method == 0) {
        e.data = e.stored;
      } else {
        // A size beyond what size_t holds can never be met: let the decoder's cap fail it.
        const size_t expected = usize > kInflateCap ? kInflateCap + 1 : size_t(usize);
        const size_t cap = size_t(std::min<uint64_t>(budget, kInflateCap));
        if (!inflate_raw(reinterpret_cast<const uint8_t*>(e.stored.data()), e.stored.size(), e.data, expected,
                         cap)) {
          // Stopped by the budget, not by the entry's own size or a broken stream:
          // the decoder stops short of a cap by less than one match or stored block.
          const bool over = (expected == 0 || cap < expected) && e.data.size() + 65536 > cap;
          std::string().swap(e.data);
          return set_error_text(error, (over ? "archive content beyond the size limit at " : "could not inflate ") + e.name);
        }
        budget -= e.data.size();
      }
      if (crc32_update(reinterpret_cast<const uint8_t*>(e.data.data()), e.data.size(), 0) != e.crc32)
        return set_error_text(error, "CRC mismatch in " + e.name);
    }
    // An entry joins the list only after all its checks, so a failed read leaves no half-filled
    // entry behind.
    entries.push_back(std::move(e));
    pos += header_len;
  }
  return true;
}

uint64_t zip_content_budget(uint64_t archive_size) {
  constexpr uint64_t kFloor = uint64_t(64) << 20, kCeiling = uint64_t(1) << 30;
  // Comparing with kCeiling / 64, which is 16 MiB, before multiplying keeps the product from
  // wrapping. An archive of 100 KiB gets the 64 MiB floor, one of 10 MiB gets 640 MiB, and one of
  // 20 MiB gets the 1 GiB ceiling.
  return std::clamp<uint64_t>(archive_size > kCeiling / 64 ? kCeiling : 64 * archive_size, kFloor, kCeiling);
}

int find_zip_entry(const std::vector<ZipEntry>& entries, std::string_view name) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].name == name) return int(i);
  return -1;
}

void ZipWriter::add(std::string_view name, std::string_view content, const ZipEntry* source) {
  PendingEntry p;
  p.name.assign(name);
  const auto* bytes = reinterpret_cast<const uint8_t*>(content.data());
  p.payload = deflate_raw(bytes, content.size());
  p.method = 8;
  p.crc32 = crc32_update(bytes, content.size(), 0);
  p.size = content.size();
  p.dos_time = source ? source->dos_time : 0;
  // A DOS date keeps the day in the low 5 bits, the month in the next 4 and the years since 1980
  // above, so 0x0021 is day 1 of month 1 of year 0.
  p.dos_date = source ? source->dos_date : 0x0021;
  entries_.push_back(std::move(p));
}

void ZipWriter::add_copy(const ZipEntry& entry) {
  PendingEntry p;
  p.name = entry.name;
  // The payload comes from `stored` while the size comes from `data`, so the two and the CRC must
  // still belong together as read. Changed content has to go through add instead.
  p.payload = entry.stored;
  p.method = entry.method;
  p.crc32 = entry.crc32;
  p.size = entry.data.size();
  p.dos_time = entry.dos_time;
  p.dos_date = entry.dos_date;
  entries_.push_back(std::move(p));
}

namespace {

// The fields that the local and the central header of an entry share, from the
// version needed to the extra-field length (no extra field).
void append_entry_fields(std::string& out, const ZipWriter::PendingEntry& e) {
  // Version 2.0 is what deflate asks for. The flags after it are zero: sizes and CRC are known
  // before the header is written, so no data descriptor follows the payload.
  append_le16(out, 20);
  append_le16(out, 0);
  append_le16(out, e.method);
  append_le16(out, e.dos_time);
  append_le16(out, e.dos_date);
  append_le32(out, e.crc32);
  append_le32(out, uint32_t(e.payload.size()));
  append_le32(out, uint32_t(e.size));
  append_le16(out, uint32_t(e.name.size()));
  append_le16(out, 0);
}

}  // namespace

std::string ZipWriter::finish() const {
  constexpr uint64_t k32 = 0xFFFFFFFFull;
  if (entries_.size() > 0xFFFF) return {};
  std::string out;
  std::vector<uint32_t> offsets;
  offsets.reserve(entries_.size());
  for (const PendingEntry& e : entries_) {
    // These tests come before the narrowing casts here and in append_entry_fields. out.size() is
    // the offset of this entry's local header.
    if (e.name.size() > 0xFFFF || e.payload.size() > k32 || e.size > k32 || out.size() > k32) return {};
    offsets.push_back(uint32_t(out.size()));
    append_le32(out, 0x04034B50u);
    append_entry_fields(out, e);
    out += e.name;
    out += e.payload;
  }
  // The loop tests only where each entry starts, so the end of the last one is tested here before
  // it becomes the directory's offset.
  if (out.size() > k32) return {};
  const uint64_t cd_start = out.size();
  for (size_t i = 0; i < entries_.size(); ++i) {
    const PendingEntry& e = entries_[i];
    append_le32(out, 0x02014B50u);
    append_le16(out, 20);  // version made by
    append_entry_fields(out, e);
    // Comment length, disk number, internal attributes and, in four bytes, external attributes are
    // all zero.
    append_le16(out, 0);
    append_le16(out, 0);
    append_le16(out, 0);
    append_le32(out, 0);
    append_le32(out, offsets[i]);
    out += e.name;
  }
  if (out.size() - cd_start > k32) return {};
  const uint32_t cd_size = uint32_t(out.size() - cd_start);
  append_le32(out, 0x06054B50u);
  append_le16(out, 0);
  append_le16(out, 0);
  // The count appears twice, for this disk and for the whole archive, which are the same with one
  // disk.
  append_le16(out, uint32_t(entries_.size()));
  append_le16(out, uint32_t(entries_.size()));
  append_le32(out, cd_size);
  append_le32(out, uint32_t(cd_start));
  append_le16(out, 0);
  return out;
}

}  // namespace quorvane
