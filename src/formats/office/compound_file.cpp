/*
 * Reads a compound file into a flat stream list, and lays such a list out again as 512-byte
 * sectors. Reading goes from the header to the FAT, the directory, the mini stream and the mini
 * FAT, and then fetches each stream by its size from sectors or mini sectors. Sectors holds the
 * geometry and FAT these steps share, so its FAT must be filled before a chain is followed.
 * Writing fixes every sector number first, then allocates the output once and fills in tables,
 * directory, header and data at those places.
 */
#include "formats/office/compound_file.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "formats/little_endian.h"
#include "formats/office/error_text.h"

namespace quorvane {

namespace {

constexpr uint32_t kDifSect = 0xFFFFFFFCu;
constexpr uint32_t kFatSect = 0xFFFFFFFDu;
constexpr uint32_t kEndOfChain = 0xFFFFFFFEu;
constexpr uint32_t kFreeSect = 0xFFFFFFFFu;
constexpr uint32_t kNoStream = 0xFFFFFFFFu;
constexpr uint32_t kChainEnd = 0xFFFFFFFBu;  // this value and above end a chain when reading
constexpr char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

// Sector geometry and the FAT of a file being read. Offsets are 64-bit: sector
// numbers are 32-bit and sectors up to 1 MiB.
struct Sectors {
  std::string_view file;
  uint64_t size = 0;    // S
  uint64_t header = 0;  // H
  uint64_t count = 0;   // N
  std::vector<uint32_t> fat;

  // The caller must check s against count first. Because count covers whole sectors only, the view
  // then has the full sector size.
  std::string_view sector(uint64_t s) const { return file.substr(header + s * size, size); }

  // The whole sectors of a chain, or, when `sized`, exactly `length` bytes of it.
  // Bytes are appended as sectors are found, so a damaged length allocates no
  // more than the chain really holds.
  bool read_chain(uint32_t start, std::string& out, bool sized, uint64_t length) const {
    out.clear();
    uint64_t followed = 0;
    for (uint64_t s = start; s < kChainEnd;) {
      if (s >= count) return false;
      const std::string_view bytes = sector(s);
      out.append(sized ? bytes.substr(0, size_t(std::min<uint64_t>(size, length - out.size()))) : bytes);
      // Leaving here, before the FAT is consulted, means the last sector's entry need not be an
      // end mark. It also keeps length - out.size() from ever wrapping.
      if (sized && out.size() == length) break;
      if (s >= fat.size()) return false;
      // Ends a chain that loops, since a sound one cannot visit more sectors than the file has.
      if (++followed > count + 2) return false;
      s = fat[s];
    }
    // A sized chain that ends early is a failure; an unsized one is accepted at whatever length
    // its sectors gave.
    return !sized || out.size() == length;
  }

  bool read_sector_chain(uint32_t start, std::string& out) const { return read_chain(start, out, false, 0); }
  bool read_sized_chain(uint32_t start, uint64_t length, std::string& out) const {
    return read_chain(start, out, true, length);
  }
};

// The sibling tree of the written directory: entries sorted by name length,
// then by upper-cased bytes, built as a balanced binary tree.
bool name_less(const std::string& a, const std::string& b) {
  // Length decides before content, so "Z" sorts ahead of "AA". Readers that search the tree by
  // name rely on this order. Case is folded for ASCII letters only.
  if (a.size() != b.size()) return a.size() < b.size();
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned ca = uint8_t(a[i]), cb = uint8_t(b[i]);
    if (ca >= 'a' && ca <= 'z') ca -= 32;
    if (cb >= 'a' && cb <= 'z') cb -= 32;
    if (ca != cb) return ca < cb;
  }
  return false;
}

struct TreeLinks {
  uint32_t left = kNoStream, right = kNoStream;
};

// Makes the middle of [lo, hi) the root of the subtree and returns its directory index, which is
// the stream's position plus 1 because entry 0 is the root storage. For three sorted streams the
// second is the root and the others become its left and right; an empty range gives kNoStream.
uint32_t build_sibling_tree(const std::vector<size_t>& sorted, size_t lo, size_t hi,
                            std::vector<TreeLinks>& links) {
  if (lo >= hi) return kNoStream;
  const size_t mid = lo + (hi - lo) / 2;
  const size_t k = sorted[mid];
  links[k].left = build_sibling_tree(sorted, lo, mid, links);
  links[k].right = build_sibling_tree(sorted, mid + 1, hi, links);
  return uint32_t(k + 1);
}

// Rounds up: 513 over 512 gives 2, and a = 0 gives 0. b must not be 0.
uint64_t ceil_div(uint64_t a, uint64_t b) { return (a + b - 1) / b; }

}  // namespace

int OleFile::find_stream(std::string_view name) const {
  for (size_t i = 0; i < streams.size(); ++i)
    if (streams[i].name == name) return int(i);
  return -1;
}

bool read_olecf(std::string_view file, OleFile& out, std::string* error, uint64_t max_total) {
  out.streams.clear();
  out.clsid.clear();
  if (file.size() < 512 || file.substr(0, 8) != std::string_view(kSignature, 8))
    return set_error_text(error, "not an OLE compound file");

  const unsigned shift = le16(file, 0x1E), mini_shift = le16(file, 0x20);
  // Limits sectors to 128 bytes through 1 MiB, and mini sectors to 4 bytes through one sector,
  // before either number is used as a shift count.
  if (shift < 7 || shift > 20 || mini_shift < 2 || mini_shift > shift)
    return set_error_text(error, "implausible sector shift");
  Sectors sec;
  sec.file = file;
  sec.size = uint64_t(1) << shift;
  // Sector 0 follows the space of one sector, but never starts inside the 512-byte header:
  // 4096-byte sectors begin at 4096, 128-byte ones at 512.
  sec.header = sec.size >= 512 ? sec.size : 512;
  sec.count = file.size() >= sec.header ? (file.size() - sec.header) / sec.size : 0;
  const uint64_t per_sector = sec.size / 4;

  // FAT sector numbers: the header's 109 DIFAT entries, then the DIFAT chain. A
  // chain cannot pass more distinct sectors than the file holds, which bounds a
  // looping one whatever count the header claims.
  const uint32_t fat_count = le32(file, 0x2C);
  std::vector<uint32_t> fat_sectors;
  for (int k = 0; k < 109 && fat_sectors.size() < fat_count; ++k) {
    const uint32_t v = le32(file, 0x4C + 4 * k);
    if (v >= kChainEnd) break;
    fat_sectors.push_back(v);
  }
  uint32_t difat = le32(file, 0x44);
  const uint64_t difat_limit = std::min<uint64_t>(le32(file, 0x48), sec.count) + 2;
  for (uint64_t walked = 0; fat_sectors.size() < fat_count && difat < kChainEnd && walked < difat_limit;
       ++walked) {
    if (difat >= sec.count) return set_error_text(error, "DIFAT sector out of range");
    const std::string_view bytes = sec.sector(difat);
    // The last word of a DIFAT sector links to the next, so the loop stops one short: 127 of 128
    // words in a 512-byte sector. Unlike in the header's list, an unused word here is skipped and
    // does not end the list.
    for (uint64_t k = 0; k + 1 < per_sector && fat_sectors.size() < fat_count; ++k) {
      const uint32_t v = le32(bytes, 4 * k);
      if (v < kChainEnd) fat_sectors.push_back(v);
    }
    difat = le32(bytes, sec.size - 4);
  }

  // FAT entries past the last sector of the file are never consulted: stop
  // collecting there, but still check every listed sector.
  for (uint32_t s : fat_sectors) {
    if (s >= sec.count) return set_error_text(error, "FAT sector out of range");
    if (sec.fat.size() >= sec.count) continue;
    const std::string_view bytes = sec.sector(s);
    for (uint64_t k = 0; k < per_sector; ++k) sec.fat.push_back(le32(bytes, 4 * k));
  }
  if (sec.fat.empty()) return set_error_text(error, "empty file allocation table");

  std::string directory;
  if (!sec.read_sector_chain(le32(file, 0x30), directory)) return set_error_text(error, "unreadable directory chain");
  if (directory.size() < 128) return set_error_text(error, "empty directory");

  const std::string_view root(directory.data(), 128);
  const std::string_view clsid = root.substr(80, 16);
  if (clsid.find_first_not_of('\0') != std::string_view::npos) out.clsid.assign(clsid);
  std::string mini_stream;
  // The root entry's start and size describe the mini stream. It is read through the ordinary FAT
  // even when it is shorter than the cutoff.
  const uint64_t mini_size = le64(root, 120);
  if (mini_size != 0 && !sec.read_sized_chain(le32(root, 116), mini_size, mini_stream))
    return set_error_text(error, "unreadable mini-stream");

  std::vector<uint32_t> mini_fat;
  const uint32_t mini_fat_start = le32(file, 0x3C);
  // With no mini FAT the table stays empty. A stream that fits in one mini sector can still be
  // read, because its next link is never looked up.
  if (mini_fat_start < kChainEnd) {
    std::string bytes;
    if (!sec.read_sector_chain(mini_fat_start, bytes)) return set_error_text(error, "unreadable mini FAT");
    mini_fat.resize(bytes.size() / 4);
    for (size_t k = 0; k < mini_fat.size(); ++k) mini_fat[k] = le32(bytes, 4 * k);
  }
  const uint64_t mini = uint64_t(1) << mini_shift;
  const uint64_t cutoff = le32(file, 0x38);

  // Each stream, and all of them together, may claim at most 64 times the file
  // (or the caller's lower budget): a damaged directory whose entries share one
  // long chain cannot multiply it.
  uint64_t size_limit = 64 * uint64_t(file.size());
  if (max_total != 0 && max_total < size_limit) size_limit = max_total;
  uint64_t total = 0;
  for (size_t at = 0; at + 128 <= directory.size(); at += 128) {
    const std::string_view entry(directory.data() + at, 128);
    const unsigned name_len = le16(entry, 64);
    // Type 2 marks a stream; storages and free entries are passed over. The name length is in
    // bytes and includes a two-byte terminator, so 64 means 31 characters.
    if (uint8_t(entry[66]) != 2 || name_len < 2 || name_len > 64) continue;
    OleStream stream;
    for (unsigned k = 0; k < (name_len - 2) / 2; ++k) {
      const uint16_t unit = le16(entry, 2 * k);
      stream.name.push_back(unit < 256 ? char(unit) : '?');
    }
    const uint64_t length = le64(entry, 120);
    // The second test subtracts because total + length could wrap; total never exceeds the limit,
    // so the difference cannot.
    if (length > size_limit || length > size_limit - total)
      return set_error_text(error, "implausible stream size for " + stream.name);
    total += length;
    const uint32_t start = le32(entry, 116);
    if (length == 0) {
      // empty
    } else if (length < cutoff) {
      bool ok = true;
      uint64_t followed = 0;
      for (uint64_t m = start; m < kChainEnd && stream.data.size() < length;) {
        // A mini sector must lie wholly inside the mini stream, even if only part of it is wanted:
        // with 100 bytes of mini stream and 64-byte mini sectors, m = 1 fails because 128 > 100.
        if ((m + 1) * mini > mini_stream.size()) {
          ok = false;
          break;
        }
        stream.data.append(mini_stream, size_t(m * mini),
                           size_t(std::min<uint64_t>(mini, length - stream.data.size())));
        if (stream.data.size() == length) break;
        if (m >= mini_fat.size() || ++followed > mini_fat.size() + 2) {
          ok = false;
          break;
        }
        m = mini_fat[m];
      }
      // Also catches a chain that reached its end mark before giving the whole length.
      if (!ok || stream.data.size() != length) return set_error_text(error, "unreadable stream " + stream.name);
    } else if (!sec.read_sized_chain(start, length, stream.data)) {
      return set_error_text(error, "unreadable stream " + stream.name);
    }
    out.streams.push_back(std::move(stream));
  }
  return true;
}

bool write_olecf(const OleFile& file, std::string& out, std::string* error) {
  out.clear();
  if (file.streams.empty()) return set_error_text(error, "refusing to write an empty compound file");
  for (const OleStream& s : file.streams) {
    if (s.name.empty()) return set_error_text(error, "stream with an empty name");
    // 31 characters and a terminator fill the 64-byte name field of a directory entry.
    if (s.name.size() > 31) return set_error_text(error, "stream name too long: " + s.name);
  }
  const size_t n = file.streams.size();

  // Placement: big streams on whole sectors, small ones in the mini stream.
  std::vector<uint32_t> first(n, kEndOfChain);
  uint64_t big = 0, mini_len = 0;
  for (size_t k = 0; k < n; ++k) {
    const uint64_t len = file.streams[k].data.size();
    if (len >= 4096) {
      // The meaning of first[k] depends on the stream's size: a sector number from 4096 bytes up,
      // a mini-sector number below that, and kEndOfChain for an empty stream.
      first[k] = uint32_t(big);
      big += ceil_div(len, 512);
    } else if (len > 0) {
      first[k] = uint32_t(mini_len / 64);
      // Every small stream starts on a 64-byte boundary: 100 bytes take two mini sectors and
      // advance mini_len by 128.
      mini_len += ceil_div(len, 64) * 64;
    }
  }
  const uint64_t ms = ceil_div(mini_len, 512);
  // Four bytes for each mini sector: 8256 bytes of mini stream are 129 mini sectors, whose 516
  // bytes of links need two sectors.
  const uint64_t mf = mini_len == 0 ? 0 : ceil_div(mini_len / 64 * 4, 512);
  // Four entries fit in a sector and the root takes one, so four streams need two sectors.
  const uint64_t dirs = ceil_div(n + 1, 4);
  const uint64_t others = big + ms + mf + dirs;
  uint64_t fats = 1, difats = 0;
  // The FAT also has to describe its own sectors and those of the DIFAT, so the counts are worked
  // out again until they settle. With 128 other sectors the first round gives ceil(129 / 128) = 2
  // and the second ceil(130 / 128) = 2, which ends the loop.
  for (int round = 0; round < 64; ++round) {
    const uint64_t f = std::max<uint64_t>(1, ceil_div(others + fats + difats, 128));
    // The header lists 109 FAT sectors and each DIFAT sector 127 more, so the 110th brings in the
    // first DIFAT sector.
    const uint64_t x = f <= 109 ? 0 : ceil_div(f - 109, 127);
    const bool same = f == fats && x == difats;
    fats = f;
    difats = x;
    if (same) break;
  }
  // The order in the file is big streams, mini stream, mini FAT, directory, FAT, DIFAT. Each start
  // is the end of the region before it, so a new region has to enter this sum and the total alike.
  const uint64_t mini_start = big, mini_fat_start = big + ms, dir_start = mini_fat_start + mf;
  const uint64_t fat_start = dir_start + dirs, difat_start = fat_start + fats;
  const uint64_t total = others + fats + difats;
  out.assign(size_t(512 + 512 * total), '\0');
  auto sector_at = [](uint64_t s) { return size_t(512 + 512 * s); };

  std::vector<uint32_t> fat(size_t(fats * 128), kFreeSect);
  // Links consecutive sectors: start 3 and count 2 give fat[3] = 4 and fat[4] = kEndOfChain. A
  // count of 0 writes nothing, so absent regions need no test at the calls.
  auto chain = [&fat](uint64_t start, uint64_t count) {
    for (uint64_t s = start; s < start + count; ++s) fat[size_t(s)] = s + 1 < start + count ? uint32_t(s + 1) : kEndOfChain;
  };
  for (size_t k = 0; k < n; ++k)
    if (file.streams[k].data.size() >= 4096) chain(first[k], ceil_div(file.streams[k].data.size(), 512));
  chain(mini_start, ms);
  chain(mini_fat_start, mf);
  chain(dir_start, dirs);
  // FAT and DIFAT sectors carry marks instead of links, since readers find them through the header
  // and the DIFAT.
  for (uint64_t s = fat_start; s < difat_start; ++s) fat[size_t(s)] = kFatSect;
  for (uint64_t s = difat_start; s < total; ++s) fat[size_t(s)] = kDifSect;

  std::vector<uint32_t> mini_fat(size_t(mf * 128), kFreeSect);
  for (size_t k = 0; k < n; ++k) {
    const uint64_t len = file.streams[k].data.size();
    if (len == 0 || len >= 4096) continue;
    const uint64_t count = ceil_div(len, 64);
    for (uint64_t m = first[k]; m < first[k] + count; ++m)
      mini_fat[size_t(m)] = m + 1 < first[k] + count ? uint32_t(m + 1) : kEndOfChain;
  }

  std::vector<size_t> sorted(n);
  std::iota(sorted.begin(), sorted.end(), size_t(0));
  // Names that compare equal, such as two differing only in case, keep their order in the list.
  std::stable_sort(sorted.begin(), sorted.end(), [&file](size_t a, size_t b) {
    return name_less(file.streams[a].name, file.streams[b].name);
  });
  std::vector<TreeLinks> links(n);
  const uint32_t top = build_sibling_tree(sorted, 0, n, links);

  const size_t dir = sector_at(dir_start);
  // The unused entries that fill up the last directory sector are set too: a link left at 0 would
  // point to the root entry.
  for (uint64_t e = 0; e < dirs * 4; ++e) {
    const size_t at = dir + size_t(128 * e);
    store_le32(out, at + 68, kNoStream);
    store_le32(out, at + 72, kNoStream);
    store_le32(out, at + 76, kNoStream);
  }
  const std::string_view root_name = "Root Entry";
  for (size_t i = 0; i < root_name.size(); ++i) store_le16(out, dir + 2 * i, uint8_t(root_name[i]));
  // Ten characters and the terminator, two bytes each, make 22.
  store_le16(out, dir + 64, 22);
  out[dir + 66] = 5;
  out[dir + 67] = 1;
  // The root's child link is the one way into the sibling tree; without it no stream could be
  // found by name.
  store_le32(out, dir + 76, top);
  // An identifier of any other length is left out, and the field stays zero.
  if (file.clsid.size() == 16) out.replace(dir + 80, 16, file.clsid);
  store_le32(out, dir + 116, mini_len > 0 ? uint32_t(mini_start) : kEndOfChain);
  store_le64(out, dir + 120, mini_len);
  for (size_t k = 0; k < n; ++k) {
    const OleStream& s = file.streams[k];
    const size_t at = dir + 128 * (k + 1);
    for (size_t i = 0; i < s.name.size(); ++i) store_le16(out, at + 2 * i, uint8_t(s.name[i]));
    store_le16(out, at + 64, uint32_t(2 * (s.name.size() + 1)));
    out[at + 66] = 2;
    out[at + 67] = 1;
    store_le32(out, at + 68, links[k].left);
    store_le32(out, at + 72, links[k].right);
    store_le32(out, at + 116, first[k]);
    store_le64(out, at + 120, s.data.size());
  }

  out.replace(0, 8, kSignature, 8);
  store_le16(out, 0x18, 0x003E);
  store_le16(out, 0x1A, 0x0003);
  store_le16(out, 0x1C, 0xFFFE);
  // Sector sizes as powers of two, 512 and 64. They have to agree with the numbers used in the
  // placement above.
  store_le16(out, 0x1E, 9);
  store_le16(out, 0x20, 6);
  store_le32(out, 0x2C, uint32_t(fats));
  store_le32(out, 0x30, uint32_t(dir_start));
  // The same limit that placed the streams. A reader picks the FAT or the mini FAT by it, so
  // changing only one of them would send it down the wrong chain.
  store_le32(out, 0x38, 4096);
  store_le32(out, 0x3C, mf > 0 ? uint32_t(mini_fat_start) : kEndOfChain);
  store_le32(out, 0x40, uint32_t(mf));
  store_le32(out, 0x44, difats > 0 ? uint32_t(difat_start) : kEndOfChain);
  store_le32(out, 0x48, uint32_t(difats));
  for (uint64_t k = 0; k < 109; ++k) store_le32(out, 0x4C + size_t(4 * k), k < fats ? uint32_t(fat_start + k) : kFreeSect);
  for (uint64_t j = 0; j < difats; ++j) {
    const size_t at = sector_at(difat_start + j);
    for (uint64_t k = 0; k < 127; ++k) {
      // FAT sectors are numbered on from the header's 109: the second DIFAT sector, j = 1, begins
      // with number 236.
      const uint64_t index = 109 + 127 * j + k;
      store_le32(out, at + size_t(4 * k), index < fats ? uint32_t(fat_start + index) : kFreeSect);
    }
    store_le32(out, at + 508, j + 1 < difats ? uint32_t(difat_start + j + 1) : kEndOfChain);
  }

  for (size_t k = 0; k < n; ++k) {
    const std::string& data = file.streams[k].data;
    if (data.empty()) continue;
    // The mini stream's sectors are contiguous, so a small stream's place is a plain offset:
    // first[k] = 3 lies 192 bytes past its start.
    const size_t at = data.size() >= 4096 ? sector_at(first[k]) : sector_at(mini_start) + 64 * size_t(first[k]);
    out.replace(at, data.size(), data);
  }
  // Both tables are written to the end of their last sector, the surplus entries as kFreeSect.
  for (size_t k = 0; k < mini_fat.size(); ++k) store_le32(out, sector_at(mini_fat_start) + 4 * k, mini_fat[k]);
  for (size_t k = 0; k < fat.size(); ++k) store_le32(out, sector_at(fat_start) + 4 * k, fat[k]);
  return true;
}

}  // namespace quorvane
