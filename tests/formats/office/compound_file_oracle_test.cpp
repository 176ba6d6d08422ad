// olefile as an independent compound-file reader, and LibreOffice as an
// independent writer (a Word 97 document is a compound file).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "core/checksums.h"
#include "formats/office/compound_file.h"
#include "formats/office/deflate_test_support.h"
#include "support/oracle.h"
#include "support/scratch_folder.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

// One line per stream: the name in hex, the size and the CRC-32, sorted.
const char* kListStreams = R"(
import sys, olefile, zlib
o = olefile.OleFileIO(sys.argv[1])
lines = []
for path in o.listdir(streams=True, storages=False):
    data = o.openstream(path).read()
    lines.append('%s %d %d' % (path[-1].encode('latin-1').hex(), len(data), zlib.crc32(data)))
print('clsid', o.root.clsid)
print('\n'.join(sorted(lines)))
)";

// Gives the streams in the format that kListStreams prints, so that the two texts can be compared
// whole: lower-case hex as Python's hex() writes it, the CRC as an unsigned decimal, and a newline
// after each line, which equals the script's join plus the newline of its print.
std::string our_listing(const OleFile& f) {
  std::vector<std::string> lines;
  for (const OleStream& s : f.streams) {
    std::string hex;
    // The loop variable is unsigned so that c >> 4 stays within 0 to 15; a signed byte above 127
    // would index before the digit table.
    for (unsigned char c : s.name) {
      static const char* d = "0123456789abcdef";
      hex.push_back(d[c >> 4]);
      hex.push_back(d[c & 15]);
    }
    lines.push_back(hex + " " + std::to_string(s.data.size()) + " " + std::to_string(crc32(s.data)));
  }
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

}  // namespace

TEST(CompoundFileOracle, OlefileReadsOurFiles) {
  QV_NEED_ORACLE(have_python_module("olefile"), "python3-olefile");
  ScratchFolder dir;
  OleFile f;
  // The first three fields of a class id are stored little-endian: 52 1E 3B 6A prints as 6A3B1E52,
  // while the last eight bytes print in stored order.
  f.clsid = from_hex("52 1E 3B 6A 4D 9C 1A 4F B7 E3 2D 5C 8F 0A 9E 61");
  f.streams = {{"\x01" "CompObj", "compobj"},     {"\x03" "EPRINT", sample_bytes(9000, 1)},
               {"CONTENTS", sample_bytes(3000, 2)}, {"empty", ""},
               {"Big", sample_bytes(300000, 3, true)}, {"a", "x"}};
  // s0 is empty and s29 has 2,900 bytes. With the root that makes 37 directory entries, ten
  // sectors of four, and a mini stream longer than one mini FAT sector of 128 entries can map
  // (8,192 bytes).
  for (int k = 0; k < 30; ++k) f.streams.push_back({"s" + std::to_string(k), std::string(size_t(k * 100), 'k')});
  std::string bytes, error;
  ASSERT_TRUE(write_olecf(f, bytes, &error)) << error;
  const CommandResult res = run_python(kListStreams, "'" + dir.write("ours.bin", bytes) + "'");
  EXPECT_TRUE(res.output == "clsid 6A3B1E52-9C4D-4F1A-B7E3-2D5C8F0A9E61\n" + our_listing(f)) << res.output;
}

TEST(CompoundFileOracle, WeReadLibreOfficeDocuments) {
  QV_NEED_ORACLE(have_python_module("olefile"), "python3-olefile");
  QV_NEED_ORACLE(have_program("soffice"), "LibreOffice Writer");
  ScratchFolder dir;
  std::string text;
  for (int k = 0; k < 400; ++k) text += "Line " + std::to_string(k) + " of a document with some words in it.\n";
  const std::string txt = dir.write("note.txt", text);
  // The profile inside the scratch folder keeps the conversion apart from a LibreOffice that
  // already runs under the user's default profile.
  const CommandResult conv = run_command("cd '" + dir.path() + "' && soffice -env:UserInstallation=file://" +
                                         dir.path() + "/profile --headless --convert-to 'doc:MS Word 97' " +
                                         "--outdir '" + dir.path() + "' '" + txt + "' >/dev/null 2>&1");
  ASSERT_EQ(conv.status, 0);
  const std::string doc = dir.read("note.doc");
  OleFile f;
  std::string error;
  ASSERT_TRUE(read_olecf(doc, f, &error)) << error;
  EXPECT_GE(f.find_stream("WordDocument"), 0);
  const CommandResult res = run_python(kListStreams, "'" + dir.file("note.doc") + "'");
  // Drops the class id line, because our_listing covers the streams alone.
  const std::string listing = res.output.substr(res.output.find('\n') + 1);
  EXPECT_TRUE(listing == our_listing(f)) << listing << "\n---\n" << our_listing(f);
}
