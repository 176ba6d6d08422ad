// Python's zlib as an independent DEFLATE implementation, both ways.
#include <gtest/gtest.h>

#include "formats/office/deflate.h"
#include "formats/office/deflate_test_support.h"
#include "formats/office/inflate.h"
#include "support/oracle.h"
#include "support/scratch_folder.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

// 70000 is more than the 65535 bytes one stored DEFLATE block can hold, so level 0 needs at least
// two blocks there. Size 0 covers a stream with no content.
const size_t kSizes[] = {0, 1, 100, 5000, 70000, 400000};

// The name, such as in3t or in3r, must have no dot: the first script skips names with a dot and
// finds the streams by adding .z and .raw.
std::string sample_name(size_t i, bool random_only) {
  return "in" + std::to_string(i) + (random_only ? "r" : "t");
}

}  // namespace

TEST(ZlibOracle, PythonReadsOurStreams) {
  QV_NEED_ORACLE(have_python_module("zlib"), "python3 zlib");
  ScratchFolder dir;
  for (size_t i = 0; i < std::size(kSizes); ++i) {
    for (bool r : {false, true}) {
      // Adding r gives each of the 12 inputs its own seed: i = 3 gives 93 and 94.
      const std::string input = sample_bytes(kSizes[i], uint32_t(i * 31 + r), r);
      dir.write(sample_name(i, r), input);
      dir.write(sample_name(i, r) + ".z", zlib_compress(bytes_of(input), input.size()));
      dir.write(sample_name(i, r) + ".raw", deflate_raw(bytes_of(input), input.size()));
    }
  }
  // Window bits of -15 make zlib expect raw DEFLATE with no header or trailer. A zlib stream ends
  // in the Adler-32 of the uncompressed data, high byte first, which the script also compares
  // directly.
  const CommandResult res = run_python(R"(
import sys, os, zlib
d = sys.argv[1]
bad = []
for name in sorted(os.listdir(d)):
    if '.' in name: continue
    data = open(os.path.join(d, name), 'rb').read()
    z = open(os.path.join(d, name + '.z'), 'rb').read()
    raw = open(os.path.join(d, name + '.raw'), 'rb').read()
    if zlib.decompress(z) != data: bad.append(name + '.z')
    if zlib.decompress(raw, -15) != data: bad.append(name + '.raw')
    if zlib.adler32(data) != int.from_bytes(z[-4:], 'big'): bad.append(name + ' adler')
print('bad', *bad) if bad else print('ok')
)", "'" + dir.path() + "'");
  EXPECT_EQ(res.output, "ok\n");
}

TEST(ZlibOracle, WeReadPythonStreamsAtEveryLevelAndStrategy) {
  QV_NEED_ORACLE(have_python_module("zlib"), "python3 zlib");
  ScratchFolder dir;
  for (size_t i = 0; i < std::size(kSizes); ++i)
    for (bool r : {false, true}) dir.write(sample_name(i, r), sample_bytes(kSizes[i], uint32_t(i * 17 + r), r));
  // Levels 0, 1 and 9 with the default strategy, then fixed codes and RLE; each
  // as zlib and as raw DEFLATE, and the checksums.
  const CommandResult res = run_python(R"(
import sys, os, zlib
d = sys.argv[1]
for name in sorted(os.listdir(d)):
    data = open(os.path.join(d, name), 'rb').read()
    for tag, level, strategy in (('l0', 0, 0), ('l1', 1, 0), ('l9', 9, 0),
                                 ('fixed', 6, zlib.Z_FIXED), ('rle', 6, zlib.Z_RLE)):
        for wbits, kind in ((15, 'z'), (-15, 'raw')):
            c = zlib.compressobj(level, zlib.DEFLATED, wbits, 8, strategy)
            open(os.path.join(d, name + '.' + tag + '.' + kind), 'wb').write(c.compress(data) + c.flush())
    open(os.path.join(d, name + '.sums'), 'w').write('%d %d' % (zlib.crc32(data), zlib.adler32(data)))
print('ok')
)", "'" + dir.path() + "'");
  // The script lists the folder before it writes, so its own files are not taken as inputs. Each
  // of the 12 inputs gets 10 streams and a .sums file, which the reads below need.
  ASSERT_EQ(res.output, "ok\n");
  int checked = 0;
  for (size_t i = 0; i < std::size(kSizes); ++i) {
    for (bool r : {false, true}) {
      const std::string name = sample_name(i, r), input = dir.read(name);
      for (const char* tag : {"l0", "l1", "l9", "fixed", "rle"}) {
        std::string out;
        const std::string z = dir.read(name + "." + tag + ".z");
        EXPECT_TRUE(zlib_uncompress(z.data(), z.size(), out, input.size())) << name << " " << tag;
        EXPECT_EQ(out, input) << name << " " << tag;
        const std::string raw = dir.read(name + "." + tag + ".raw");
        // out still holds the zlib result here, so the comparison after this call also shows that
        // old content is replaced, not added to.
        EXPECT_TRUE(inflate_raw(bytes_of(raw), raw.size(), out)) << name << " " << tag;
        EXPECT_EQ(out, input) << name << " " << tag;
        ++checked;
      }
      const std::string sums = dir.read(name + ".sums");
      // CRC-32 starts from 0 and Adler-32 from 1, so the empty input gives the text "0 1".
      EXPECT_EQ(sums, std::to_string(crc32_update(bytes_of(input), input.size(), 0)) + " " +
                          std::to_string(adler32(input.data(), input.size(), 1)));
    }
  }
  // 6 sizes, 2 kinds and 5 tags make 60 rounds, each with a zlib and a raw stream.
  EXPECT_EQ(checked, int(std::size(kSizes)) * 2 * 5);
}
