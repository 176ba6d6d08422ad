/*
 * Supplies the default behaviour behind the editor's replaceable service functions. make_defaults
 * fills a ShellServices value with functions, thin wrappers and empty bodies, and shell_services
 * holds it for the whole process, so assigning another function to a slot changes what later
 * callers run. Assistant requests are built to cross threads: the pipe server's callback queues a
 * job and sleeps until pump_live_requests answers it, so without regular pumping a request waits
 * out its 60 seconds.
 */
#include "app/shell_services.h"

#include <imgui.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <fstream>
#include <memory>
#include <mutex>

#include "app/app_state.h"
#include "app/font_atlas.h"
#include "app/pipe_server.h"
#include "app/settings.h"
#include "chem/aromaticity.h"
#include "chem/smiles_reader.h"
#include "chem/sssr.h"
#include "core/style_preset.h"
#include "document/editor_document.h"
#include "document/fragment_merge.h"
#include "document/qvd_reader.h"
#include "document/qvd_writer.h"
#include "document/recovery.h"
#include "document/status_line.h"
#include "document/undo_history.h"
#include "layout2d/coordgen_layout.h"
#include "platform/files.h"

namespace {

double ui_time() { return ImGui::GetCurrentContext() ? ImGui::GetTime() : 0.0; }

// ---- stored-deflate PNG of RGB rows (the capture encoder)

const uint32_t* crc_table() {
  // Built once on first use; t is static, so the pointer stays valid after the lambda ends. As a
  // trace, entry 128 shifts right seven times to 1 and the eighth step turns it into 0xEDB88320.
  static const auto table = [] {
    static uint32_t t[256];
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

void push_be32(std::string& out, uint32_t v) {
  out += char(v >> 24);
  out += char(v >> 16);
  out += char(v >> 8);
  out += char(v);
}

void write_png_chunk(std::ofstream& f, const char* type, const std::string& data) {
  std::string chunk;
  push_be32(chunk, uint32_t(data.size()));
  chunk.append(type, 4);
  chunk += data;
  uint32_t c = 0xFFFFFFFFu;
  const uint32_t* t = crc_table();
  // Starts at 4 to leave out the length field: a PNG chunk's CRC covers the type and the data
  // only. The length counts the data alone, so IEND has length 0 but still gets a CRC over its
  // type.
  for (size_t i = 4; i < chunk.size(); ++i) c = t[(c ^ uint8_t(chunk[i])) & 0xFF] ^ (c >> 8);
  push_be32(chunk, c ^ 0xFFFFFFFFu);
  f.write(chunk.data(), std::streamsize(chunk.size()));
}

bool encode_png_stored(const std::string& path, const unsigned char* rgb, int width, int height,
                       int stride) {
  if (!rgb || width < 1 || height < 1 || stride < width * 3) return false;
  std::string raw;
  raw.reserve(size_t(height) * (size_t(width) * 3 + 1));
  for (int y = 0; y < height; ++y) {
    // PNG puts a filter byte before every row, 0 meaning unfiltered. A 2 by 2 image thus gives 2 *
    // (6 + 1) = 14 raw bytes.
    raw += '\0';
    raw.append(reinterpret_cast<const char*>(rgb + size_t(y) * size_t(stride)), size_t(width) * 3);
  }
  std::string z = "\x78\x01";
  for (size_t pos = 0; pos < raw.size() || pos == 0;) {
    // A stored block holds at most 65535 bytes because its length field has 16 bits. 70000 raw
    // bytes become a block of 65535 and a final one of 4465.
    const size_t n = std::min<size_t>(65535, raw.size() - pos);
    const bool last = pos + n == raw.size();
    z += char(last ? 1 : 0);
    // Length, then its complement, low byte first: 4465 is 0x1171 and gives 71 11 8E EE. A decoder
    // rejects the block when the two do not match.
    z += char(n & 0xFF);
    z += char(n >> 8);
    z += char(~n & 0xFF);
    z += char((~n >> 8) & 0xFF);
    z.append(raw, pos, n);
    pos += n;
    if (last) break;
  }
  // Adler-32 of the raw bytes, not of the blocks around them. One black pixel is four zero bytes,
  // leaving a at 1 and b at 4, so 00 04 00 01 closes the stream.
  uint32_t a = 1, b = 0;
  for (unsigned char ch : raw) {
    a = (a + ch) % 65521;
    b = (b + a) % 65521;
  }
  push_be32(z, (b << 16) | a);
  std::string ihdr;
  push_be32(ihdr, uint32_t(width));
  push_be32(ihdr, uint32_t(height));
  // The explicit length is needed because the literal contains zero bytes, which would otherwise
  // end it early.
  ihdr += std::string("\x08\x02\x00\x00\x00", 5);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write("\x89PNG\r\n\x1a\n", 8);
  write_png_chunk(f, "IHDR", ihdr);
  write_png_chunk(f, "IDAT", z);
  write_png_chunk(f, "IEND", std::string());
  // Flushing before the test makes a failed write, on a full disk for instance, show in the
  // result.
  f.flush();
  return bool(f);
}

// ---- style presets by key (the Style menu's loader)

bool load_style_preset_key(const std::string& key, quorvane::Style& style,
                           quorvane::StylePresetExtras* extras) {
  // Splits at the first colon, so a preset name may contain further colons; a key with none is
  // refused.
  const size_t colon = key.find(':');
  if (colon == std::string::npos) return false;
  const std::string family = key.substr(0, colon), name = key.substr(colon + 1);
  if (family == "builtin")
    return style.load_builtin_preset(name, extras) || style.load_preset_file(name, extras);
  if (family == "user") return style.load_preset_file(name, extras);
  return false;
}

void apply_selected_style_preset(AppState& app) {
  const std::string fallback = "builtin:ACS Document 1996";
  const std::string key = app.default_style_preset.empty() ? fallback : app.default_style_preset;
  quorvane::StylePresetExtras extras;
  bool ok = load_style_preset_key(key, app.editor.style, &extras);
  // The fallback is tried only if it was not the key that just failed. The extras are reset so
  // that nothing from the failed attempt reaches the checks below.
  if (!ok && key != fallback) {
    extras = quorvane::StylePresetExtras{};
    ok = load_style_preset_key(fallback, app.editor.style, &extras);
  }
  if (!ok) return;
  // 25.4 / 72 = 0.35277778 turns points into millimetres: 14.4 pt gives 5.08. Zero is skipped
  // here, whereas the two 3D sizes accept 0 and skip only negative numbers.
  if (extras.page_bond_pt > 0) app.new_fragment_scale = extras.page_bond_pt * 0.35277778f;
  if (extras.style3d_atom_scale >= 0) app.style3d_atom_scale = extras.style3d_atom_scale;
  if (extras.style3d_bond_width >= 0) app.style3d_bond_width = extras.style3d_bond_width;
}

// ---- the first structure from a SMILES text (the editing operations' loader)

// Reads the SMILES with ring and aromaticity perception and a 2D layout in bond
// lengths, records the undo step and makes it the working structure of the active
// sheet. The structure operations will replace this with their own loader.
void load_smiles_into_editor(AppState& app, const std::string& smiles) {
  // Parsed into a local graph, so SMILES text that does not parse ends with an error message and
  // leaves the drawing alone.
  quorvane::MoleculeGraph g;
  try {
    g = quorvane::parse_smiles(smiles);
    quorvane::perceive_aromaticity(g, quorvane::find_sssr(g));
  } catch (const std::exception& e) {
    set_status(app, std::string("ERROR: ") + e.what(), 4);
    return;
  }
  layout_2d(g, 1.0f);
  // The snapshot has to come before the graph is replaced, or undo would return to the new
  // structure. The pinned bonds go with the old graph, and the sheet is updated last, from the
  // finished editor state.
  app.editor.snapshot();
  app.editor.graph = std::move(g);
  app.editor.pinned_bonds.clear();
  store_editor_to_sheet(app);
}

// ---- writing an embedded drawing back (the file commands' form)

bool save_embedded_drawing(AppState& app, bool quiet) {
  if (app.embedding_path.empty()) return false;
  store_editor_to_sheet(app);
  const std::string temp = app.embedding_path + ".saving";
  // Written to a temporary name and swapped in only after the save succeeds, so a failed save
  // leaves the existing drawing untouched.
  const bool ok = quorvane::save_document(app.document, temp) &&
                  quorvane::replace_file(temp, app.embedding_path);
  if (ok) app.saved_count = app.edit_count;
  if (!quiet) {
    const std::string host = app.embedding_host.empty() ? "the document" : app.embedding_host;
    if (ok)
      set_status(app, "updated in " + host, 2.5);
    else
      set_status(app, "ERROR: could not update the drawing in " + host, 6);
  }
  return ok;
}

// ---- the least assistant bridge: a queue between the pipe thread and the frame

struct LiveJob {
  std::string request;
  // Once the job is queued, reply and done are read and written only while holding the queue's
  // mutex.
  std::string reply;
  bool done = false;
};

struct LiveJobQueue {
  std::mutex mutex;
  std::condition_variable cv;
  std::deque<std::shared_ptr<LiveJob>> jobs;
  bool running = false;
};

LiveJobQueue& live_job_queue() {
  // Never deleted, so a pipe thread still waiting while the process shuts down does not lose the
  // mutex under it.
  static LiveJobQueue* q = new LiveJobQueue;  // lives until the process ends
  return *q;
}

const char* const kBusyReply =
    "{\"ok\":false,\"error\":\"the editor is busy (a drag, a text being typed, or a modal dialog) "
    "\xE2\x80\x94 try again in a moment\"}";

std::string queue_live_request(const std::string& request) {
  LiveJobQueue& q = live_job_queue();
  // Shared ownership keeps the job alive for the pump if this call times out and returns first.
  auto job = std::make_shared<LiveJob>();
  job->request = request;
  std::unique_lock<std::mutex> lock(q.mutex);
  q.jobs.push_back(job);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Waiting releases the mutex so that the pump can take the job. The predicate is needed because
  // another job's answer, or a spurious wake-up, also wakes this thread.
  q.cv.wait_until(lock, deadline, [&] { return job->done; });
  return job->done ? job->reply : std::string(kBusyReply);
}

// The dispatcher answers every request with an error until the command set is
// there; the access switch is honoured already.
std::string dispatch_live_request(AppState& app, const std::string&) {
  // Tested when the request is answered, not when it is queued, so switching access off also
  // affects requests already waiting.
  if (!app.allow_assistants)
    return "{\"ok\":false,\"error\":\"the user has switched assistant access off (Quorvane "
           "Preferences > "
           "General > Assistants)\"}";
  return "{\"ok\":false,\"error\":\"no assistant commands are available in this build\"}";
}

bool editor_busy(const AppState& a) {
  return a.gesture_in_progress() || a.inline_edit_active || a.label_edit_atom >= 0;
}

void pump_live_requests(AppState& app) {
  LiveJobQueue& q = live_job_queue();
  std::shared_ptr<LiveJob> job;
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    // While the user is busy the job stays queued for a later call. One call answers at most one
    // job, in arrival order.
    if (q.jobs.empty() || editor_busy(app)) return;
    job = q.jobs.front();
    q.jobs.pop_front();
  }
  // Dispatched without the lock so that new requests can be queued meanwhile.
  std::string reply = dispatch_live_request(app, job->request);
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    job->reply = std::move(reply);
    job->done = true;
  }
  // Waiters share one condition variable, so waking only one could pick the wrong thread and leave
  // the answered request asleep.
  q.cv.notify_all();
}

void live_bridge_start(AppState&) {
  LiveJobQueue& q = live_job_queue();
  const bool started =
      quorvane::start_pipe_server([](const std::string& r) { return queue_live_request(r); });
  std::lock_guard<std::mutex> lock(q.mutex);
  q.running = started;
}

// ---- least windows

bool& about_requested() {
  // One flag returned by reference: the service slot sets it, and the window's close button clears
  // it through the pointer given to Begin.
  static bool requested = false;
  return requested;
}

void draw_main_menu(AppState& app) {
  if (!ImGui::BeginMainMenuBar()) return;
  if (ImGui::BeginMenu("Settings")) {
    if (ImGui::MenuItem("Preferences...")) {
      app.show_preferences = true;
      app.preferences_page = 0;
    }
    if (ImGui::MenuItem("Dark theme", nullptr, app.ui_dark)) {
      app.ui_dark = !app.ui_dark;
      shell_services().apply_ui_theme(app.ui_dark);
      save_settings(app);
    }
    ImGui::EndMenu();
  }
  ImGui::EndMainMenuBar();
}

void draw_tool_strip(AppState&) {
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings;
  ImGui::Begin("##toolstrip", nullptr, flags);
  ImGui::End();
}

void draw_canvas_window(AppState& app) {
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
  // End is called even when Begin returns false, as ImGui requires; the canvas origin and size
  // then keep their last values.
  if (ImGui::Begin("Canvas", nullptr, flags)) {
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const ImVec2 size = ImGui::GetContentRegionAvail();
    app.canvas_origin = quorvane::VecPt{origin.x, origin.y};
    app.canvas_size = quorvane::VecPt{size.x, size.y};
    if (!app.status_text.empty() && ui_time() < app.status_until)
      ImGui::TextUnformatted(app.status_text.c_str());
  }
  ImGui::End();
}

void draw_about_window(AppState&) {
  if (!about_requested()) return;
  ImGui::SetNextWindowSize(ImVec2(460, 0), ImGuiCond_Appearing);
  if (ImGui::Begin("About Quorvane", &about_requested(), ImGuiWindowFlags_NoSavedSettings)) {
    ImGui::TextUnformatted("Quorvane, a chemical-structure editor");
    ImGui::Separator();
    ImGui::TextUnformatted("Fonts in use:");
    for (const std::string& f : quorvane::font_files_in_use()) ImGui::BulletText("%s", f.c_str());
  }
  ImGui::End();
}

// The returned pointers refer into the editor and the sheet's objects, so use them before objects
// are added, removed or replaced.
std::vector<StyleTarget> collect_style_targets(AppState& app, bool whole_sheet) {
  std::vector<StyleTarget> out;
  quorvane::Sheet* sheet = app.document.current_sheet();
  float editor_scale = app.new_fragment_scale;
  if (sheet)
    if (quorvane::SheetObject* o = sheet->object_by_id(app.edited_fragment_id))
      if (quorvane::PlacedFragment* f = o->as_fragment()) editor_scale = f->scale;
  auto live_selected = [&] {
    const Selection& s = app.selection;
    const quorvane::MoleculeGraph& g = app.editor.graph;
    if (s.current_atom >= 0 && g.is_atom_live(s.current_atom)) return true;
    if (s.current_bond >= 0 && g.is_bond_live(s.current_bond)) return true;
    for (int32_t a : s.atoms.order)
      if (g.is_atom_live(a)) return true;
    for (int32_t b : s.bonds.order)
      if (g.is_bond_live(b)) return true;
    return false;
  };
  if (whole_sheet || live_selected()) out.push_back({&app.editor.style, editor_scale});
  if (!sheet) return out;
  for (quorvane::SheetObject& o : sheet->objects) {
    quorvane::PlacedFragment* f = o.as_fragment();
    // The edited fragment is represented by the editor's style above; adding its sheet copy would
    // list it twice.
    if (!f || f->id == app.edited_fragment_id) continue;
    const bool touched =
        app.selection.objects.contains(f->id) || app.selection.current_object == f->id;
    if (whole_sheet || touched) out.push_back({&f->style, f->scale});
  }
  return out;
}

ShellServices make_defaults() {
  ShellServices s;
  s.push_undo = push_undo;
  s.set_status = [](AppState& app, const std::string& text, double seconds) {
    set_status(app, text, seconds);
  };
  s.apply_ui_theme = [](bool dark) {
    if (ImGui::GetCurrentContext()) quorvane::apply_ui_theme(dark);
  };
  s.read_document = [](const std::string& path, quorvane::Document& out) {
    return quorvane::read_document(path, out);
  };
  s.load_document = [](AppState& app, quorvane::Document& doc) {
    load_document(app, std::move(doc));
  };
  s.confirm_close = confirm_close;
  s.merge_touching_fragments = merge_active_sheet_fragments;
  s.recovery_at_start = recovery_at_start;
  s.recovery_autosave = recovery_autosave;
  s.recovery_at_shutdown = recovery_at_shutdown;
  s.drop_kept_recovery_copy = [](AppState& app) {
    if (app.recovery) app.recovery->remove_own_entry();
  };
  s.draw_recovery_dialog = draw_recovery_dialog;
  s.load_smiles_into_editor = load_smiles_into_editor;
  // An empty body keeps the slot callable, so callers need no null test before a real service is
  // installed.
  s.canonicalize_editor_graph = [](AppState&) {};
  s.apply_selected_style_preset = apply_selected_style_preset;
  s.request_about_window = [] { about_requested() = true; };
  s.open_files_by_type = [](AppState& app, const std::vector<std::string>& paths) {
    for (const std::string& p : paths)
      shell_services().set_status(app, "ERROR: could not read " + p, 4);
  };
  s.save_embedded_drawing = save_embedded_drawing;
  s.write_capture_png = [](AppState& app, const quorvane::RasterImage& image) {
    if (image.width < 1 || image.height < 1 || image.pixels.empty()) return false;
    // The stride says that rows are tightly packed RGB, and the call goes through the slot so that
    // a replaced encoder is used.
    return shell_services().encode_png_rgb_stored(app.sheet_export_path, image.pixels.data(),
                                                  image.width, image.height, image.width * 3);
  };
  s.encode_png_rgb_stored = encode_png_stored;
  s.draw_main_menu = draw_main_menu;
  s.draw_about_window = draw_about_window;
  s.draw_tool_strip = draw_tool_strip;
  s.draw_canvas_window = draw_canvas_window;
  s.draw_inspector = [](AppState&) {};  // the canvas library installs the inspector
  s.poll_template_loader = [](AppState&) {};
  s.draw_template_browser = [](AppState&) {};
  s.keyboard_commands = [](AppState&) {};
  s.refresh_number_fields = [](AppState&) {};
  s.collect_style_targets = collect_style_targets;
  s.cmd_analyze_stoichiometry = [](AppState&) {};
  s.live_bridge_start = live_bridge_start;
  s.pump_live_requests = pump_live_requests;
  return s;
}

}  // namespace

ShellServices& shell_services() {
  static ShellServices services = make_defaults();
  // Built on first use. reset_shell_services assigns into this same object, so references held by
  // callers stay valid but see the defaults again.
  return services;
}

void reset_shell_services() { shell_services() = make_defaults(); }
