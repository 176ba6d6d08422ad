#include "platform/ui/gl_window.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/ui/desktop_clipboard.h"

namespace quorvane {

namespace {

SDL_Window* g_window = nullptr;
SDL_GLContext g_context = nullptr;
bool g_backends = false;
GLuint g_font_texture = 0;  // the atlas texture we upload ourselves
bool g_font_texture_dirty = false;
void apply_event_mouse();

bool has_texture_swizzle() {
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  if (major > 3 || (major == 3 && minor >= 3)) return true;
  GLint n = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &n);
  for (GLint i = 0; i < n; ++i) {
    const char* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
    if (ext && (std::strcmp(ext, "GL_ARB_texture_swizzle") == 0 ||
                std::strcmp(ext, "GL_EXT_texture_swizzle") == 0))
      return true;
  }
  return false;
}

// The font atlas as a one-channel texture that samples as white with the glyph
// coverage as alpha: a quarter of the RGBA upload the back end would make, which
// matters for an atlas of several ladders of large label faces.
void upload_font_texture() {
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  const bool swizzle = has_texture_swizzle();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  if (swizzle)
    atlas->GetTexDataAsAlpha8(&pixels, &w, &h);
  else
    atlas->GetTexDataAsRGBA32(&pixels, &w, &h);
  if (g_font_texture) glDeleteTextures(1, &g_font_texture);
  glGenTextures(1, &g_font_texture);
  glBindTexture(GL_TEXTURE_2D, g_font_texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  if (swizzle) {
    const GLint mask[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, mask);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  } else {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  atlas->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(g_font_texture)));
  g_font_texture_dirty = false;
}

bool has_context() { return g_context != nullptr && SDL_GL_GetCurrentContext() != nullptr; }

// Clips the region to a w x h buffer as the capture rules say and reads it
// bottom-up from the bound read framebuffer, flipping rows to top-to-bottom.
bool read_region(int buffer_w, int buffer_h, int x, int y, int w, int h, int& out_w, int& out_h,
                 std::vector<unsigned char>& rgb) {
  out_w = out_h = 0;
  rgb.clear();
  if (!has_context() || w <= 0 || h <= 0) return false;
  const int cw = buffer_w < x + w ? buffer_w - std::max(x, 0) : w + std::min(x, 0);
  const int ch = buffer_h < y + h ? buffer_h - std::max(y, 0) : h + std::min(y, 0);
  if (cw <= 0 || ch <= 0) return false;
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  std::vector<unsigned char> rgba(size_t(cw) * size_t(ch) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x0, buffer_h - (y0 + ch), cw, ch, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (glGetError() != GL_NO_ERROR) return false;
  rgb.resize(size_t(cw) * size_t(ch) * 3);
  for (int row = 0; row < ch; ++row) {
    const unsigned char* src = rgba.data() + size_t(ch - 1 - row) * size_t(cw) * 4;
    unsigned char* dst = rgb.data() + size_t(row) * size_t(cw) * 3;
    for (int i = 0; i < cw; ++i) {
      dst[3 * i] = src[4 * i];
      dst[3 * i + 1] = src[4 * i + 1];
      dst[3 * i + 2] = src[4 * i + 2];
    }
  }
  out_w = cw;
  out_h = ch;
  return true;
}

}  // namespace

bool init_video(std::string& error) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    error = std::string("no video: ") + SDL_GetError();
    return false;
  }
  return true;
}

float display_dpi_scale(int display) {
  float ddpi = 0, hdpi = 0, vdpi = 0;
  if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetDisplayDPI(display, &ddpi, &hdpi, &vdpi) != 0)
    return 1.0f;
  const float s = vdpi / 96.0f;
  return (s > 0 && std::isfinite(s)) ? s : 1.0f;
}

bool open_main_window(const char* title, int x, int y, int width, int height, std::string& error) {
  error.clear();
  if (!init_video(error)) return false;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  g_window = SDL_CreateWindow(title, x, y, width, height, flags);
  if (!g_window) {
    error = std::string("no window: ") + SDL_GetError();
    SDL_Quit();
    return false;
  }
  g_context = SDL_GL_CreateContext(g_window);
  if (!g_context) {
    error = std::string("no OpenGL 3 context: ") + SDL_GetError();
    SDL_DestroyWindow(g_window);
    g_window = nullptr;
    SDL_Quit();
    return false;
  }
  SDL_GL_MakeCurrent(g_window, g_context);
  SDL_GL_SetSwapInterval(1);
  SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
  return true;
}

void* main_window_handle() { return g_window; }

float window_dpi_scale(void* window) {
  float s = 0;
  if (window) {
    float ddpi = 0, hdpi = 0, vdpi = 0;
    int display = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(window));
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, &hdpi, &vdpi) == 0) s = vdpi / 96.0f;
  }
  return (s > 0 && std::isfinite(s)) ? s : 1.0f;
}

bool start_ui_backends() {
  if (!g_window || !g_context) return false;
  if (!ImGui_ImplSDL2_InitForOpenGL(g_window, g_context)) return false;
  if (!ImGui_ImplOpenGL3_Init("#version 130")) {
    ImGui_ImplSDL2_Shutdown();
    return false;
  }
  // The back end makes its shaders and buffers now, from a throw-away atlas, so
  // that its own RGBA copy of the real atlas is never made; the real one is ours.
  ImGuiIO& io = ImGui::GetIO();
  ImFontAtlas* real = io.Fonts;
  {
    ImFontAtlas scratch;
    io.Fonts = &scratch;
    const bool ok = ImGui_ImplOpenGL3_CreateDeviceObjects();
    io.Fonts = real;
    if (!ok) {
      ImGui_ImplOpenGL3_Shutdown();
      ImGui_ImplSDL2_Shutdown();
      return false;
    }
  }
  // After the SDL back end, which installs its own: text copied in Dear ImGui's
  // fields goes through the program's clipboard store as well.
  install_imgui_clipboard_hooks();
  g_backends = true;
  g_font_texture_dirty = true;
  return true;
}

void stop_ui_backends() {
  if (!g_backends) return;
  if (g_font_texture && has_context()) glDeleteTextures(1, &g_font_texture);
  g_font_texture = 0;
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  g_backends = false;
}

void close_main_window() {
  if (g_context) SDL_GL_DeleteContext(g_context);
  if (g_window) SDL_DestroyWindow(g_window);
  g_context = nullptr;
  g_window = nullptr;
  SDL_Quit();
}

void set_window_title_utf8(void* window, const std::string& title) {
  if (window) SDL_SetWindowTitle(static_cast<SDL_Window*>(window), title.c_str());
}

bool start_secondary_ui_backends() {
  if (!g_window || !g_context) return false;
  if (!ImGui_ImplSDL2_InitForOpenGL(g_window, g_context)) return false;
  if (!ImGui_ImplOpenGL3_Init("#version 130")) {
    ImGui_ImplSDL2_Shutdown();
    return false;
  }
  return true;
}

void stop_secondary_ui_backends() {
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
}

void secondary_ui_new_frame() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  apply_event_mouse();
}

void request_window_close(void* window) {
  if (!window) return;
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  e.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window));
  SDL_PushEvent(&e);
}

namespace {

// Events held over to the next drain. The user interface reads each key's and
// mouse button's state, and the modifiers, once a frame; so a key or button
// pressed and released within one drain would never be seen down (nor one
// released and pressed again seen pressed), and a key pressed with Ctrl held
// would be seen with the Ctrl released right after it. A key's or button's
// second change of state, a change of the modifiers after a key went down, and
// every event after it, wait for the next frame.
std::deque<SDL_Event> g_held_events;

bool next_event(SDL_Event& e) {
  if (g_held_events.empty()) return SDL_PollEvent(&e) != 0;
  e = g_held_events.front();
  g_held_events.pop_front();
  return true;
}

constexpr Uint16 kModifierMask = KMOD_SHIFT | KMOD_CTRL | KMOD_ALT | KMOD_GUI;

// The back end takes the modifiers from the keyboard's state now, which already
// holds the releases waiting behind; the event's own state is the one to use.
void set_modifiers_of(const SDL_KeyboardEvent& key) {
  ImGuiIO& io = ImGui::GetIO();
  io.KeyShift = (key.keysym.mod & KMOD_SHIFT) != 0;
  io.KeyCtrl = (key.keysym.mod & KMOD_CTRL) != 0;
  io.KeyAlt = (key.keysym.mod & KMOD_ALT) != 0;
  io.KeySuper = (key.keysym.mod & KMOD_GUI) != 0;
}

bool is_modifier_key(SDL_Scancode s) { return s >= SDL_SCANCODE_LCTRL && s <= SDL_SCANCODE_RGUI; }

// The first three mouse buttons as the events taken so far left them (the back
// end reads the mouse's state now, which already holds the presses and releases
// waiting behind), and each one's clicks counted from the events' own times and
// places, so that a double-click is one whatever the time between frames.
struct EventMouse {
  bool down[3] = {false, false, false};
  Uint32 last_press_ms[3] = {0, 0, 0};
  int last_press_x[3] = {0, 0, 0}, last_press_y[3] = {0, 0, 0};
  int clicks[3] = {0, 0, 0};    // the count of the last press
  bool pressed[3] = {false, false, false};  // a press taken in this drain
  bool seen = false;            // a button event taken in this drain: the pointer is where it says
  int x = 0, y = 0;
} g_mouse;

int button_slot(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

void take_button_event(const SDL_MouseButtonEvent& b) {
  g_mouse.seen = true;
  g_mouse.x = b.x, g_mouse.y = b.y;
  const int i = button_slot(b.button);
  if (i < 0) return;
  g_mouse.down[i] = b.state == SDL_PRESSED;
  if (b.state != SDL_PRESSED) return;
  const ImGuiIO* io = ImGui::GetCurrentContext() ? &ImGui::GetIO() : nullptr;
  const double limit_ms = io ? io->MouseDoubleClickTime * 1000.0 : 300.0;
  const float max_dist = io ? io->MouseDoubleClickMaxDist : 6.0f;
  const float dx = float(b.x - g_mouse.last_press_x[i]), dy = float(b.y - g_mouse.last_press_y[i]);
  const bool again = g_mouse.clicks[i] > 0 && double(b.timestamp - g_mouse.last_press_ms[i]) < limit_ms &&
                     dx * dx + dy * dy < max_dist * max_dist;
  g_mouse.clicks[i] = again ? g_mouse.clicks[i] + 1 : 1;
  g_mouse.last_press_ms[i] = b.timestamp;
  g_mouse.last_press_x[i] = b.x, g_mouse.last_press_y[i] = b.y;
  g_mouse.pressed[i] = true;
}

// After the back end's new frame: the buttons and, after a button event, the
// pointer as the events taken say.
void apply_event_mouse() {
  if (!ImGui::GetCurrentContext()) return;
  ImGuiIO& io = ImGui::GetIO();
  for (int i = 0; i < 3; ++i) io.MouseDown[i] = g_mouse.down[i];
  if (g_mouse.seen) io.MousePos = ImVec2(float(g_mouse.x), float(g_mouse.y));
}

}  // namespace

void wait_for_window_event(double seconds) {
  if (!g_held_events.empty()) return;
  SDL_WaitEventTimeout(nullptr, int(std::clamp(seconds, 0.0, 10.0) * 1000.0));
}

void wake_window_event_loop() {
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  SDL_Event e{};
  e.type = SDL_USEREVENT;
  SDL_PushEvent(&e);
}

void poll_window_events(WindowEvents& events) {
  std::vector<SDL_Scancode> changed;  // keys that went down or up in this drain
  bool buttons_changed[3] = {false, false, false};
  int press_mods = -1;  // the modifiers with which a key went down in this drain
  g_mouse.seen = false;
  for (bool& p : g_mouse.pressed) p = false;
  SDL_Event e;
  while (next_event(e)) {
    const bool key = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP;
    bool hold = false;
    if (key && press_mods >= 0 && (e.key.keysym.mod & kModifierMask) != press_mods) hold = true;
    if (key && !e.key.repeat) {
      if (std::find(changed.begin(), changed.end(), e.key.keysym.scancode) != changed.end()) hold = true;
    }
    const bool button = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP;
    const int slot = button ? button_slot(e.button.button) : -1;
    if (slot >= 0 && buttons_changed[slot]) hold = true;
    if (hold) {
      g_held_events.push_front(e);
      break;
    }
    if (key && !e.key.repeat) changed.push_back(e.key.keysym.scancode);
    if (key && e.type == SDL_KEYDOWN && !is_modifier_key(e.key.keysym.scancode))
      press_mods = e.key.keysym.mod & kModifierMask;
    if (slot >= 0) buttons_changed[slot] = true;
    if (button) take_button_event(e.button);
    if (e.type == SDL_MOUSEMOTION && g_mouse.seen) g_mouse.x = e.motion.x, g_mouse.y = e.motion.y;
    ++events.count;
    const bool ui = ImGui::GetCurrentContext() && ImGui::GetIO().BackendPlatformUserData;
    if (ui) ImGui_ImplSDL2_ProcessEvent(&e);
    if (ui && key) set_modifiers_of(e.key);
    switch (e.type) {
      case SDL_QUIT:
        events.close_requested = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE && g_window &&
            e.window.windowID == SDL_GetWindowID(g_window))
          events.close_requested = true;
        break;
      case SDL_DROPFILE:
        if (e.drop.file) {
          events.dropped_files.emplace_back(e.drop.file);
          SDL_free(e.drop.file);
        }
        break;
      default:
        break;
    }
  }
}

void apply_event_clicks() {
  if (!ImGui::GetCurrentContext()) return;
  ImGuiIO& io = ImGui::GetIO();
  for (int i = 0; i < 3; ++i) {
    if (!io.MouseClicked[i] || !g_mouse.pressed[i]) continue;
    io.MouseClickedCount[i] = io.MouseClickedLastCount[i] = ImU16(g_mouse.clicks[i]);
    io.MouseDoubleClicked[i] = g_mouse.clicks[i] == 2;
  }
}

void ui_backends_new_frame() {
  if (!g_backends) return;
  if (g_font_texture_dirty || !ImGui::GetIO().Fonts->IsBuilt()) upload_font_texture();
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  apply_event_mouse();
}

uint64_t draw_data_hash() {
  const ImDrawData* d = ImGui::GetDrawData();
  if (!d) return 0;
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* p, size_t n) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  mix(&d->DisplaySize, sizeof d->DisplaySize);
  for (int i = 0; i < d->CmdListsCount; ++i) {
    const ImDrawList* l = d->CmdLists[i];
    mix(l->VtxBuffer.Data, size_t(l->VtxBuffer.Size) * sizeof(ImDrawVert));
    mix(l->IdxBuffer.Data, size_t(l->IdxBuffer.Size) * sizeof(ImDrawIdx));
    for (const ImDrawCmd& c : l->CmdBuffer) {
      mix(&c.ClipRect, sizeof c.ClipRect);
      mix(&c.TextureId, sizeof c.TextureId);
      mix(&c.VtxOffset, sizeof c.VtxOffset);
      mix(&c.IdxOffset, sizeof c.IdxOffset);
      mix(&c.ElemCount, sizeof c.ElemCount);
    }
  }
  return h;
}

void render_to_window(float r, float g, float b, float a) {
  if (!has_context()) return;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(g_window, &w, &h);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, w, h);
  glClearColor(r, g, b, a);
  glClear(GL_COLOR_BUFFER_BIT);
  if (ImDrawData* d = ImGui::GetDrawData()) ImGui_ImplOpenGL3_RenderDrawData(d);
}

void present_window() {
  if (g_window) SDL_GL_SwapWindow(g_window);
}

void invalidate_ui_device_objects() {
  if (g_backends) g_font_texture_dirty = true;
}

bool read_window_region(int x, int y, int w, int h, int& out_width, int& out_height,
                        std::vector<unsigned char>& rgb) {
  out_width = out_height = 0;
  rgb.clear();
  if (!g_window || !has_context()) return false;
  int bw = 0, bh = 0;
  SDL_GL_GetDrawableSize(g_window, &bw, &bh);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  return read_region(bw, bh, x, y, w, h, out_width, out_height, rgb);
}

bool create_offscreen_target(int width, int height, OffscreenTarget& target) {
  target = OffscreenTarget{};
  if (!has_context() || width <= 0 || height <= 0) return false;
  GLint max_size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
  if (width > max_size || height > max_size) return false;
  while (glGetError() != GL_NO_ERROR) {
  }
  glGenTextures(1, &target.texture);
  glBindTexture(GL_TEXTURE_2D, target.texture);
  // Drawn back pixel for pixel: no filtering may blend neighbours.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &target.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, 0);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE &&
                  glGetError() == GL_NO_ERROR;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    destroy_offscreen_target(target);
    return false;
  }
  target.width = width;
  target.height = height;
  return true;
}

void render_to_offscreen(const OffscreenTarget& target, float r, float g, float b, float a) {
  if (!has_context() || !target.framebuffer) return;
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glViewport(0, 0, target.width, target.height);
  glClearColor(r, g, b, a);
  glClear(GL_COLOR_BUFFER_BIT);
  if (ImDrawData* d = ImGui::GetDrawData()) {
    // The target is exactly the display size: one pixel per unit.
    const ImVec2 saved = d->FramebufferScale;
    d->FramebufferScale = ImVec2(1, 1);
    ImGui_ImplOpenGL3_RenderDrawData(d);
    d->FramebufferScale = saved;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void render_draw_list_to_offscreen(ImDrawList* list, ImVec2 top_left, ImVec2 scale, const OffscreenTarget& target) {
  if (!has_context() || !target.framebuffer || !list || !(scale.x > 0) || !(scale.y > 0)) return;
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glViewport(0, 0, target.width, target.height);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  ImDrawData d;
  ImDrawList* lists[1] = {list};
  d.Valid = true;
  d.CmdLists = lists;
  d.CmdListsCount = 1;
  d.TotalVtxCount = list->VtxBuffer.Size;
  d.TotalIdxCount = list->IdxBuffer.Size;
  d.DisplayPos = top_left;
  d.DisplaySize = ImVec2(float(target.width) / scale.x, float(target.height) / scale.y);
  d.FramebufferScale = scale;
  ImGui_ImplOpenGL3_RenderDrawData(&d);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void add_offscreen_picture(ImDrawList* list, const OffscreenTarget& target, ImVec2 a, ImVec2 b) {
  if (!list || !target.texture) return;
  list->AddCallback([](const ImDrawList*, const ImDrawCmd*) {
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }, nullptr);
  // The target's rows run bottom to top.
  list->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(target.texture)), a, b, ImVec2(0, 1),
                 ImVec2(1, 0));
  list->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
}

bool read_back_offscreen_region(const OffscreenTarget& target, int x, int y, int w, int h,
                                int& out_width, int& out_height, std::vector<unsigned char>& rgb) {
  out_width = out_height = 0;
  rgb.clear();
  if (!has_context() || !target.framebuffer) return false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  const bool ok = read_region(target.width, target.height, x, y, w, h, out_width, out_height, rgb);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  return ok;
}

void destroy_offscreen_target(OffscreenTarget& target) {
  if (has_context()) {
    if (target.framebuffer) glDeleteFramebuffers(1, &target.framebuffer);
    if (target.texture) glDeleteTextures(1, &target.texture);
  }
  target = OffscreenTarget{};
}

bool upload_texture(const unsigned char* rgba, int width, int height, TextureRef& texture) {
  texture = TextureRef{};
  if (!has_context() || !rgba || width <= 0 || height <= 0) return false;
  while (glGetError() != GL_NO_ERROR) {
  }
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &name);
    return false;
  }
  texture.view = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(name));
  texture.width = width;
  texture.height = height;
  return true;
}

void release_texture(TextureRef& texture) {
  if (texture.view && has_context()) {
    GLuint name = GLuint(reinterpret_cast<intptr_t>(texture.view));
    glDeleteTextures(1, &name);
  }
  texture = TextureRef{};
}

}  // namespace quorvane
