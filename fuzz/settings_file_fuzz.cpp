// Any file reads as the settings file: the Style lines and the workspace keys
// take what they can use, and the settings read write out and read back to the
// same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/settings.h"
#include "core/style_preset.h"
#include "platform/files.h"
#include "scratch_program_folder.h"
#include "workspace/state/app_state.h"

namespace {

// What start-up does with the file: its Style lines, then the workspace keys.
std::unique_ptr<AppState> read_settings_file(const std::string& bytes) {
  {
    std::ofstream out(quorvane::preset_file_path(kSettingsPresetName),
                      std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
  }
  auto app = std::make_unique<AppState>();
  if (!app->editor.style.load_preset_file(kSettingsPresetName, nullptr)) std::abort();
  load_settings(*app);
  return app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  use_scratch_program_folder("settings");
  const std::string once =
      serialize_settings(*read_settings_file(std::string(reinterpret_cast<const char*>(data), size)));
  if (serialize_settings(*read_settings_file(once)) != once) std::abort();
  return 0;
}
