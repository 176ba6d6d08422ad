/*
 * Checks the compound-file writer and reader down to single header, FAT and directory fields.
 * Writer tests build an OleFile with streams(), pass it through written() and look at fixed
 * offsets or read the bytes back. Reader tests start from such a file or from hand_file(), which
 * lays out sectors itself and so can hold entries and chains the writer would not make. They
 * damage one field and compare the message from read_error(). Several offsets rest on the writer's
 * sector order of stream data, mini FAT, directory and FAT, which the first test pins down.
 */
#include "formats/office/compound_file.h"

#include <gtest/gtest.h>

#include "formats/little_endian.h"
#include "formats/office/deflate_test_support.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

// kEnd closes a sector chain and also stands as the start of a stream without sectors. kFree fills
// unused FAT and DIFAT slots and marks a missing sibling in a directory entry. kFatSect is the
// FAT's entry for a sector that holds the FAT itself.
constexpr uint32_t kEnd = 0xFFFFFFFEu, kFree = 0xFFFFFFFFu, kFatSect = 0xFFFFFFFDu;

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; after a refusal
// the caller goes on with an empty string.
std::string written(const OleFile& f) {
  std::string out, error;
  EXPECT_TRUE(write_olecf(f, out, &error)) << error;
  return out;
}

// Keeps the order of the list, which the offsets in the tests count on: stream k (from 0) is
// directory entry k + 1, after the root.
OleFile streams(std::initializer_list<std::pair<std::string, std::string>> list) {
  OleFile f;
  for (const auto& [name, data] : list) f.streams.push_back({name, data});
  return f;
}

// A directory entry of a hand-made file; `start` counts from the first data sector.
struct Entry {
  std::u16string name;
  int type = 2;
  uint32_t start = kEnd;
  uint64_t size = 0;
  int name_len = -1;  // -1: from the name
};

// A hand-made file with sector size 2^shift: sector 0 is the FAT, then the
// directory, then one chain of `data`. No mini stream; the cutoff is 0 so every
// stream is read from sectors.
std::string hand_file(int shift, const std::vector<Entry>& entries, const std::string& data) {
  // The header fills a whole sector when sectors are larger than 512 bytes, and stays at 512 bytes
  // when they are smaller. Sector k therefore starts at header + size * k for each shift.
  const size_t size = size_t(1) << shift, header = size >= 512 ? size : 512;
  // Rounds up to whole sectors: seven entries are 896 bytes, so two sectors of 512 bytes, one of
  // 4,096 or seven of 128.
  const size_t dirs = (entries.size() * 128 + size - 1) / size;
  const size_t data_sectors = (data.size() + size - 1) / size;
  const size_t first_data = 1 + dirs;
  // One FAT sector has size / 4 slots of four bytes, 128 slots for 512-byte sectors; a larger file
  // would need a second FAT sector, which this layout has no place for.
  EXPECT_LE(first_data + data_sectors, size / 4) << "one FAT sector";
  std::string f(header + size * (first_data + data_sectors), '\0');
  f.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  store_le16(f, 0x1A, shift == 12 ? 4 : 3);
  store_le16(f, 0x1E, uint32_t(shift));
  store_le16(f, 0x20, 6);
  store_le32(f, 0x2C, 1);
  store_le32(f, 0x30, 1);
  store_le32(f, 0x38, 0);
  store_le32(f, 0x3C, kEnd);
  store_le32(f, 0x44, kEnd);
  // The first of the 109 DIFAT slots in the header names sector 0 as the FAT sector.
  for (int k = 0; k < 109; ++k) store_le32(f, 0x4C + 4 * size_t(k), k == 0 ? 0 : kFree);
  const size_t fat = header;
  for (size_t k = 0; k < size / 4; ++k) store_le32(f, fat + 4 * k, kFree);
  store_le32(f, fat, kFatSect);
  // Links count neighbouring sectors from `from` on. chain(2, 3) stores 3 and 4 in slots 2 and 3
  // and kEnd in slot 4; a count of zero stores nothing.
  auto chain = [&](size_t from, size_t count) {
    for (size_t k = from; k < from + count; ++k) store_le32(f, fat + 4 * k, k + 1 < from + count ? uint32_t(k + 1) : kEnd);
  };
  chain(1, dirs);
  chain(first_data, data_sectors);
  for (size_t e = 0; e < entries.size(); ++e) {
    const Entry& en = entries[e];
    const size_t at = header + size + 128 * e;
    for (size_t i = 0; i < en.name.size(); ++i) store_le16(f, at + 2 * i, en.name[i]);
    // The length is in bytes and includes the closing zero unit: "Inner" gives 2 * (5 + 1) = 12.
    store_le16(f, at + 64, en.name_len >= 0 ? uint32_t(en.name_len) : uint32_t(2 * (en.name.size() + 1)));
    f[at + 66] = char(en.type);
    // Turns the relative start into a sector number by adding the FAT and directory sectors; kEnd
    // must pass through as it is.
    store_le32(f, at + 116, en.start == kEnd ? kEnd : uint32_t(first_data + en.start));
    store_le64(f, at + 120, en.size);
  }
  f.replace(header + first_data * size, data.size(), data);
  return f;
}

// The FAT entry offset of sector k in a hand-made file of 512-byte sectors.
size_t fat_slot(size_t k) { return 512 + 4 * k; }

// Returns "unchanged" when the reader reports no error, which is how the tests see success. With
// `out` the caller can also look at the streams that were read before a failure.
std::string read_error(const std::string& file, OleFile* out = nullptr) {
  OleFile f;
  std::string error = "unchanged";
  read_olecf(file, out ? *out : f, &error);
  return error;
}

}  // namespace

TEST(CompoundFileWriter, SmallAndBigStreamLayouts) {
  const std::string small = written(streams({{"a", "0123456789"}}));
  ASSERT_EQ(small.size(), 2560u);
  EXPECT_EQ(le32(small, 0x2C), 1u);
  EXPECT_EQ(le32(small, 0x30), 2u) << "directory";
  EXPECT_EQ(le32(small, 0x3C), 1u) << "mini FAT";
  EXPECT_EQ(le32(small, 0x4C), 3u) << "FAT";
  // The file is the header and four sectors: 0 the mini stream, 1 the mini FAT, 2 the directory, 3
  // the FAT. That gives 512 * 5 = 2,560 bytes.
  const size_t fat = 512 + 512 * 3, dir = 512 + 512 * 2;
  EXPECT_EQ(le32(small, fat), kEnd);
  EXPECT_EQ(le32(small, fat + 4), kEnd);
  EXPECT_EQ(le32(small, fat + 8), kEnd);
  EXPECT_EQ(le32(small, fat + 12), kFatSect);
  // The root entry holds the place of the mini stream. Its size is 64 because the ten bytes take
  // one whole mini sector, while the stream's own entry keeps 10 and starts at mini sector 0.
  EXPECT_EQ(le32(small, dir + 116), 0u);
  EXPECT_EQ(le32(small, dir + 120), 64u);
  EXPECT_EQ(le32(small, dir + 128 + 116), 0u);
  EXPECT_EQ(le32(small, dir + 128 + 120), 10u);
  EXPECT_EQ(small.substr(512, 10), "0123456789");

  // 5,000 bytes take ten sectors (0 to 9), then come the directory in 10 and the FAT in 11, so 512
  // * 13 = 6,656 bytes with the header.
  const std::string big = written(streams({{"b", std::string(5000, 'x')}}));
  ASSERT_EQ(big.size(), 6656u);
  EXPECT_EQ(le32(big, 0x30), 10u);
  EXPECT_EQ(le32(big, 0x4C), 11u);
  EXPECT_EQ(le32(big, 0x3C), kEnd);
  EXPECT_EQ(le32(big, 512 + 512 * 10 + 116), kEnd) << "root without a mini stream";
  EXPECT_EQ(le32(big, 512 + 512 * 11 + 4 * 9), kEnd) << "last stream sector";
  EXPECT_EQ(le32(big, 512 + 512 * 11 + 4 * 8), 9u);
}

TEST(CompoundFileWriter, RoundTripsStreamsAtTheCutoff) {
  // The literal is split because a hex escape takes in all hex digits that follow, and the C of
  // CompObj is one.
  OleFile f = streams({{"\x01" "CompObj", "obj"},
                       {"small", std::string(4095, 's')},
                       {"big", sample_bytes(4096, 3)},
                       {"empty", ""},
                       {"CONTENTS", sample_bytes(70000, 4)}});
  f.clsid = std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10", 16);
  const std::string file = written(f);
  // The 4095-byte stream lies in the mini stream, the 4096-byte one in sectors.
  const size_t dir = 512 + 512 * le32(file, 0x30);
  EXPECT_EQ(le32(file, dir + 2 * 128 + 116), 1u) << "mini sector after the 64 bytes of CompObj";
  EXPECT_EQ(le32(file, dir + 4 * 128 + 116), kEnd) << "empty stream";
  OleFile back;
  std::string error;
  ASSERT_TRUE(read_olecf(file, back, &error)) << error;
  ASSERT_EQ(back.streams.size(), f.streams.size());
  for (size_t k = 0; k < f.streams.size(); ++k) {
    EXPECT_EQ(back.streams[k].name, f.streams[k].name);
    EXPECT_TRUE(back.streams[k].data == f.streams[k].data) << f.streams[k].name;
  }
  EXPECT_EQ(back.clsid, f.clsid);
  // A class id of sixteen zero bytes reads back as an empty string, the same as no class id.
  f.clsid = std::string(16, '\0');
  ASSERT_TRUE(read_olecf(written(f), back));
  EXPECT_EQ(back.clsid, "");
  EXPECT_EQ(back.find_stream("CONTENTS"), 4);
  EXPECT_EQ(back.find_stream("contents"), -1);
  EXPECT_EQ(OleFile{}.find_stream("CONTENTS"), -1);
}

TEST(CompoundFileWriter, FatAndDifatSectorCounts) {
  // One big stream of B sectors plus one directory sector: S = B + 1 other sectors.
  struct Case {
    uint64_t others, fats, difats;
  };
  // The header lists 109 FAT sectors of 128 slots each, 13,952 sectors in all: exactly 13,843 +
  // 109. One sector more needs a 110th FAT sector, and with it a DIFAT sector to list it.
  for (const Case& c : {Case{13843, 109, 0}, Case{13844, 110, 1}}) {
    OleFile f = streams({{"data", std::string(size_t(512 * (c.others - 1)), 'd')}});
    // A single different byte, in sector 195 of the stream, lets the comparison notice sectors
    // read in a wrong order; otherwise they would all be alike.
    f.streams[0].data[100000] = 'e';
    const std::string file = written(f);
    EXPECT_EQ(le32(file, 0x2C), c.fats);
    EXPECT_EQ(le32(file, 0x48), c.difats);
    EXPECT_EQ(file.size(), 512 * (1 + c.others + c.fats + c.difats));
    OleFile back;
    std::string error;
    ASSERT_TRUE(read_olecf(file, back, &error)) << error;
    ASSERT_EQ(back.streams.size(), 1u);
    EXPECT_TRUE(back.streams[0].data == f.streams[0].data);
  }
}

TEST(CompoundFileWriter, SiblingTreeAndRefusals) {
  // Siblings are ordered by name length first and then without regard to case, so the order is A,
  // b, ab. The middle one, b, becomes the root's child, with A on its left and ab on its right.
  const std::string file = written(streams({{"b", "1"}, {"A", "2"}, {"ab", "3"}}));
  const size_t dir = 512 + 512 * le32(file, 0x30);
  EXPECT_EQ(le32(file, dir + 76), 1u) << "root child: b";
  EXPECT_EQ(le32(file, dir + 128 + 68), 2u) << "b's left: A";
  EXPECT_EQ(le32(file, dir + 128 + 72), 3u) << "b's right: ab";
  EXPECT_EQ(le32(file, dir + 2 * 128 + 68), kFree);
  // a and A compare equal and keep their order: the tree's node is the second.
  const std::string same = written(streams({{"a", "1"}, {"A", "2"}}));
  EXPECT_EQ(le32(same, 512 + 512 * le32(same, 0x30) + 76), 2u);

  // The stale text shows that a refused write also empties the output.
  std::string out = "stale", error;
  EXPECT_FALSE(write_olecf(OleFile{}, out, &error));
  EXPECT_EQ(error, "refusing to write an empty compound file");
  EXPECT_EQ(out, "");
  EXPECT_FALSE(write_olecf(streams({{"ok", "1"}, {"", "2"}}), out, &error));
  EXPECT_EQ(error, "stream with an empty name");
  // The name field has 64 bytes: 31 two-byte units and the closing zero fill it, a 32nd unit does
  // not fit.
  EXPECT_FALSE(write_olecf(streams({{std::string(32, 'n'), "1"}}), out, &error));
  EXPECT_EQ(error, "stream name too long: " + std::string(32, 'n'));
  EXPECT_TRUE(write_olecf(streams({{std::string(31, 'n'), "1"}}), out, &error));
}

TEST(CompoundFileReader, HeaderChecks) {
  const std::string good = written(streams({{"a", "1"}}));
  auto with16 = [&](size_t at, uint32_t v) {
    std::string f = good;
    store_le16(f, at, v);
    return f;
  };
  std::string wrong_sig = good;
  wrong_sig[7] = 0;
  std::string bad_fat = good;
  // Sector 1000 lies far past the end of this four-sector file.
  store_le32(bad_fat, 0x4C, 1000);
  std::string bad_dir = good;
  store_le32(bad_dir, 0x30, 1000);
  std::string no_fat = good;
  store_le32(no_fat, 0x2C, 0);
  std::string bad_difat = good;
  // 200 FAT sectors are more than the 109 the header can list, so the reader has to follow the
  // DIFAT chain, whose first sector is then out of range.
  store_le32(bad_difat, 0x2C, 200);
  store_le32(bad_difat, 0x44, 1000);
  struct Case {
    const char* what;
    std::string file, error;
  };
  const Case cases[] = {
      {"511 bytes", good.substr(0, 511), "not an OLE compound file"},
      {"signature", wrong_sig, "not an OLE compound file"},
      {"sector shift 6", with16(0x1E, 6), "implausible sector shift"},
      {"sector shift 21", with16(0x1E, 21), "implausible sector shift"},
      {"mini sector shift 1", with16(0x20, 1), "implausible sector shift"},
      {"mini shift above sector shift", with16(0x20, 10), "implausible sector shift"},
      {"FAT sector out of range", bad_fat, "FAT sector out of range"},
      {"DIFAT sector out of range", bad_difat, "DIFAT sector out of range"},
      {"no FAT", no_fat, "empty file allocation table"},
      {"directory out of range", bad_dir, "unreadable directory chain"},
      {"good", good, "unchanged"},
  };
  for (const Case& c : cases) EXPECT_EQ(read_error(c.file), c.error) << c.what;
}

TEST(CompoundFileReader, FlatListOfStreamEntries) {
  // hand_file() sets no child or sibling links, so the reader can find these streams just by going
  // through the directory entries one after another. "Inner" and the last entry start at the same
  // sector, and the shorter size cuts the data to "nes".
  const std::string data = "nested stream data";
  const std::vector<Entry> entries = {
      {u"Root Entry", 5},
      {u"Storage", 1},
      {u"Inner", 2, 0, data.size()},
      {u"zero", 2, 0, 4, 0},  // name lengths 0, 1 and 66 are passed over
      {u"one", 2, 0, 4, 1},
      {u"long", 2, 0, 4, 66},
      {u"\u0100x", 2, 0, 3},  // a unit above 255 reads as "?"
  };
  for (int shift : {9, 12, 7}) {  // version 3, version 4, 128-byte sectors after a 512-byte header
    OleFile f;
    std::string error;
    ASSERT_TRUE(read_olecf(hand_file(shift, entries, data), f, &error)) << shift << ": " << error;
    ASSERT_EQ(f.streams.size(), 2u) << shift;
    EXPECT_EQ(f.streams[0].name, "Inner");
    EXPECT_EQ(f.streams[0].data, data);
    EXPECT_EQ(f.streams[1].name, "?x");
    EXPECT_EQ(f.streams[1].data, "nes");
  }
}

TEST(CompoundFileReader, DamagedSizesAndChains) {
  // A size beyond 64 times the file fails after the streams before it.
  std::vector<Entry> entries = {{u"Root Entry", 5}, {u"first", 2, 0, 4}, {u"huge", 2, 0, uint64_t(1) << 40}};
  OleFile f;
  // The file has 2,048 bytes, so its limit is 131,072, far below the 2^40 claimed.
  EXPECT_EQ(read_error(hand_file(9, entries, "data"), &f), "implausible stream size for huge");
  ASSERT_EQ(f.streams.size(), 1u);
  EXPECT_EQ(f.streams[0].name, "first");

  // Entries sharing one long chain cannot together claim more than 64 times the
  // file: 80 entries over one 1 MiB chain stop after about 64 of them.
  std::vector<Entry> many = {{u"Root Entry", 5}};
  const std::string chain(1 << 20, 'c');
  for (int k = 0; k < 80; ++k) many.push_back({u"s", 2, 0, chain.size()});
  const std::string big = hand_file(12, many, chain);
  EXPECT_EQ(read_error(big, &f), "implausible stream size for s");
  // The file has 4,096 * 261 = 1,069,056 bytes; 64 times that holds 65.25 chains of 1,048,576, so
  // 65 streams are read and the 66th fails. f held a stream from the check above, so the count
  // also shows that a read starts with an empty list.
  EXPECT_EQ(f.streams.size(), 64 * big.size() / chain.size());
  // A caller's budget below that stops them sooner.
  std::string error;
  // The budget is inclusive: three chains use it up exactly and the fourth fails.
  EXPECT_FALSE(read_olecf(big, f, &error, 3 * chain.size()));
  EXPECT_EQ(error, "implausible stream size for s");
  EXPECT_EQ(f.streams.size(), 3u);

  // A chain that loops back on itself, and one that ends early.
  std::string loop = hand_file(9, {{u"Root Entry", 5}, {u"loop", 2, 0, 100000}}, std::string(1024, 'l'));
  // The data lies in sectors 2 and 3, and slot 3 now points back to 2. The claimed 100,000 bytes
  // stay under the limit of 64 * 2,560, so it is the chain that fails and not the size check.
  store_le32(loop, fat_slot(3), 2);
  EXPECT_EQ(read_error(loop), "unreadable stream loop");
  EXPECT_EQ(read_error(hand_file(9, {{u"Root Entry", 5}, {u"short", 2, 0, 2000}}, std::string(1024, 's'))),
            "unreadable stream short");
  // The mini stream must hold the whole of a small stream's sectors.
  std::string mini = written(streams({{"m", "abc"}}));
  // The mini stream holds one mini sector, number 0, so a start at 5 lies outside it.
  store_le32(mini, 512 + 512 * 2 + 128 + 116, 5);
  EXPECT_EQ(read_error(mini), "unreadable stream m");
  std::string root = written(streams({{"m", "abc"}}));
  // The root now claims 4,096 bytes for the mini stream, but its chain has one sector of 512.
  store_le64(root, 512 + 512 * 2 + 120, 4096);
  EXPECT_EQ(read_error(root), "unreadable mini-stream");
}
