#include "platform/clipboard_store.h"

#include <mutex>

namespace quorvane {

namespace {

struct Store {
  std::mutex lock;
  std::vector<ClipboardEntry> entries;
  std::vector<ClipboardEntry> desktop_forms;
  std::optional<std::string> desktop_text;
  uint32_t sequence = 1;

  void advance() {
    if (++sequence == 0) sequence = 1;  // 0 means "unknown" to the callers
  }
};

Store& store() {
  static Store s;
  return s;
}

}  // namespace

void clipboard_store_replace(std::vector<ClipboardEntry> entries, std::string desktop_text,
                             std::vector<ClipboardEntry> desktop_forms) {
  Store& s = store();
  std::lock_guard<std::mutex> hold(s.lock);
  s.entries = std::move(entries);
  s.desktop_forms = std::move(desktop_forms);
  s.desktop_text = std::move(desktop_text);
  s.advance();
}

void clipboard_store_clear() {
  Store& s = store();
  std::lock_guard<std::mutex> hold(s.lock);
  s.entries.clear();
  s.desktop_forms.clear();
  s.desktop_text.reset();
  s.advance();
}

std::optional<std::string> clipboard_store_get(std::string_view format) {
  Store& s = store();
  std::lock_guard<std::mutex> hold(s.lock);
  for (const ClipboardEntry& e : s.entries)
    if (e.format == format) return e.bytes;
  for (const ClipboardEntry& e : s.desktop_forms)
    if (e.format == format) return e.bytes;
  return std::nullopt;
}

std::vector<ClipboardEntry> clipboard_store_entries() {
  Store& s = store();
  std::lock_guard<std::mutex> hold(s.lock);
  return s.entries;
}

std::vector<ClipboardEntry> clipboard_store_desktop_forms() {
  Store& s = store();
  std::lock_guard<std::mutex> hold(s.lock);
  return s.desktop_forms;
}

std::vector<std::string> clipboard_store_formats() {
  Store& s = store();
  std::lock_guard<std::mutex> hold(s.lock);
  std::vector<std::string> names;
  for (const ClipboardEntry& e : s.entries) names.push_back(e.format);
  return names;
}

std::optional<std::string> clipboard_store_desktop_text() {
  Store& s = store();
  std::lock_guard<std::mutex> hold(s.lock);
  return s.desktop_text;
}

uint32_t clipboard_store_sequence() {
  Store& s = store();
  std::lock_guard<std::mutex> hold(s.lock);
  return s.sequence;
}

}  // namespace quorvane
