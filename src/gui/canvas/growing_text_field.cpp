/*
 * Wraps ImGui::InputTextWithHint so that resize events grow the edited std::string, while other
 * events go on to the caller's callback.
 */
#include "gui/canvas/growing_text_field.h"

namespace {

struct Growing {
  std::string* text;
  ImGuiInputTextCallback also;
};

int grow(ImGuiInputTextCallbackData* data) {
  auto* g = static_cast<Growing*>(data->UserData);
  if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
    g->text->resize(size_t(data->BufTextLen));
    // Resizing may move the string's storage, so ImGui must be given the new pointer.
    data->Buf = g->text->data();
    return 0;
  }
  if (!g->also) return 0;
  // Hides the wrapper's own pointer from the caller's callback; it is put back afterwards.
  data->UserData = nullptr;
  const int r = g->also(data);
  data->UserData = g;
  return r;
}

}  // namespace

bool input_text_growing(const char* label, const char* hint, std::string& text, ImGuiInputTextFlags flags,
                        ImGuiInputTextCallback also) {
  Growing g{&text, also};
  return ImGui::InputTextWithHint(label, hint, text.data(), text.capacity() + 1,
                                  flags | ImGuiInputTextFlags_CallbackResize, grow, &g);
}
