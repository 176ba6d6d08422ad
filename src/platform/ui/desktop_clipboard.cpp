/*
 * Joins the program's own clipboard store to the desktop's clipboard, through an X11 selection
 * when both its halves start and through SDL's text clipboard otherwise. A copy fills the store
 * and then claims the desktop's side. Reading text first compares the desktop's text with the text
 * the store remembers, and replaces the store when they differ. While the program owns the X
 * selection the store is the source; otherwise formats other than text are read straight from the
 * selection's owner. finish_desktop_clipboard hands the forms over before it tears the X side
 * down.
 */
#include "platform/ui/desktop_clipboard.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <memory>

#include "platform/clipboard_targets.h"
#include "platform/ui/x11_selection_owner.h"
#include "platform/ui/x11_selection_reader.h"

namespace quorvane {

namespace {

// How long a copy waits for the X server to give it the selection, and the way
// out for the clipboard manager to take the forms.
constexpr auto kOwnWait = std::chrono::milliseconds(1000);
constexpr auto kHandOverWait = std::chrono::milliseconds(3000);

bool video_running() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

// The X side, once the window's video runs; both halves or neither.
struct X11Desktop {
  std::unique_ptr<x11::SelectionOwner> owner;
  std::unique_ptr<x11::SelectionReader> reader;
  bool tried = false;

  bool up() {
    if (!tried && video_running()) {
      // Set before the attempt, so a failed start is not repeated at each call. A call before the
      // video runs does not count as an attempt.
      tried = true;
      owner = x11::SelectionOwner::start();
      reader = owner ? x11::SelectionReader::open() : nullptr;
      if (!reader) owner.reset();
    }
    return owner != nullptr;
  }
  // The program holds the selection now.
  bool owned() { return reader->owner() == owner->window(); }
};

// Destroyed at exit: the owner's thread stops then, should nobody have finished it.
X11Desktop& x11_desktop() {
  static X11Desktop d;
  return d;
}

// Another program's text, cut to the bound; "" when it offers none.
std::string foreign_text(X11Desktop& d) {
  const std::vector<std::string> offered = d.reader->offered();
  // The order of the names known for the format decides, not the order of the offer; a form that
  // cannot be read falls through to the next name.
  for (std::string_view name : desktop_names_for("CF_TEXT")) {
    if (std::find(offered.begin(), offered.end(), name) == offered.end()) continue;
    if (std::optional<std::string> text = d.reader->read(name, kMaxDesktopClipboardForm))
      return bounded_clipboard_text(text->substr(0, text->find('\0')));
  }
  return {};
}

// The desktop clipboard's text, cut to the bound; nullopt without a desktop or
// while the program holds the selection itself.
std::optional<std::string> desktop_text() {
  X11Desktop& d = x11_desktop();
  if (d.up()) {
    // nullopt tells the caller to leave the store as it is, while an empty string means that the
    // desktop holds no text.
    if (d.owned()) return std::nullopt;
    return foreign_text(d);
  }
  if (!video_running()) return std::nullopt;
  char* raw = SDL_GetClipboardText();
  if (!raw) return std::string();
  std::string text = bounded_clipboard_text(raw);
  SDL_free(raw);
  return text;
}

}  // namespace

bool publish_clipboard(std::vector<ClipboardEntry> entries, std::vector<ClipboardEntry> desktop_forms) {
  return publish_clipboard_later(std::move(entries), std::move(desktop_forms), {}, nullptr);
}

bool publish_clipboard_later(std::vector<ClipboardEntry> entries, std::vector<ClipboardEntry> desktop_forms,
                             std::vector<std::string> later_formats, std::shared_ptr<FormatsMadeLater> later) {
  // Taken before `entries` is moved into the store below; the targets are built ahead of the moves
  // for the same reason.
  const std::string text = clipboard_entries_text(entries);
  X11Desktop& d = x11_desktop();
  std::vector<DesktopTarget> targets;
  if (d.up())
    targets = desktop_targets_of(entries, desktop_forms, later_formats, later);
  else
    desktop_forms.clear();  // no other program would read them
  // Remembered as it will read back: cut at a zero byte and to the bound.
  clipboard_store_replace_later(std::move(entries), bounded_clipboard_text(text), std::move(desktop_forms),
                                std::move(later));
  // The store is already filled, so false here means that only the desktop did not take the copy.
  if (d.up()) return d.owner->own(std::move(targets), kOwnWait);
  if (video_running()) return SDL_SetClipboardText(text.c_str()) == 0;
  return true;
}

bool set_clipboard_plain_text(std::string_view text) {
  std::string bytes(text);
  // The CF_TEXT form carries its terminating zero, as in sync_clipboard_with_desktop.
  bytes.push_back('\0');
  return publish_clipboard({{"CF_TEXT", std::move(bytes)}});
}

void sync_clipboard_with_desktop() {
  const std::optional<std::string> now = desktop_text();
  if (!now) return;
  // Equal text leaves the store and its other forms alone. This matters under SDL, where the
  // program's own copy reads back here: were it taken for a foreign one, its pictures and
  // structures would be replaced by bare text.
  if (*now == clipboard_store_desktop_text().value_or(std::string())) return;
  if (now->empty()) {
    clipboard_store_clear();
    return;
  }
  clipboard_store_replace({{"CF_TEXT", *now + '\0'}}, *now);
}

std::string clipboard_plain_text() {
  sync_clipboard_with_desktop();
  return clipboard_store_text();
}

std::optional<std::string> clipboard_format_bytes(std::string_view format) {
  X11Desktop& d = x11_desktop();
  // Text formats go through the store below, which the sync brings up to date; the sync carries
  // text only, so other formats are fetched here.
  if (format != "CF_TEXT" && format != "CF_UNICODETEXT" && d.up() && !d.owned()) {
    const std::vector<std::string> offered = d.reader->offered();
    for (std::string_view name : desktop_names_for(format)) {
      if (std::find(offered.begin(), offered.end(), name) == offered.end()) continue;
      if (std::optional<std::string> bytes = d.reader->read(name, kMaxDesktopClipboardForm))
        return stored_form_bytes(format, std::move(*bytes));
    }
    // No fallback to the store, whose forms belong to an earlier copy than the one the desktop now
    // holds.
    return std::nullopt;
  }
  sync_clipboard_with_desktop();
  return clipboard_store_get(format);
}

uint32_t clipboard_change_number() {
  // Syncs first, so that new text from another program is in the store before its number is read.
  sync_clipboard_with_desktop();
  return clipboard_store_sequence();
}

void install_imgui_clipboard_hooks() {
  ImGuiIO& io = ImGui::GetIO();
  io.SetClipboardTextFn = [](void*, const char* text) { set_clipboard_plain_text(text ? text : ""); };
  io.GetClipboardTextFn = [](void*) -> const char* {
    static std::string held;  // Dear ImGui reads the pointer before the next call
    held = clipboard_plain_text();
    return held.c_str();
  };
  io.ClipboardUserData = nullptr;
}

std::string start_desktop_clipboard() {
  // up() also makes the first attempt to start the X side. Without video there is nothing to
  // report, so the message is empty then too.
  if (!video_running() || x11_desktop().up()) return {};
  return "no X display: copies keep their pictures and structures inside the program";
}

void finish_desktop_clipboard() {
  X11Desktop& d = x11_desktop();
  // `owner` is tested directly rather than through up(), which could start the X side only to end
  // it; owned() needs both halves to exist.
  if (d.owner && d.owned()) d.owner->hand_over(kHandOverWait);
  // The fresh value destroys both halves and clears `tried`, so a later call may start them again.
  d = X11Desktop{};
}

namespace {

// Puts the functions above behind the Clipboard interface and holds no state, so calls through
// either route see the same store.
class DesktopClipboard final : public Clipboard {
 public:
  bool publish(std::vector<ClipboardEntry> entries) override { return publish_clipboard(std::move(entries)); }
  bool publish_with_desktop_forms(std::vector<ClipboardEntry> entries,
                                  std::vector<ClipboardEntry> desktop_forms) override {
    return publish_clipboard(std::move(entries), std::move(desktop_forms));
  }
  bool publish_later(std::vector<ClipboardEntry> entries, std::vector<ClipboardEntry> desktop_forms,
                     std::vector<std::string> later_formats, std::shared_ptr<FormatsMadeLater> later) override {
    return publish_clipboard_later(std::move(entries), std::move(desktop_forms), std::move(later_formats),
                                   std::move(later));
  }
  std::string plain_text() override { return clipboard_plain_text(); }
  std::vector<ClipboardEntry> entries() override {
    // Entries are listed after a sync, so foreign text shows up as a single CF_TEXT entry.
    sync_clipboard_with_desktop();
    return clipboard_store_entries();
  }
  uint32_t change_number() override { return clipboard_change_number(); }
  std::optional<std::string> format_bytes(std::string_view format) override { return clipboard_format_bytes(format); }
  std::vector<ClipboardEntry> desktop_forms() override {
    X11Desktop& d = x11_desktop();
    // While another program holds the selection, the stored desktop forms belong to an older copy
    // and are not returned.
    if (d.up() && !d.owned()) return {};
    return clipboard_store_desktop_forms();
  }
};

}  // namespace

Clipboard& desktop_clipboard() {
  static DesktopClipboard clipboard;
  return clipboard;
}

}  // namespace quorvane
