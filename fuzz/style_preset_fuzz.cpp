// Any file reads as a style preset: every line it cannot use is passed over, and
// what was read writes out and reads back to the same file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/style.h"
#include "core/style_preset.h"
#include "platform/files.h"
#include "scratch_program_folder.h"

namespace {

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  use_scratch_program_folder("presets");
  {
    std::ofstream out(quorvane::preset_file_path("input"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  quorvane::Style style;
  quorvane::StylePresetExtras extras;
  if (!style.load_preset_file("input", &extras)) std::abort();  // the file is there
  style.write_preset("once", &extras);

  quorvane::Style again;
  quorvane::StylePresetExtras again_extras;
  if (!again.load_preset_file("once", &again_extras)) std::abort();
  again.write_preset("twice", &again_extras);
  const std::string once = file_text(quorvane::preset_file_path("once"));
  std::string twice = file_text(quorvane::preset_file_path("twice"));
  // Only the header names the preset.
  twice.replace(0, twice.find('\n'), std::string(quorvane::kPresetHeader) + "once");
  if (once != twice) std::abort();
  return 0;
}
