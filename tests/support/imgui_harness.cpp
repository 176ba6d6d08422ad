/*
 * Drives a private ImGui context by writing its IO state directly and running whole frames without
 * drawing them. Taps wait in the harness until the next frame, whereas typed text and mouse state
 * go straight into ImGui's IO. The methods that go through ImGui's global calls first make this
 * context current, so several harnesses can take turns.
 */
#include "support/imgui_harness.h"

#include <imgui_internal.h>

#include <cstring>
#include <utility>

namespace qvtest {
namespace {

// io.KeyMap for the legacy ImGuiKey_ entries with the same slots, as the SDL2 back
// end fills it, so that widgets take the keys the harness taps.
void install_key_map(ImGuiIO& io) {
  using quorvane::imgui_compat::Key;
  using quorvane::imgui_compat::key_index;
  const std::pair<ImGuiKey, Key> legacy[] = {
      {ImGuiKey_Tab, Key::Tab},
      {ImGuiKey_LeftArrow, Key::LeftArrow},
      {ImGuiKey_RightArrow, Key::RightArrow},
      {ImGuiKey_UpArrow, Key::UpArrow},
      {ImGuiKey_DownArrow, Key::DownArrow},
      {ImGuiKey_PageUp, Key::PageUp},
      {ImGuiKey_PageDown, Key::PageDown},
      {ImGuiKey_Home, Key::Home},
      {ImGuiKey_End, Key::End},
      {ImGuiKey_Insert, Key::Insert},
      {ImGuiKey_Delete, Key::Delete},
      {ImGuiKey_Backspace, Key::Backspace},
      {ImGuiKey_Space, Key::Space},
      {ImGuiKey_Enter, Key::Enter},
      {ImGuiKey_Escape, Key::Escape},
      {ImGuiKey_KeyPadEnter, Key::KeypadEnter},
      {ImGuiKey_A, Key::A},
      {ImGuiKey_C, Key::C},
      {ImGuiKey_V, Key::V},
      {ImGuiKey_X, Key::X},
      {ImGuiKey_Y, Key::Y},
      {ImGuiKey_Z, Key::Z},
  };
  // Taps write to the slots given by the same key_index, so ImGui's widgets look where the harness
  // presses.
  for (const auto& [imkey, key] : legacy) io.KeyMap[imkey] = key_index(key);
}

}  // namespace

ImGuiHarness::ImGuiHarness(ImVec2 display_size) {
  IMGUI_CHECKVERSION();
  ctx_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(ctx_);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = display_size;
  io.IniFilename = nullptr;  // no imgui.ini from tests
  io.LogFilename = nullptr;
  io.Fonts->AddFontDefault();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  // Fetching the pixels builds the atlas, which NewFrame needs; the pixels themselves go unused,
  // as nothing is rendered.
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  io.Fonts->SetTexID(nullptr);
  install_key_map(io);
}

ImGuiHarness::~ImGuiHarness() {
  // Only its own context is unset; if another harness's is current, it stays so.
  if (ImGui::GetCurrentContext() == ctx_) ImGui::SetCurrentContext(nullptr);
  ImGui::DestroyContext(ctx_);
}

ImFont* ImGuiHarness::font() const { return ctx_->IO.Fonts->Fonts[0]; }

double ImGuiHarness::time() const {
  ImGui::SetCurrentContext(ctx_);
  return ImGui::GetTime();
}

void ImGuiHarness::tap(quorvane::imgui_compat::Key key, Mods mods) {
  tapped_.push_back(quorvane::imgui_compat::key_index(key));
  // One set of modifiers serves the whole frame, so the last tap decides. Even the default empty
  // set overrides the held ones for that frame.
  tap_mods_ = mods;
  has_tap_mods_ = true;
}

void ImGuiHarness::tap_key_code(int key_code, Mods mods) {
  // Joins the same queue as tap; a slot outside KeysDown is skipped when the frame runs.
  tapped_.push_back(quorvane::imgui_compat::key_code_slot(key_code));
  tap_mods_ = mods;
  has_tap_mods_ = true;
}

void ImGuiHarness::type(const std::string& utf8) {
  ImGui::SetCurrentContext(ctx_);
  ImGui::GetIO().AddInputCharactersUTF8(utf8.c_str());
}

void ImGuiHarness::mouse_move(ImVec2 pos) {
  ImGui::SetCurrentContext(ctx_);
  ImGui::GetIO().MousePos = pos;
}

void ImGuiHarness::mouse_down(int button) {
  ImGui::SetCurrentContext(ctx_);
  // Stays down across frames until mouse_up; down and up without a frame between them leave no
  // click to see.
  ImGui::GetIO().MouseDown[button] = true;
}

void ImGuiHarness::mouse_up(int button) {
  ImGui::SetCurrentContext(ctx_);
  ImGui::GetIO().MouseDown[button] = false;
}

void ImGuiHarness::frame(const std::function<void()>& body) {
  ImGui::SetCurrentContext(ctx_);
  ImGuiIO& io = ImGui::GetIO();
  io.DeltaTime = dt_;
  // Tap modifiers replace the held ones instead of adding to them: holding shift and tapping with
  // ctrl gives ctrl alone.
  const Mods mods = has_tap_mods_ ? tap_mods_ : held_;
  io.KeyCtrl = mods.ctrl;
  io.KeyShift = mods.shift;
  io.KeyAlt = mods.alt;
  io.KeySuper = false;
  // Keys must be down before NewFrame, which derives presses from the change since the last frame.
  for (int k : tapped_)
    if (k >= 0 && k < IM_ARRAYSIZE(io.KeysDown)) io.KeysDown[k] = true;

  ImGui::NewFrame();
  if (body) body();
  ImGui::Render();

  // ImGui notices the release at the next NewFrame. Tapping the same key in two successive frames
  // therefore reads as one long hold; a frame without it in between makes two presses.
  for (int k : tapped_)
    if (k >= 0 && k < IM_ARRAYSIZE(io.KeysDown)) io.KeysDown[k] = false;
  tapped_.clear();
  has_tap_mods_ = false;
}

void ImGuiHarness::frames(int n, const std::function<void()>& body) {
  // Queued taps reach the first of these frames only, while held modifiers and mouse buttons last
  // through all.
  for (int i = 0; i < n; ++i) frame(body);
}

}  // namespace qvtest
