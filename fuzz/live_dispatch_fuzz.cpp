// libFuzzer entry: the assistant bridge's dispatcher fed request lines headless.
// Each input is up to four lines, served in order as separate requests on a fresh
// copy of a small document (two structures, a text, an arrow and a shape). Every
// request must be answered with one reply of valid JSON and valid UTF-8 that
// begins with "ok";
// nothing may crash, hang or allocate without bound. Requests naming a "path" are
// left out: saving writes wherever it is told, which is the command's job.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "bridge/live_json.h"
#include "core/oc_json.h"
#include "scratch_program_folder.h"
#include "support/live_reply.h"
#include "workspace/state/app_state.h"
#include "workspace/state/undo_history.h"

namespace {

using quorvane::oc_json::Value;

// The document every input starts from, built once through the bridge itself.
struct Start {
  quorvane::Document document;
  quorvane::MoleculeGraph graph;
  int32_t edited = -1;
};

const Start& start() {
  static const Start* s = [] {
    auto app = std::make_unique<AppState>();
    const char* const build[] = {
        "{\"cmd\":\"add_structure\",\"smiles\":\"CC(=O)c1ccccc1\",\"at\":[60,100]}",
        "{\"cmd\":\"add_structure\",\"smiles\":\"[NH3+]C(C)C(=O)[O-]\",\"at\":[160,100]}",
        "{\"cmd\":\"add_text\",\"at\":[100,80],\"text\":\"H2, Pd/C\"}",
        "{\"cmd\":\"add_arrow\",\"from\":[80,100],\"to\":[130,100]}",
        "{\"cmd\":\"add_shape\",\"kind\":\"bracket_round\",\"around\":\"m1\"}",
    };
    for (const char* r : build) {
      ++app->frame_count;
      qvtest::live_reply(*app, r);
    }
    return new Start{app->document, app->editor.graph, app->edited_fragment_id};
  }();
  return *s;
}

bool names_a_path(const std::string& line) {
  try {
    const Value v = quorvane::oc_json::parse(line);
    for (const quorvane::oc_json::Member& m : v.members)
      if (m.key == "path") return true;
  } catch (const std::runtime_error&) {
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  use_scratch_program_folder("live_dispatch");
  const Start& s = start();
  auto app = std::make_unique<AppState>();
  app->document = s.document;
  app->editor.graph = s.graph;
  app->edited_fragment_id = s.edited;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  for (int line = 0; line < 4 && !input.empty(); ++line) {
    const size_t end = input.find('\n');
    const std::string request(input.substr(0, end));
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    if (names_a_path(request)) continue;
    ++app->frame_count;
    const std::string reply = qvtest::live_reply(*app, request);
    if (reply.rfind("{\"ok\":", 0) != 0) __builtin_trap();
    if (quorvane::live::first_invalid_utf8(reply) != std::string::npos) __builtin_trap();
    try {
      const Value v = quorvane::oc_json::parse(reply);
      if (v.kind != quorvane::oc_json::kObject || !v.find("ok")) __builtin_trap();
    } catch (const std::runtime_error&) {
      __builtin_trap();
    }
  }
  return 0;
}
