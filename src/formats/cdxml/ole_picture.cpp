#include "formats/cdxml/ole_picture.h"

#include <algorithm>
#include <cstring>

#include "core/checksums.h"

namespace quorvane::ole_picture {

const OleStream* OleFile::find_stream(std::string_view name) const {
  for (const OleStream& s : streams)
    if (s.name == name) return &s;
  return nullptr;
}

// ---- zlib -------------------------------------------------------------------

namespace {

struct BitReader {
  const uint8_t* d;
  size_t n;
  size_t pos = 0;
  uint32_t bits = 0;
  int count = 0;
  bool bad = false;

  uint32_t need(int k) {
    while (count < k) {
      if (pos >= n) {
        bad = true;
        return 0;
      }
      bits |= uint32_t(d[pos++]) << count;
      count += 8;
    }
    const uint32_t v = bits & ((1u << k) - 1);
    bits >>= k;
    count -= k;
    return v;
  }
};

struct Huffman {
  uint16_t counts[16] = {};
  uint16_t symbols[320] = {};
};

bool build(Huffman& h, const uint8_t* lengths, int n) {
  std::fill(std::begin(h.counts), std::end(h.counts), 0);
  for (int i = 0; i < n; ++i) ++h.counts[lengths[i]];
  if (h.counts[0] == n) return true;
  int left = 1;
  for (int len = 1; len < 16; ++len) {
    left = left * 2 - h.counts[len];
    if (left < 0) return false;
  }
  uint16_t offs[16] = {};
  for (int len = 1; len < 15; ++len) offs[len + 1] = uint16_t(offs[len] + h.counts[len]);
  for (int i = 0; i < n; ++i)
    if (lengths[i]) h.symbols[offs[lengths[i]]++] = uint16_t(i);
  return true;
}

int decode(BitReader& br, const Huffman& h) {
  int code = 0, first = 0, index = 0;
  for (int len = 1; len < 16; ++len) {
    code |= int(br.need(1));
    if (br.bad) return -1;
    const int count = h.counts[len];
    if (code - count < first) return h.symbols[index + (code - first)];
    index += count;
    first += count;
    first <<= 1;
    code <<= 1;
  }
  return -1;
}

constexpr uint16_t kLenBase[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31,
                                 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLenExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2,
                                 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129,
                                  193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097,
                                  6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                  6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

bool inflate_codes(BitReader& br, std::vector<uint8_t>& out, const Huffman& lit, const Huffman& dist,
                   uint64_t limit) {
  for (;;) {
    const int sym = decode(br, lit);
    if (sym < 0) return false;
    if (sym < 256) {
      if (out.size() >= limit) return false;
      out.push_back(uint8_t(sym));
    } else if (sym == 256) {
      return true;
    } else {
      const int li = sym - 257;
      if (li >= 29) return false;
      const size_t len = kLenBase[li] + br.need(kLenExtra[li]);
      const int ds = decode(br, dist);
      if (ds < 0 || ds >= 30) return false;
      const size_t d = kDistBase[ds] + br.need(kDistExtra[ds]);
      if (br.bad || d > out.size() || out.size() + len > limit) return false;
      const size_t from = out.size() - d;
      for (size_t i = 0; i < len; ++i) out.push_back(out[from + i]);
    }
  }
}

bool inflate_raw(BitReader& br, std::vector<uint8_t>& out, uint64_t limit) {
  for (;;) {
    const uint32_t last = br.need(1);
    const uint32_t type = br.need(2);
    if (br.bad) return false;
    if (type == 0) {
      br.bits = 0;
      br.count = 0;
      if (br.n - br.pos < 4) return false;
      const uint16_t len = uint16_t(br.d[br.pos] | br.d[br.pos + 1] << 8);
      const uint16_t nlen = uint16_t(br.d[br.pos + 2] | br.d[br.pos + 3] << 8);
      br.pos += 4;
      if (uint16_t(~nlen) != len || br.n - br.pos < len || out.size() + len > limit) return false;
      out.insert(out.end(), br.d + br.pos, br.d + br.pos + len);
      br.pos += len;
    } else if (type == 1) {
      static const auto fixed = [] {
        std::pair<Huffman, Huffman> h;
        uint8_t l[288];
        for (int i = 0; i < 144; ++i) l[i] = 8;
        for (int i = 144; i < 256; ++i) l[i] = 9;
        for (int i = 256; i < 280; ++i) l[i] = 7;
        for (int i = 280; i < 288; ++i) l[i] = 8;
        build(h.first, l, 288);
        uint8_t d[30];
        std::fill(std::begin(d), std::end(d), 5);
        build(h.second, d, 30);
        return h;
      }();
      if (!inflate_codes(br, out, fixed.first, fixed.second, limit)) return false;
    } else if (type == 2) {
      const int nlen = int(br.need(5)) + 257, ndist = int(br.need(5)) + 1, ncode = int(br.need(4)) + 4;
      if (br.bad || nlen > 286 || ndist > 30) return false;
      static constexpr uint8_t order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
      uint8_t lengths[320] = {};
      for (int i = 0; i < ncode; ++i) lengths[order[i]] = uint8_t(br.need(3));
      Huffman code;
      if (br.bad || !build(code, lengths, 19)) return false;
      std::fill(std::begin(lengths), std::end(lengths), 0);
      int i = 0;
      while (i < nlen + ndist) {
        const int sym = decode(br, code);
        if (sym < 0) return false;
        if (sym < 16) {
          lengths[i++] = uint8_t(sym);
          continue;
        }
        int rep;
        uint8_t val = 0;
        if (sym == 16) {
          if (i == 0) return false;
          val = lengths[i - 1];
          rep = 3 + int(br.need(2));
        } else if (sym == 17) {
          rep = 3 + int(br.need(3));
        } else {
          rep = 11 + int(br.need(7));
        }
        if (br.bad || i + rep > nlen + ndist) return false;
        while (rep--) lengths[i++] = val;
      }
      Huffman lit, dist;
      if (!build(lit, lengths, nlen) || !build(dist, lengths + nlen, ndist)) return false;
      if (!inflate_codes(br, out, lit, dist, limit)) return false;
    } else {
      return false;
    }
    if (last) return true;
  }
}

}  // namespace

bool zlib_uncompress(const uint8_t* data, size_t size, std::vector<uint8_t>& out, uint64_t expected) {
  out.clear();
  if (size < 6 || (data[0] & 0x0F) != 8 || ((data[0] << 8) | data[1]) % 31 != 0 || (data[1] & 0x20))
    return false;
  const uint64_t limit = expected > 0 ? std::min(expected, kMaxPictureBytes) : kMaxPictureBytes;
  if (expected > 0) out.reserve(size_t(limit));
  BitReader br{data + 2, size - 2};
  if (!inflate_raw(br, out, limit)) return false;
  if (br.n - br.pos < 4) return false;
  const uint8_t* a = br.d + br.pos;
  const uint32_t stored = uint32_t(a[0]) << 24 | uint32_t(a[1]) << 16 | uint32_t(a[2]) << 8 | a[3];
  return stored == adler32(out.data(), out.size());
}

std::vector<uint8_t> zlib_compress(const uint8_t* data, size_t size) {
  std::vector<uint8_t> out{0x78, 0x01};
  size_t pos = 0;
  do {
    const size_t len = std::min<size_t>(size - pos, 65535);
    out.push_back(pos + len == size ? 1 : 0);
    out.push_back(uint8_t(len & 0xFF));
    out.push_back(uint8_t(len >> 8));
    out.push_back(uint8_t(~len & 0xFF));
    out.push_back(uint8_t((~len >> 8) & 0xFF));
    out.insert(out.end(), data + pos, data + pos + len);
    pos += len;
  } while (pos < size);
  const uint32_t a = adler32(data, size);
  for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(a >> s));
  return out;
}

// ---- compound files -----------------------------------------------------------

namespace {

constexpr uint32_t kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSect = 0xFFFFFFFD;
constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

uint32_t rd32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t rd16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
void wr32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
void wr16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

// The sectors of a chain, bounded by the table's size so that loops end.
bool chain(const std::vector<uint32_t>& fat, uint32_t start, std::vector<uint32_t>& out) {
  out.clear();
  for (uint32_t s = start; s != kEnd; s = fat[s]) {
    if (s >= fat.size() || out.size() > fat.size()) return false;
    out.push_back(s);
  }
  return true;
}

std::string entry_name(const uint8_t* e) {
  const uint16_t bytes = std::min<uint16_t>(rd16(e + 64), 64);
  std::string s;
  for (size_t i = 0; i + 1 < bytes; i += 2) {
    const uint16_t c = rd16(e + i);
    if (c == 0) break;
    if (c < 0x80) s += char(c);
    else if (c < 0x800) {
      s += char(0xC0 | (c >> 6));
      s += char(0x80 | (c & 0x3F));
    } else {
      s += char(0xE0 | (c >> 12));
      s += char(0x80 | ((c >> 6) & 0x3F));
      s += char(0x80 | (c & 0x3F));
    }
  }
  return s;
}

}  // namespace

bool read_olecf(std::string_view bytes, OleFile& out) {
  const auto* d = reinterpret_cast<const uint8_t*>(bytes.data());
  const size_t n = bytes.size();
  if (n < 512 || std::memcmp(d, kSignature, 8) != 0) return false;
  const uint16_t shift = rd16(d + 30), mini_shift = rd16(d + 32);
  if ((shift != 9 && shift != 12) || mini_shift != 6) return false;
  const size_t ss = size_t(1) << shift;
  const size_t sector_count = (n - std::min(n, ss)) / ss;
  auto sector = [&](uint32_t s) -> const uint8_t* {
    return s < sector_count ? d + ss * (size_t(s) + 1) : nullptr;
  };
  // FAT sectors from the header's DIFAT and its chain.
  std::vector<uint32_t> fat_sectors;
  for (int i = 0; i < 109; ++i) {
    const uint32_t s = rd32(d + 76 + 4 * i);
    if (s < kFatSect) fat_sectors.push_back(s);
  }
  uint32_t difat = rd32(d + 68);
  for (size_t guard = 0; difat < kFatSect && guard <= sector_count; ++guard) {
    const uint8_t* p = sector(difat);
    if (!p) return false;
    for (size_t i = 0; i + 1 < ss / 4; ++i) {
      const uint32_t s = rd32(p + 4 * i);
      if (s < kFatSect) fat_sectors.push_back(s);
    }
    difat = rd32(p + ss - 4);
  }
  if (fat_sectors.size() > sector_count) return false;
  std::vector<uint32_t> fat;
  for (uint32_t s : fat_sectors) {
    const uint8_t* p = sector(s);
    if (!p) return false;
    for (size_t i = 0; i < ss / 4; ++i) fat.push_back(rd32(p + 4 * i));
  }
  auto read_chain = [&](uint32_t start, std::vector<uint8_t>& data) {
    std::vector<uint32_t> c;
    if (!chain(fat, start, c)) return false;
    data.clear();
    for (uint32_t s : c) {
      const uint8_t* p = sector(s);
      if (!p) return false;
      data.insert(data.end(), p, p + ss);
    }
    return true;
  };
  std::vector<uint8_t> dir;
  if (!read_chain(rd32(d + 48), dir) || dir.size() < 128) return false;
  std::vector<uint8_t> minifat_bytes, mini_stream;
  if (rd32(d + 60) < kFatSect && !read_chain(rd32(d + 60), minifat_bytes)) return false;
  std::vector<uint32_t> minifat;
  for (size_t i = 0; i + 4 <= minifat_bytes.size(); i += 4) minifat.push_back(rd32(minifat_bytes.data() + i));
  const uint8_t* root = dir.data();
  if (root[66] != 5) return false;
  if (rd32(root + 116) < kFatSect && !read_chain(rd32(root + 116), mini_stream)) return false;
  std::memcpy(out.root_clsid.data(), root + 80, 16);
  const uint32_t cutoff = rd32(d + 56);
  out.streams.clear();
  for (size_t off = 128; off + 128 <= dir.size(); off += 128) {
    const uint8_t* e = dir.data() + off;
    if (e[66] != 2) continue;
    OleStream st;
    st.name = entry_name(e);
    const uint64_t size = rd32(e + 120);
    if (size > kMaxPictureBytes) return false;
    const uint32_t start = rd32(e + 116);
    std::vector<uint8_t> data;
    if (size < cutoff) {
      std::vector<uint32_t> c;
      if (size > 0 && !chain(minifat, start, c)) return false;
      for (uint32_t s : c) {
        if ((size_t(s) + 1) * 64 > mini_stream.size()) return false;
        data.insert(data.end(), mini_stream.begin() + ptrdiff_t(s) * 64, mini_stream.begin() + ptrdiff_t(s + 1) * 64);
      }
    } else if (!read_chain(start, data)) {
      return false;
    }
    if (data.size() < size) return false;
    data.resize(size_t(size));
    st.data = std::move(data);
    out.streams.push_back(std::move(st));
  }
  return true;
}

bool write_olecf(const OleFile& file, std::vector<uint8_t>& out) {
  constexpr size_t ss = 512;
  const size_t n_entries = file.streams.size() + 1;
  for (const OleStream& s : file.streams)
    if (s.name.size() > 31 || s.data.size() > 0x7FFFFFFF) return false;
  // Small streams go to the mini stream in 64-byte sectors.
  std::vector<uint8_t> mini;
  std::vector<uint32_t> minifat, start(file.streams.size(), kEnd);
  for (size_t i = 0; i < file.streams.size(); ++i) {
    const auto& data = file.streams[i].data;
    if (data.size() >= 4096 || data.empty()) continue;
    const uint32_t first = uint32_t(mini.size() / 64);
    const size_t count = (data.size() + 63) / 64;
    for (size_t k = 0; k < count; ++k) minifat.push_back(k + 1 < count ? first + uint32_t(k) + 1 : kEnd);
    mini.insert(mini.end(), data.begin(), data.end());
    mini.resize(mini.size() + (64 - data.size() % 64) % 64, 0);
    start[i] = first;
  }
  auto sectors_for = [](size_t bytes) { return (bytes + ss - 1) / ss; };
  std::vector<uint32_t> fat;
  std::vector<std::pair<const uint8_t*, size_t>> blobs;  // data laid out sector by sector
  auto place = [&](const uint8_t* p, size_t bytes) -> uint32_t {
    if (bytes == 0) return kEnd;
    const uint32_t first = uint32_t(fat.size());
    const size_t count = sectors_for(bytes);
    for (size_t k = 0; k < count; ++k) fat.push_back(k + 1 < count ? first + uint32_t(k) + 1 : kEnd);
    blobs.push_back({p, bytes});
    return first;
  };
  for (size_t i = 0; i < file.streams.size(); ++i)
    if (file.streams[i].data.size() >= 4096)
      start[i] = place(file.streams[i].data.data(), file.streams[i].data.size());
  if (!minifat.empty()) minifat.resize((minifat.size() + 127) / 128 * 128, kFree);
  std::vector<uint8_t> minifat_bytes(minifat.size() * 4);
  for (size_t i = 0; i < minifat.size(); ++i) wr32(&minifat_bytes[4 * i], minifat[i]);
  const uint32_t mini_start = place(mini.data(), mini.size());
  const uint32_t minifat_start = place(minifat_bytes.data(), minifat_bytes.size());
  std::vector<uint8_t> dir(((n_entries + 3) / 4) * 4 * 128, 0);
  const uint32_t dir_start = place(dir.data(), dir.size());
  size_t fat_count = 0;
  while (fat_count * 128 < fat.size() + fat_count) ++fat_count;
  if (fat_count > 109) return false;  // larger files need DIFAT sectors
  const uint32_t fat_first = uint32_t(fat.size());
  for (size_t k = 0; k < fat_count; ++k) fat.push_back(kFatSect);

  // Directory: the root, then the streams in their order; the streams hang
  // from the root as a chain of right siblings in the tree order (by length of
  // the UTF-16 name, then by the upper-cased name).
  auto write_entry = [&](size_t index, const std::string& name, uint8_t type, uint32_t first,
                         uint32_t size) {
    uint8_t* e = dir.data() + 128 * index;
    for (size_t i = 0; i < name.size(); ++i) wr16(e + 2 * i, uint8_t(name[i]));
    wr16(e + 64, uint16_t(2 * (name.size() + 1)));
    e[66] = type;
    e[67] = 1;  // black
    wr32(e + 68, kFree);
    wr32(e + 72, kFree);
    wr32(e + 76, kFree);
    wr32(e + 116, first);
    wr32(e + 120, size);
  };
  write_entry(0, "Root Entry", 5, mini.empty() ? kEnd : mini_start, uint32_t(mini.size()));
  std::memcpy(dir.data() + 80, file.root_clsid.data(), 16);
  for (size_t i = 0; i < file.streams.size(); ++i)
    write_entry(i + 1, file.streams[i].name, 2, start[i], uint32_t(file.streams[i].data.size()));
  std::vector<size_t> order(file.streams.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  auto upper = [](std::string s) {
    for (char& c : s)
      if (c >= 'a' && c <= 'z') c = char(c - 32);
    return s;
  };
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const std::string& x = file.streams[a].name;
    const std::string& y = file.streams[b].name;
    if (x.size() != y.size()) return x.size() < y.size();
    return upper(x) < upper(y);
  });
  if (!order.empty()) {
    wr32(dir.data() + 76, uint32_t(order[0] + 1));
    for (size_t i = 0; i + 1 < order.size(); ++i)
      wr32(dir.data() + 128 * (order[i] + 1) + 72, uint32_t(order[i + 1] + 1));
  }
  for (size_t i = n_entries; i < dir.size() / 128; ++i) {
    uint8_t* e = dir.data() + 128 * i;
    wr32(e + 68, kFree);
    wr32(e + 72, kFree);
    wr32(e + 76, kFree);
  }

  const size_t total = fat.size();
  out.assign(ss * (total + 1), 0);
  uint8_t* h = out.data();
  std::memcpy(h, kSignature, 8);
  wr16(h + 24, 0x003E);
  wr16(h + 26, 0x0003);
  wr16(h + 28, 0xFFFE);
  wr16(h + 30, 9);
  wr16(h + 32, 6);
  wr32(h + 44, uint32_t(fat_count));
  wr32(h + 48, dir_start);
  wr32(h + 56, 4096);
  wr32(h + 60, minifat.empty() ? kEnd : minifat_start);
  wr32(h + 64, uint32_t(minifat_bytes.size() + ss - 1) / ss);
  wr32(h + 68, kEnd);
  for (int i = 0; i < 109; ++i) wr32(h + 76 + 4 * i, size_t(i) < fat_count ? fat_first + uint32_t(i) : kFree);
  size_t sector = 0;
  for (const auto& [p, bytes] : blobs) {
    std::memcpy(out.data() + ss * (sector + 1), p, bytes);
    sector += sectors_for(bytes);
  }
  std::vector<uint32_t> full_fat = fat;
  full_fat.resize(fat_count * 128, kFree);
  for (size_t i = 0; i < full_fat.size(); ++i)
    wr32(out.data() + ss * (fat_first + 1) + 4 * i, full_fat[i]);
  return true;
}

bool extract_ole10_native(std::string_view compound_file, std::vector<uint8_t>& out) {
  OleFile f;
  if (!read_olecf(compound_file, f)) return false;
  const OleStream* s = f.find_stream("\x01Ole10Native");
  if (!s || s->data.size() < 4) return false;
  const uint32_t n = rd32(s->data.data());
  if (n == 0 || n > s->data.size() - 4) return false;
  out.assign(s->data.begin() + 4, s->data.begin() + 4 + n);
  return true;
}

std::vector<uint8_t> wrap_ole1_pbrush(const std::vector<uint8_t>& data) {
  static constexpr std::array<uint8_t, 16> kClsid{0x0A, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                  0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
  if (data.size() > 0xFFFFFFFFu - 4) return {};
  OleFile f;
  f.root_clsid = kClsid;
  std::vector<uint8_t> comp{0x01, 0x00, 0xFE, 0xFF, 0x03, 0x0A, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
  comp.insert(comp.end(), kClsid.begin(), kClsid.end());
  for (int i = 0; i < 3; ++i) {
    const uint8_t part[] = {0x07, 0x00, 0x00, 0x00, 'P', 'B', 'r', 'u', 's', 'h', 0x00};
    comp.insert(comp.end(), std::begin(part), std::end(part));
  }
  const uint8_t marker[] = {0xF4, 0x39, 0xB2, 0x71};
  comp.insert(comp.end(), std::begin(marker), std::end(marker));
  comp.resize(comp.size() + 12, 0);
  std::vector<uint8_t> native(4);
  wr32(native.data(), uint32_t(data.size()));
  native.insert(native.end(), data.begin(), data.end());
  f.streams.push_back({"\x01" "CompObj", std::move(comp)});
  f.streams.push_back({"\x01" "Ole10Native", std::move(native)});
  f.streams.push_back({"\x01" "Ole10ItemName", {0x01, 0x00, 0x00, 0x00, 0x94}});
  std::vector<uint8_t> ole{0x01, 0x00, 0x00, 0x02};
  ole.resize(20, 0);
  f.streams.push_back({"\x01" "Ole", std::move(ole)});
  std::vector<uint8_t> out;
  if (!write_olecf(f, out)) return {};
  return out;
}

}  // namespace quorvane::ole_picture
