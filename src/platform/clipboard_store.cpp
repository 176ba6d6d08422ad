/*
 * Keeps one clipboard content in a single mutex-guarded Store and lets part of it be produced on
 * first demand. Replacing or clearing changes every field and advances the sequence under one
 * lock, so no single call returns a mix of two contents. Reads that need the full list of formats
 * go through made(), which runs the pending maker with the lock released and then installs its
 * result; the text, desktop forms, desktop text and sequence are read as they stand.
 */
#include "platform/clipboard_store.h"

#include "platform/clipboard.h"

namespace quorvane {

// made_ is not written again after the call_once, so callers may read through the returned
// reference without a lock for as long as they keep this object alive.
const std::vector<ClipboardEntry>& FormatsMadeLater::get() {
  std::call_once(once_, [this] {
    made_ = make_();
    make_ = nullptr;  // what it held goes with it
  });
  return made_;
}

namespace {

struct Store {
  std::mutex lock;
  std::vector<ClipboardEntry> entries;
  std::vector<ClipboardEntry> desktop_forms;
  std::optional<std::string> desktop_text;
  std::shared_ptr<FormatsMadeLater> later;  // every format, while some are not made yet
  uint32_t sequence = 1;

  void advance() {
    if (++sequence == 0) sequence = 1;  // 0 means "unknown" to the callers
  }
  // Holds the lock again, with the current content made. It is made outside the
  // lock, so that what is held stays readable meanwhile; a content replaced
  // while it was made is left as it is.
  std::unique_lock<std::mutex> made() {
    std::unique_lock<std::mutex> hold(lock);
    while (later) {
      // This copy of the pointer keeps the maker alive while the lock is dropped: a replace or
      // clear may let go of `later` meanwhile, and `made` refers into the maker.
      const std::shared_ptr<FormatsMadeLater> pending = later;
      hold.unlock();
      const std::vector<ClipboardEntry>& made = pending->get();
      hold.lock();
      // Also taken when another reader of the same maker installed the result first: `later` is
      // then null, and the loop ends with the entries in place.
      if (later != pending) continue;
      // Copied rather than moved, because others holding the same maker may read its list without
      // this lock.
      entries = made;
      later.reset();
    }
    return hold;
  }
};

Store& store() {
  static Store s;
  return s;
}

}  // namespace

void clipboard_store_replace(std::vector<ClipboardEntry> entries, std::string desktop_text,
                             std::vector<ClipboardEntry> desktop_forms) {
  clipboard_store_replace_later(std::move(entries), std::move(desktop_text), std::move(desktop_forms), nullptr);
}

void clipboard_store_replace_later(std::vector<ClipboardEntry> entries, std::string desktop_text,
                                   std::vector<ClipboardEntry> desktop_forms,
                                   std::shared_ptr<FormatsMadeLater> later) {
  Store& s = store();
  std::lock_guard<std::mutex> hold(s.lock);
  s.entries = std::move(entries);
  s.desktop_forms = std::move(desktop_forms);
  s.desktop_text = std::move(desktop_text);
  s.later = std::move(later);
  s.advance();
}

void clipboard_store_clear() {
  Store& s = store();
  std::lock_guard<std::mutex> hold(s.lock);
  s.entries.clear();
  s.desktop_forms.clear();
  s.desktop_text.reset();
  s.later.reset();
  s.advance();
}

std::optional<std::string> clipboard_store_get(std::string_view format) {
  Store& s = store();
  // Takes no lock itself; both calls below run with the store's lock held.
  auto held = [&]() -> std::optional<std::string> {
    for (const ClipboardEntry& e : s.entries)
      if (e.format == format) return e.bytes;
    for (const ClipboardEntry& e : s.desktop_forms)
      if (e.format == format) return e.bytes;
    return std::nullopt;
  };
  {
    // A format or desktop form already here is answered without making anything, and a miss is
    // final only when nothing is pending. The block must end before made() is called, since that
    // locks the same non-recursive mutex.
    std::lock_guard<std::mutex> hold(s.lock);
    if (std::optional<std::string> bytes = held(); bytes || !s.later) return bytes;
  }
  const std::unique_lock<std::mutex> hold = s.made();
  return held();
}

std::vector<ClipboardEntry> clipboard_store_entries() {
  Store& s = store();
  const std::unique_lock<std::mutex> hold = s.made();
  return s.entries;
}

std::string clipboard_store_text() {
  Store& s = store();
  std::lock_guard<std::mutex> hold(s.lock);
  return clipboard_entries_text(s.entries);
}

std::vector<ClipboardEntry> clipboard_store_desktop_forms() {
  Store& s = store();
  std::lock_guard<std::mutex> hold(s.lock);
  return s.desktop_forms;
}

std::vector<std::string> clipboard_store_formats() {
  Store& s = store();
  const std::unique_lock<std::mutex> hold = s.made();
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
