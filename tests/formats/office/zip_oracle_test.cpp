// Python's zipfile and Info-ZIP's unzip as independent readers and writers.
#include <gtest/gtest.h>

#include <sstream>

#include "core/checksums.h"
#include "formats/office/deflate_test_support.h"
#include "formats/office/zip_archive.h"
#include "support/oracle.h"
#include "support/scratch_folder.h"

using namespace quorvane;
using namespace quorvane::test;

// One archive goes through two readers: testzip recomputes each entry's CRC-32, and unzip -t does
// its own pass over the same file on disk.
TEST(ZipOracle, OurArchivesPassZipfileAndUnzip) {
  QV_NEED_ORACLE(have_python_module("zipfile"), "python3 zipfile");
  QV_NEED_ORACLE(have_program("unzip"), "unzip");
  ScratchFolder dir;
  ZipWriter w;
  const std::string big = sample_bytes(200000, 9);
  w.add("[Content_Types].xml", "<Types/>");
  w.add("word/document.xml", big);
  // A name ending in a slash with no data is a directory to the readers, while empty.bin is a file
  // of size 0. Both count among the 5 entries expected below.
  w.add("word/media/", "");
  w.add("empty.bin", "");
  w.add("random.bin", sample_bytes(5000, 10, true));
  const std::string path = dir.write("ours.zip", w.finish());
  const CommandResult py = run_python(R"(
import sys, zipfile, zlib
z = zipfile.ZipFile(sys.argv[1])
print(z.testzip(), len(z.infolist()), zlib.crc32(z.read('word/document.xml')))
)", "'" + path + "'");
  // testzip returns None when no entry is damaged, so the line holds None, the count 5 and the
  // CRC-32 of the uncompressed text, with the spaces print puts between them.
  EXPECT_EQ(py.output, "None 5 " + std::to_string(crc32(big)) + "\n");
  const CommandResult uz = run_command("unzip -t '" + path + "' 2>&1");
  EXPECT_EQ(uz.status, 0) << uz.output;
  EXPECT_NE(uz.output.find("No errors detected"), std::string::npos) << uz.output;
}

TEST(ZipOracle, WeReadPythonArchives) {
  QV_NEED_ORACLE(have_python_module("zipfile"), "python3 zipfile");
  ScratchFolder dir;
  // zip64.zip: a ZIP64 extra field on one entry and 70,000 entries, which take a
  // ZIP64 end record; stream.zip: written to a pipe-like stream, so every entry
  // carries a data descriptor. Both hold a directory and stored and deflated
  // entries. The manifest lists name, size and CRC-32 of each entry.
  const CommandResult py = run_python(R"(
import sys, os, io, zipfile, zlib
d = sys.argv[1]
class Pipe(io.RawIOBase):
    def __init__(self, f): self.f = f
    def writable(self): return True
    def write(self, b): return self.f.write(b)
    def seekable(self): return False
def fill(z, many):
    z.mkdir('folder')
    z.writestr(zipfile.ZipInfo('stored.txt', (2020, 5, 17, 13, 25, 26)), b'stored ' * 50, zipfile.ZIP_STORED)
    z.writestr('deflated.xml', b'<w:p>text</w:p>' * 400, zipfile.ZIP_DEFLATED)
    with z.open('forced64.bin', 'w', force_zip64=True) as f:
        f.write(bytes(range(256)) * 40)
    for i in range(many):
        z.writestr('n/%05d' % i, b'%d' % i, zipfile.ZIP_STORED)
with zipfile.ZipFile(os.path.join(d, 'zip64.zip'), 'w') as z: fill(z, 70000)
with open(os.path.join(d, 'stream.zip'), 'wb') as raw:
    with zipfile.ZipFile(Pipe(raw), 'w', zipfile.ZIP_DEFLATED) as z: fill(z, 3)
for name in ('zip64.zip', 'stream.zip'):
    with zipfile.ZipFile(os.path.join(d, name)) as z, open(os.path.join(d, name + '.txt'), 'w') as m:
        for i in z.infolist():
            data = b'' if i.is_dir() else z.read(i)
            m.write('%s %d %d %d %d\n' % (i.filename, len(data), zlib.crc32(data), i.flag_bits & 8, i.compress_type))
print('ok')
)", "'" + dir.path() + "'");
  // The script prints ok as its last step, so without it the archives or manifests may be
  // incomplete and the test stops.
  ASSERT_EQ(py.output, "ok\n");
  for (const char* name : {"zip64.zip", "stream.zip"}) {
    std::vector<ZipEntry> entries;
    std::string error;
    ASSERT_TRUE(read_zip(dir.read(name), entries, &error)) << name << ": " << error;
    std::ostringstream ours;
    bool descriptors = false;
    for (const ZipEntry& e : entries) {
      // Fields and spacing must follow the script's manifest line: the flag prints as 0 or 8, and
      // a directory has size 0 and CRC 0.
      ours << e.name << ' ' << e.data.size() << ' ' << crc32(e.data) << ' ' << (e.flags & 8) << ' ' << e.method
           << '\n';
      descriptors |= (e.flags & 8) != 0;
    }
    // Comparing whole texts also checks the order of the entries. EXPECT_TRUE keeps a mismatch
    // from printing over 70,000 lines.
    EXPECT_TRUE(ours.str() == dir.read(std::string(name) + ".txt")) << name;
    EXPECT_EQ(descriptors, std::string(name) == "stream.zip");
    // fill writes four entries before its numbered ones: 4 + 70000 and 4 + 3. The first sum is
    // past 65535, the most a 16-bit entry count can hold.
    EXPECT_EQ(entries.size(), std::string(name) == "zip64.zip" ? 70004u : 7u);
    const int stored = find_zip_entry(entries, "stored.txt");
    ASSERT_GE(stored, 0);
    EXPECT_EQ(entries[size_t(stored)].data, [] {
      std::string s;
      for (int i = 0; i < 50; ++i) s += "stored ";
      return s;
    }());
    // DOS dates count years from 1980 above the month and day: 40 * 512 + 5 * 32 + 17 = 20657.
    EXPECT_EQ(entries[size_t(stored)].dos_date, (2020 - 1980) << 9 | 5 << 5 | 17);
    // DOS times hold seconds in steps of two, so the even 26 is stored as 13 without loss.
    EXPECT_EQ(entries[size_t(stored)].dos_time, 13 << 11 | 25 << 5 | 26 / 2);
  }
}
