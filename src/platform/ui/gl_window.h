// The main window, its OpenGL 3 context, Dear ImGui's SDL2 and OpenGL3 back ends,
// textures, offscreen targets and pixel read-back. One window per process; all of
// it runs on the user-interface thread.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/event_wake.h"  // wake_window_event_loop

namespace quorvane {

// An uploaded RGBA texture: its handle for the draw lists and its size in pixels.
struct TextureRef {
  ImTextureID view = nullptr;
  int width = 0;
  int height = 0;
};

// Starts the video subsystem (open_main_window does it too when needed).
bool init_video(std::string& error);
// The DPI scale of a display before any window exists (1 when unknown).
float display_dpi_scale(int display);
// Creates the window (accepting dropped files) and its GL 3.0 context. On failure
// `error` says which step failed and nothing is left open.
bool open_main_window(const char* title, int x, int y, int width, int height, std::string& error);
// The SDL window of the main window (null when none is open), as an opaque handle.
void* main_window_handle();
// The window's DPI scale: vertical dots per inch / 96, 1 when unknown or below 1.
float window_dpi_scale(void* window);
// Starts the SDL2 and OpenGL3 back ends on the current Dear ImGui context.
bool start_ui_backends();
void stop_ui_backends();
void close_main_window();
void set_window_title_utf8(void* window, const std::string& title);

// Back ends for a second user-interface context on the same window (the modal
// dialogs' own context, with a small atlas of its own): the library's standard
// set-up, its own font texture included. Make that context current first.
bool start_secondary_ui_backends();
void stop_secondary_ui_backends();
void secondary_ui_new_frame();

// Asks the main window to close, as the window's close button does.
void request_window_close(void* window);

// One drain of the event queue; every event goes to the current context's UI
// back end first.
struct WindowEvents {
  int count = 0;  // events taken
  bool close_requested = false;
  std::vector<std::string> dropped_files;  // in drop order
};
// A key or mouse button pressed and released within one drain counts as pressed
// in that frame, and a key with the modifiers of its own event: a key's or
// button's second change of state in a drain, a change of the modifiers after a
// key went down, and the events after it, are held over to the next drain. The
// mouse buttons and, after a button event, the pointer are what the events taken
// say, not the device's state now.
void poll_window_events(WindowEvents& events);
// After ImGui::NewFrame: a click's count (double-click) as the events' own times
// and places tell, whatever the time between frames.
void apply_event_clicks();
// Sleeps until an event arrives or the time (seconds, at most 10) has passed;
// returns at once when an event is held over.
void wait_for_window_event(double seconds);
void ui_backends_new_frame();

// A hash of the current draw data (every list's vertices, indices and commands):
// equal hashes draw the same picture.
uint64_t draw_data_hash();
// Renders the current draw data to the window's back buffer after clearing it.
void render_to_window(float r, float g, float b, float a);
// Shows the back buffer, paced by vertical sync.
void present_window();
// Makes the font texture be rebuilt from the atlas at the next new frame.
void invalidate_ui_device_objects();

// Reads a region of the window's back buffer as RGB rows top to bottom. The region
// is clipped to the buffer; false (and an empty image) when nothing remains.
bool read_window_region(int x, int y, int w, int h, int& out_width, int& out_height,
                        std::vector<unsigned char>& rgb);

// A render target of its own (a framebuffer object with an RGBA texture).
struct OffscreenTarget {
  unsigned framebuffer = 0;
  unsigned texture = 0;
  int width = 0;
  int height = 0;
};
bool create_offscreen_target(int width, int height, OffscreenTarget& target);
// Renders the current draw data into the target after clearing it; the window's
// buffer is bound again afterwards.
void render_to_offscreen(const OffscreenTarget& target, float r, float g, float b, float a);
bool read_back_offscreen_region(const OffscreenTarget& target, int x, int y, int w, int h,
                                int& out_width, int& out_height, std::vector<unsigned char>& rgb);
void destroy_offscreen_target(OffscreenTarget& target);
// Renders one draw list into the target now, outside the frame's draw data: the
// target's top-left pixel shows the point `top_left` of the list, at `scale`
// pixels per unit; the target is cleared to transparent first and the window's
// buffer is bound again afterwards.
void render_draw_list_to_offscreen(ImDrawList* list, ImVec2 top_left, ImVec2 scale, const OffscreenTarget& target);
// Draws the target's picture on the list over what lies beneath, a..b on the
// screen. The target holds premultiplied colours (what drawing on a transparent
// target leaves), so they are blended as such.
void add_offscreen_picture(ImDrawList* list, const OffscreenTarget& target, ImVec2 a, ImVec2 b);

// Uploads straight-alpha RGBA pixels (rows top to bottom); false without a GL
// context, without pixels or for an empty size.
bool upload_texture(const unsigned char* rgba, int width, int height, TextureRef& texture);
void release_texture(TextureRef& texture);

}  // namespace quorvane
