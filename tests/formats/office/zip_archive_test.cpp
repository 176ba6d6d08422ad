#include "formats/office/zip_archive.h"

#include <gtest/gtest.h>

#include <cstring>

#include "formats/little_endian.h"
#include "formats/office/deflate_test_support.h"
#include "formats/office/inflate.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

std::string end_record(uint16_t count, uint32_t cd_size, uint32_t cd_offset, uint16_t comment = 0) {
  std::string s(22, '\0');
  store_le32(s, 0, 0x06054B50u);
  store_le16(s, 8, count);
  store_le16(s, 10, count);
  store_le32(s, 12, cd_size);
  store_le32(s, 16, cd_offset);
  store_le16(s, 20, comment);
  return s;
}

// A stored entry written by hand: local header, data, and its central header
// with the given flags and extra field. Offsets of the parts are returned.
struct HandZip {
  std::string locals, central;
  int count = 0;
  void add(const std::string& name, const std::string& data, uint16_t flags = 0, const std::string& extra = "",
           uint32_t usize = 0xFFFFFFFEu, uint32_t csize = 0xFFFFFFFEu, uint32_t offset = 0xFFFFFFFEu) {
    const uint32_t local = uint32_t(locals.size());
    std::string lh(30, '\0');
    store_le32(lh, 0, 0x04034B50u);
    store_le16(lh, 26, uint32_t(name.size()));
    locals += lh + name + data;
    std::string ch(46, '\0');
    store_le32(ch, 0, 0x02014B50u);
    store_le16(ch, 8, flags);
    store_le16(ch, 12, 0x1234);
    store_le16(ch, 14, 0x5678);
    store_le32(ch, 16, crc32_update(bytes_of(data), data.size(), 0));
    store_le32(ch, 20, csize == 0xFFFFFFFEu ? uint32_t(data.size()) : csize);
    store_le32(ch, 24, usize == 0xFFFFFFFEu ? uint32_t(data.size()) : usize);
    store_le16(ch, 28, uint32_t(name.size()));
    store_le16(ch, 30, uint32_t(extra.size()));
    store_le32(ch, 42, offset == 0xFFFFFFFEu ? local : offset);
    central += ch + name + extra;
    ++count;
  }
  std::string finish(int claimed = -1) const {
    return locals + central +
           end_record(uint16_t(claimed < 0 ? count : claimed), uint32_t(central.size()), uint32_t(locals.size()));
  }
};

std::string u64le(uint64_t v) {
  std::string s(8, '\0');
  for (int i = 0; i < 8; ++i) s[size_t(i)] = char((v >> (8 * i)) & 0xFF);
  return s;
}

std::string read_error(const std::string& archive, size_t* count = nullptr) {
  std::vector<ZipEntry> entries;
  std::string error = "unchanged";
  read_zip(archive, entries, &error);
  if (count) *count = entries.size();
  return error;
}

}  // namespace

TEST(ZipReader, FindsTheEndRecord) {
  std::vector<ZipEntry> entries;
  std::string error;
  EXPECT_FALSE(read_zip(std::string(21, '\0'), entries, &error));
  EXPECT_EQ(error, "file too small to be a ZIP");
  EXPECT_TRUE(read_zip(end_record(0, 0, 0), entries, &error));
  EXPECT_TRUE(entries.empty());

  // A signature inside the last 21 bytes is not an end record.
  std::string tail(30, '\0');
  store_le32(tail, 12, 0x06054B50u);
  EXPECT_FALSE(read_zip(tail, entries, &error));
  EXPECT_EQ(error, "no end-of-central-directory record (not a ZIP)");

  // Within reach of the longest comment, and just beyond it.
  HandZip z;
  z.add("a", "alpha");
  const std::string archive = z.finish();
  EXPECT_TRUE(read_zip(archive + std::string(65535, 'c'), entries, &error));
  EXPECT_EQ(entries.size(), 1u);
  EXPECT_FALSE(read_zip(archive + std::string(65536, 'c'), entries, &error));

  // Of two end records the one nearer the end wins: here it claims no entries.
  const std::string two = archive + end_record(0, 0, 0);
  EXPECT_TRUE(read_zip(two, entries, &error));
  EXPECT_TRUE(entries.empty());
}

TEST(ZipReader, ChecksEachEntry) {
  struct Case {
    const char* what;
    std::string archive;
    std::string error;  // "unchanged" when the read succeeds
    size_t entries;
  };
  HandZip good;
  good.add("a", "alpha");
  good.add("b", "beta");

  HandZip encrypted_dir;
  encrypted_dir.add("d/", "", 1);
  HandZip damaged_dir;  // a directory's local header is never looked at
  damaged_dir.add("d/", "", 0, "", 0, 0, 0x7FFFFFFF);
  HandZip empty_name;  // a file, so its bad local header counts
  empty_name.add("", "x", 0, "", 0xFFFFFFFEu, 0xFFFFFFFEu, 0x7FFFFFFF);
  HandZip past;
  past.add("a", "alpha", 0, "", 0xFFFFFFFEu, 1000);
  HandZip method;
  method.add("a", "alpha");
  store_le16(method.central, 10, 12);
  HandZip crc;
  crc.add("a", "alpha");
  crc.central[16] ^= 1;
  HandZip bit3;  // sizes in a trailing descriptor: the central directory's count
  bit3.add("a", "alpha", 8);

  std::string deflated_archive;
  {
    ZipWriter w;
    w.add("t", "some text some text");
    deflated_archive = w.finish();
  }
  std::string wrong_size = deflated_archive;
  store_le32(wrong_size, wrong_size.size() - 22 - 47 + 24, 18);  // central uncompressed size

  std::string cd_past = good.finish();
  store_le32(cd_past, cd_past.size() - 6, uint32_t(cd_past.size() + 1));
  std::string cd_at_end = end_record(0, 0, 22);
  std::string cd_at_end_claimed = end_record(1, 0, 22);
  std::string runs_past = good.finish();
  store_le16(runs_past, good.locals.size() + 32, 500);  // first comment length

  const Case cases[] = {
      {"two entries", good.finish(), "unchanged", 2},
      {"claimed count beyond the headers", good.finish(3), "malformed central directory entry", 2},
      {"claimed count below the headers", good.finish(1), "unchanged", 1},
      {"central directory offset past the end", cd_past, "central directory offset past end of file", 0},
      {"offset at the end with no entries", cd_at_end, "unchanged", 0},
      {"offset at the end with one entry", cd_at_end_claimed, "malformed central directory entry", 0},
      {"comment past the end", runs_past, "central directory entry runs past end of file", 0},
      {"encrypted directory", encrypted_dir.finish(), "encrypted ZIP entries are not supported", 0},
      {"directory with a damaged local header", damaged_dir.finish(), "unchanged", 1},
      {"empty name is a file", empty_name.finish(), "bad local header for ", 0},
      {"data past the end", past.finish(), "entry data runs past end of file: a", 0},
      {"unknown method", method.finish(), "unsupported compression method in a", 0},
      {"CRC differs", crc.finish(), "CRC mismatch in a", 0},
      {"data descriptor flag", bit3.finish(), "unchanged", 1},
      {"inflated size differs from the recorded one", wrong_size, "could not inflate t", 0},
  };
  for (const Case& c : cases) {
    size_t count = 0;
    EXPECT_EQ(read_error(c.archive, &count), c.error) << c.what;
    EXPECT_EQ(count, c.entries) << c.what;
  }
}

TEST(ZipReader, Zip64ExtraAndEndRecords) {
  // The extra block holds the uncompressed size only; the compressed size and
  // offset fields are 0xFFFFFFFF too but the block is too short for them, so
  // their 32-bit values stay: the compressed size is then 4 GiB - 1 and runs past.
  const std::string data = "zip64 content";
  std::string block = std::string("\x01\x00\x08\x00", 4) + u64le(data.size());
  HandZip partial;
  partial.add("p", data, 0, std::string("\x99\x99\x00\x00", 4) + block, 0xFFFFFFFFu, 0xFFFFFFFFu);
  EXPECT_EQ(read_error(partial.finish()), "entry data runs past end of file: p");

  // The full block supplies all three values.
  std::string full = std::string("\x01\x00\x18\x00", 4) + u64le(data.size()) + u64le(data.size()) + u64le(0);
  HandZip complete;
  complete.add("f", data, 0, full, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu);
  std::vector<ZipEntry> entries;
  ASSERT_TRUE(read_zip(complete.finish(), entries));
  EXPECT_EQ(entries[0].data, data);

  // A ZIP64 end record and locator replace the count and offset of the end record.
  HandZip z;
  z.add("a", "alpha");
  z.add("b", "beta");
  std::string body = z.locals + z.central;
  std::string record(56, '\0');
  store_le32(record, 0, 0x06064B50u);
  record.replace(32, 8, u64le(2));
  record.replace(48, 8, u64le(z.locals.size()));
  std::string locator(20, '\0');
  store_le32(locator, 0, 0x07064B50u);
  locator.replace(8, 8, u64le(body.size()));
  std::string archive = body + record + locator + end_record(0xFFFF, 0xFFFFFFFFu, 0xFFFFFFFFu);
  ASSERT_TRUE(read_zip(archive, entries));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].data, "beta");
}

TEST(ZipWriter, RoundTripsAndCopiesStoredBytes) {
  ZipWriter w;
  const std::string text = sample_bytes(20000, 5);
  ZipEntry dated;
  dated.dos_time = 0x6B2D;
  dated.dos_date = 0x5A91;
  w.add("word/document.xml", text, &dated);
  w.add("empty", "");
  const std::string first = w.finish();
  std::vector<ZipEntry> entries;
  ASSERT_TRUE(read_zip(first, entries));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "word/document.xml");
  EXPECT_EQ(entries[0].data, text);
  EXPECT_EQ(entries[0].method, 8);
  EXPECT_EQ(entries[0].dos_time, 0x6B2D);
  EXPECT_EQ(entries[0].dos_date, 0x5A91);
  EXPECT_EQ(entries[1].data, "");
  EXPECT_EQ(entries[1].dos_date, 0x0021);
  EXPECT_EQ(entries[1].dos_time, 0);

  // Copies reproduce the archive byte for byte.
  ZipWriter copy;
  for (const ZipEntry& e : entries) copy.add_copy(e);
  EXPECT_TRUE(copy.finish() == first);

  EXPECT_EQ(find_zip_entry(entries, "empty"), 1);
  EXPECT_EQ(find_zip_entry(entries, "EMPTY"), -1);
  entries.push_back(entries[1]);
  EXPECT_EQ(find_zip_entry(entries, "empty"), 1);
  EXPECT_EQ(find_zip_entry({}, "empty"), -1);
}

TEST(ZipWriter, RefusesWhatItsFieldsCannotHold) {
  ZipWriter w;
  w.add(std::string(65536, 'n'), "x");
  EXPECT_EQ(w.finish(), "");
  ZipWriter ok;
  ok.add(std::string(65535, 'n'), "x");
  std::vector<ZipEntry> entries;
  ASSERT_TRUE(read_zip(ok.finish(), entries));
  EXPECT_EQ(entries[0].name.size(), 65535u);
}

// The content budget of an archive: 64 times its size between 64 MiB and 1 GiB.
TEST(ZipReader, ContentBudget) {
  EXPECT_EQ(zip_content_budget(0), uint64_t(64) << 20);
  EXPECT_EQ(zip_content_budget(1 << 20), uint64_t(64) << 20);
  EXPECT_EQ(zip_content_budget(2 << 20), uint64_t(128) << 20);
  EXPECT_EQ(zip_content_budget(uint64_t(1) << 40), uint64_t(1) << 30);
}

// An entry that inflates far past its archive (a 500 MB text in a 511 KB
// package took a gigabyte) fails once it reaches the budget.
TEST(ZipReader, AnEntryInflatingPastTheBudgetFailsThere) {
  const std::string big((zip_content_budget(0) + (1 << 20)), 'x');
  for (bool size_known : {true, false}) {
    ZipWriter w;
    w.add("small", "fine");
    w.add("word/document.xml", big);
    std::string archive = w.finish();
    if (!size_known) {
      // Sizes of 0 in the central directory: no size to check the inflated length against.
      const size_t central = archive.rfind(std::string("PK\1\2", 4));
      std::memset(&archive[central + 24], 0, 4);
    }
    std::vector<ZipEntry> entries;
    std::string error;
    EXPECT_FALSE(read_zip(archive, entries, &error));
    EXPECT_EQ(error, "archive content beyond the size limit at word/document.xml") << size_known;
    EXPECT_EQ(entries.size(), 1u);
  }
}

// Central headers may all point at one entry's data: together they may not
// make the reader hold more than the content budget.
TEST(ZipReader, SharedDataIsBoundedOverTheWholeArchive) {
  HandZip z;
  const std::string data(1 << 20, 'd');
  z.add("shared", data);
  const std::string central = z.central;
  for (int k = 1; k < 300; ++k) {
    z.central += central;
    ++z.count;
  }
  std::vector<ZipEntry> entries;
  std::string error;
  const std::string archive = z.finish();
  EXPECT_FALSE(read_zip(archive, entries, &error));
  EXPECT_EQ(error, "archive content beyond the size limit at shared");
  EXPECT_EQ(entries.size(), zip_content_budget(archive.size()) / (2 << 20));
}
