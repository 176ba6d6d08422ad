/*
 * Runs Python's XML parser and rsvg-convert as shell commands and loads PNGs through stb_image.
 * Both commands go through one helper that captures output and exit status, with file paths
 * shell-quoted first. The checks work on files, so the SVG has to be on disk before its path is
 * passed in.
 */
#include "support/svg_check.h"

#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace quorvane::testing {

namespace fs = std::filesystem;

bool write_text_file(const std::string& path, const std::string& text) {
  // With an error code this does not throw; a folder that could not be made shows up as a failed
  // open below.
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  std::ofstream f(path, std::ios::binary);
  f << text;
  return bool(f);
}

namespace {
std::string run_capture(const std::string& cmd, int& status) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) {
    status = -1;
    return out;
  }
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  status = pclose(p);
  return out;
}

// Closes the quote, adds an escaped one and reopens, so it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') q += "'\\''";
    else q += c;
  }
  return q + "'";
}
}  // namespace

std::string xml_problems(const std::vector<std::string>& paths) {
  if (paths.empty()) return {};
  std::string cmd =
      "/usr/bin/python3 -c 'import sys, xml.dom.minidom as m\n"
      "bad = 0\n"
      "for p in sys.argv[1:]:\n"
      "    try:\n"
      "        d = m.parse(p)\n"
      "        assert d.documentElement.tagName == \"svg\", \"root is not svg\"\n"
      "    except Exception as e:\n"
      "        print(p, e); bad += 1\n"
      "sys.exit(1 if bad else 0)'";
  for (const std::string& p : paths) cmd += " " + quoted(p);
  cmd += " 2>&1";
  int status = 0;
  std::string out = run_capture(cmd, status);
  // An empty result means success, so a silent failure, such as popen's -1, needs a text of its
  // own.
  if (status != 0 && out.empty()) out = "xml check could not run";
  return status == 0 ? std::string() : out;
}

bool render_svg_to_png(const std::string& svg_path, const std::string& png_path) {
  int status = 0;
  run_capture("rsvg-convert -f png -o " + quoted(png_path) + " " + quoted(svg_path) + " 2>&1", status);
  return status == 0 && fs::exists(png_path);
}

bool load_png(const std::string& path, RgbaImage& out) {
  int w = 0, h = 0, n = 0;
  // The 4 forces RGBA whatever n reports, so a 2 x 1 picture gives 8 bytes.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) return false;
  out.width = w;
  out.height = h;
  out.pixels.assign(data, data + size_t(w) * size_t(h) * 4);
  stbi_image_free(data);
  return true;
}

std::string artifact_dir(const std::string& name) {
  const fs::path dir = fs::path(QV_TEST_ARTIFACT_DIR) / name;
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir.string();
}

}  // namespace quorvane::testing
