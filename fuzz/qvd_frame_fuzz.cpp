// libFuzzer entry: any bytes open as a document in the editor, and one whole
// frame of the user interface paints it headless (no window, no renderer).
// Nothing read may crash the painting or allocate without bound.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "app/settings.h"
#include "document/qvd_reader.h"
#include "gui/objects/template_loader.h"
#include "program/frame_loop.h"
#include "scratch_program_folder.h"
#include "support/imgui_harness.h"
#include "workspace/state/app_state.h"
#include "workspace/sheets/editor_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  use_scratch_program_folder("qvd_frame");
  static qvtest::ImGuiHarness* ui = new qvtest::ImGuiHarness(ImVec2(1024, 768));
  reset_settings_autosave();
  reset_splash();
  auto app = std::make_unique<AppState>();
  quorvane::read_document_text(std::string_view(reinterpret_cast<const char*>(data), size),
                               app->document);
  load_active_sheet_into_editor(*app);
  ui->frame([&] { draw_frame_ui(*app); });
  reset_template_loader();
  return 0;
}
