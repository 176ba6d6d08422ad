/*
 * Checks how pictograms in a data folder become placed images, and in which order folders are
 * searched for data files. Each test makes a temporary home folder, points QUORVANE_HOME at it and
 * writes small files there for the lookups to find. The picture tests go from a name or a legacy
 * graphic to an image, directly and through the document reader. The last test puts files of the
 * same name in competing folders. The environment variable and the current folder belong to the
 * whole process, so these tests must not run side by side in threads.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "core/data_files.h"
#include "document/clipart.h"
#include "document/qvd_reader.h"

using namespace quorvane;
namespace fs = std::filesystem;

namespace {

// A data folder under QUORVANE_HOME for the duration of a test.
struct DataHome {
  fs::path root;
  DataHome() {
    // mkdtemp writes the unique name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char templ[] = "/tmp/qv_home_XXXXXX";
    root = mkdtemp(templ);
    fs::create_directories(root / "data/clipart/conditions");
    ::setenv("QUORVANE_HOME", root.c_str(), 1);
  }
  ~DataHome() {
    ::unsetenv("QUORVANE_HOME");
    fs::remove_all(root);
  }
  void write(const std::string& rel, const std::string& bytes) const {
    fs::create_directories((root / rel).parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // lookup opens it.
    std::ofstream(root / rel, std::ios::binary) << bytes;
  }
};

// Builds 29 bytes and no pixel data: signature 8, chunk length and type 8, width and height 8,
// five zero bytes. Sizes go high byte first, so 200 becomes 00 00 00 C8.
std::string png_header(uint32_t w, uint32_t h) {
  std::string b = "\x89PNG\r\n\x1a\n";
  // The explicit length keeps the leading zero bytes; as a plain C string this literal would be
  // empty.
  b += std::string("\0\0\0\x0dIHDR", 8);
  for (uint32_t v : {w, h})
    for (int s = 24; s >= 0; s -= 8) b += char((v >> s) & 0xFF);
  b += std::string(5, '\0');
  return b;
}

}  // namespace

TEST(Clipart, ImageFromPictogram) {
  DataHome home;
  home.write("data/clipart/conditions/flame.png", png_header(200, 100));
  // 24 bytes end right after the height, so the last five header bytes are lacking.
  home.write("data/clipart/conditions/tiny.png", png_header(1, 1).substr(0, 24));
  home.write("data/clipart/conditions/fake.png", "GIF89a" + std::string(40, 'x'));
  PlacedImage im;
  im.id = 7;
  EXPECT_FALSE(make_clipart_image(nullptr, 0, 0, 10, im));
  EXPECT_FALSE(make_clipart_image("", 0, 0, 10, im));
  EXPECT_FALSE(make_clipart_image("flame", 0, 0, 0, im));
  EXPECT_FALSE(make_clipart_image("missing", 0, 0, 10, im));
  EXPECT_FALSE(make_clipart_image("tiny", 0, 0, 10, im));
  EXPECT_FALSE(make_clipart_image("fake", 0, 0, 10, im));
  EXPECT_TRUE(im.data.empty());
  ASSERT_TRUE(make_clipart_image("flame", 50, 50, 10, im));
  // The point is the centre and 10 becomes the height: 200 x 100 pixels give a width of 20, so x =
  // 50 - 20 / 2 and y = 50 - 10 / 2.
  EXPECT_FLOAT_EQ(im.x, 40);
  EXPECT_FLOAT_EQ(im.y, 45);
  EXPECT_FLOAT_EQ(im.w, 20);
  EXPECT_FLOAT_EQ(im.h, 10);
  EXPECT_EQ(im.pxw, 200);
  EXPECT_EQ(im.id, 7);  // fields it does not name are kept
  EXPECT_STREQ(clipart_name_for_kind(23), "flame");
  EXPECT_EQ(clipart_name_for_kind(26), nullptr);
}

TEST(Clipart, LegacyGraphicsBecomeImagesWhenInstalled) {
  DataHome home;
  home.write("data/clipart/conditions/flame.png", png_header(100, 100));
  Document doc;
  PlacedGraphic flame, bolt, line;
  flame.kind = 23;
  flame.id = 4, flame.z = 2, flame.group = 3;
  flame.x = 0, flame.y = 0, flame.w = 8, flame.h = 8;
  bolt.kind = 22;  // no picture installed
  // The flame sits in the middle, so the checks by index also show that conversion keeps the order
  // of the objects.
  doc.sheets[0].objects = {line, flame, bolt};
  EXPECT_EQ(convert_clipart_graphics(doc), 1);
  const PlacedImage& im = doc.sheets[0].objects[1].get<PlacedImage>();
  EXPECT_EQ(im.id, 4);
  EXPECT_EQ(im.z, 2);
  EXPECT_EQ(im.group, 3);
  EXPECT_FLOAT_EQ(im.x, 0);
  EXPECT_NE(doc.sheets[0].objects[2].as_graphic(), nullptr);
  // The reader converts after reading.
  Document read;
  read_document_text("# Quorvane document file v3\n[sheet 0]\n[object graphic 0]\nkind sym_flame\nh 5\n"
                     "[object graphic 1]\nkind sym_bolt\n",
                     read);
  EXPECT_EQ(read.sheets[0].objects[0].kind(), SheetObject::IMAGE);
  EXPECT_EQ(read.sheets[0].objects[1].kind(), SheetObject::GRAPHIC);
}

TEST(DataFolders, SearchOrder) {
  DataHome home;
  char cwd_templ[] = "/tmp/qv_cwd_XXXXXX";
  const fs::path cwd = mkdtemp(cwd_templ);
  const fs::path old = fs::current_path();
  fs::current_path(cwd);
  fs::create_directories(cwd / "data/pka");
  std::ofstream(cwd / "data/pka/t.tsv") << "cwd";
  std::ofstream(cwd / "only_here.txt") << "cwd";
  home.write("data/pka/t.tsv", "home");
  // This file would be found only if "data/x" were looked up below home/data, which must not
  // happen.
  home.write("data/data/x", "nested");
  // The home folder wins over the current folder; the current folder is next.
  EXPECT_EQ(find_data_file("data/pka/t.tsv"), home.root / "data/pka/t.tsv");
  EXPECT_EQ(find_data_file("only_here.txt"), cwd / "only_here.txt");
  // A "data/" path is not given a second data folder.
  EXPECT_TRUE(find_data_file("data/x").empty());
  // Without the prefix, base/data/... comes before base/... .
  home.write("y", "plain");
  home.write("data/y", "in data");
  EXPECT_EQ(find_data_file("y"), home.root / "data" / "y");
  ::unsetenv("QUORVANE_HOME");
  EXPECT_EQ(find_data_file("data/pka/t.tsv"), cwd / "data/pka/t.tsv");
  const auto bases = data_base_folders();
  ASSERT_GE(bases.size(), 3u);
  EXPECT_EQ(bases[0], cwd);
  EXPECT_EQ(bases[1], program_folder());
  EXPECT_EQ(bases[2], program_folder().parent_path());
  EXPECT_EQ(bases.back(), fs::path("/"));
  // Leave the temporary folder before it is deleted, or later tests would start in a folder that
  // no longer exists.
  fs::current_path(old);
  fs::remove_all(cwd);
}
