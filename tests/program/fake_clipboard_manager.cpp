/*
 * Runs a small X selection owner on a worker thread, so the thread that created it can hand
 * clipboard contents over and then read what was kept. The constructor blocks until run() has
 * tried to take the manager selection, and the destructor raises a flag and joins. In between,
 * run() drains X events: a save request makes it fetch the listed forms and take the clipboard,
 * and later clipboard requests are answered from its own map. Atomics and a mutex-guarded copy
 * carry results to the other thread, while the X connection stays with the worker.
 */
#include "fake_clipboard_manager.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace qvtest {

namespace {

using Clock = std::chrono::steady_clock;

// Creates the atom if the server lacks it; a failed request gives 0, the same value as XCB_NONE.
xcb_atom_t intern(xcb_connection_t* c, const std::string& name) {
  xcb_intern_atom_reply_t* r =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.data()), nullptr);
  const xcb_atom_t a = r ? r->atom : 0;
  free(r);
  return a;
}

std::string atom_name(xcb_connection_t* c, xcb_atom_t a) {
  xcb_get_atom_name_reply_t* r = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, a), nullptr);
  // The reply's name has no terminating zero, so its length must be passed.
  std::string name =
      r ? std::string(xcb_get_atom_name_name(r), size_t(xcb_get_atom_name_name_length(r))) : "";
  free(r);
  return name;
}

// False means no reply or no such property; a property that exists but is empty gives true with
// empty bytes. The property is left in place, and the length limit counts 32-bit units, so 1 << 24
// allows 64 MiB.
bool get_property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t p, std::string& bytes,
                  xcb_atom_t* type = nullptr) {
  xcb_get_property_reply_t* r = xcb_get_property_reply(
      c, xcb_get_property(c, 0, w, p, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 24), nullptr);
  if (!r || r->type == XCB_NONE) {
    free(r);
    return false;
  }
  bytes.assign(static_cast<const char*>(xcb_get_property_value(r)),
               size_t(xcb_get_property_value_length(r)));
  if (type) *type = r->type;
  free(r);
  return true;
}

void notify(xcb_connection_t* c, const xcb_selection_request_event_t& r, xcb_atom_t property) {
  xcb_selection_notify_event_t ev{};
  ev.response_type = XCB_SELECTION_NOTIFY;
  ev.time = r.time;
  ev.requestor = r.requestor;
  ev.selection = r.selection;
  ev.target = r.target;
  ev.property = property;
  // xcb_send_event reads a full 32 bytes, more than the struct holds, so the event goes out from a
  // zeroed buffer.
  char buffer[32] = {};
  std::memcpy(buffer, &ev, sizeof ev);
  xcb_send_event(c, 0, r.requestor, XCB_EVENT_MASK_NO_EVENT, buffer);
  xcb_flush(c);
}

// The next selection notification for the window, within five seconds.
bool wait_notify(xcb_connection_t* c, xcb_window_t w, xcb_atom_t& property) {
  const auto until = Clock::now() + std::chrono::seconds(5);
  while (Clock::now() < until) {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
      // Events sent by another client carry the top bit: 159 & 0x7F gives 31, the SelectionNotify
      // code.
      const bool hit = (e->response_type & 0x7F) == XCB_SELECTION_NOTIFY &&
                       reinterpret_cast<xcb_selection_notify_event_t*>(e)->requestor == w;
      if (hit) property = reinterpret_cast<xcb_selection_notify_event_t*>(e)->property;
      free(e);
      if (hit) return true;
    }
    pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
    poll(&p, 1, 50);
  }
  return false;
}

}  // namespace

FakeClipboardManager::FakeClipboardManager(bool answers) : answers_(answers) {
  thread_ = std::thread([this] { run(); });
  while (!started_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

FakeClipboardManager::~FakeClipboardManager() {
  // Must precede the join. The loop usually sees it within 50 ms, but a hand-over waiting in
  // wait_notify finishes or times out first.
  stop_ = true;
  thread_.join();
}

std::map<std::string, std::string> FakeClipboardManager::saved() {
  std::lock_guard<std::mutex> hold(lock_);
  return saved_;
}

void FakeClipboardManager::run() {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  // xcb_connect returns an object even on failure, which still needs disconnecting. Setting
  // started_ here keeps the constructor from waiting forever.
  if (xcb_connection_has_error(c)) {
    started_ = true;
    xcb_disconnect(c);
    return;
  }
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t w = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  const xcb_atom_t manager = intern(c, "CLIPBOARD_MANAGER"), clipboard = intern(c, "CLIPBOARD"),
                   save_targets = intern(c, "SAVE_TARGETS"), multiple = intern(c, "MULTIPLE"),
                   targets = intern(c, "TARGETS"), atom_pair = intern(c, "ATOM_PAIR"),
                   list = intern(c, "FAKE_LIST");
  xcb_set_selection_owner(c, w, manager, XCB_CURRENT_TIME);
  xcb_get_selection_owner_reply_t* o =
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, manager), nullptr);
  // Set before started_, so running() is already settled when the constructor returns.
  running_ = o && o->owner == w;
  free(o);
  started_ = true;
  std::map<xcb_atom_t, std::string> kept;  // by target, once the clipboard is ours

  while (!stop_ && !xcb_connection_has_error(c)) {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
      if ((e->response_type & 0x7F) != XCB_SELECTION_REQUEST) {
        free(e);
        continue;
      }
      // Copied out because the event is freed before the request is answered.
      const xcb_selection_request_event_t r = *reinterpret_cast<xcb_selection_request_event_t*>(e);
      free(e);
      if (r.selection == clipboard) {  // serving what it kept
        if (r.target == targets) {
          std::vector<xcb_atom_t> names{targets};
          for (const auto& [t, bytes] : kept) names.push_back(t);
          // The property is written before the notification, since the requestor reads it on being
          // notified.
          xcb_change_property(c, XCB_PROP_MODE_REPLACE, r.requestor, r.property, XCB_ATOM_ATOM, 32,
                              uint32_t(names.size()), names.data());
          notify(c, r, r.property);
        } else if (auto it = kept.find(r.target); it != kept.end()) {
          xcb_change_property(c, XCB_PROP_MODE_REPLACE, r.requestor, r.property, r.target, 8,
                              uint32_t(it->second.size()), it->second.data());
          notify(c, r, r.property);
        } else {
          notify(c, r, XCB_NONE);
        }
        continue;
      }
      if (r.selection != manager || r.target != save_targets || !answers_)
        continue;  // silent: no answer
      // The forms to keep: the list the program gave, fetched in one MULTIPLE request.
      std::string wanted;
      if (!get_property(c, r.requestor, r.property, wanted)) {
        notify(c, r, XCB_NONE);
        continue;
      }
      std::vector<xcb_atom_t> pairs;
      // Each target is paired with a property of its own so the forms don't overwrite one another:
      // 12 bytes list 3 targets and give 6 atoms.
      for (size_t i = 0; i + 4 <= wanted.size(); i += 4) {
        xcb_atom_t t;
        std::memcpy(&t, wanted.data() + i, 4);
        pairs.push_back(t);
        pairs.push_back(intern(c, "FAKE_FORM_" + std::to_string(i / 4)));
      }
      xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, list, atom_pair, 32, uint32_t(pairs.size()),
                          pairs.data());
      xcb_convert_selection(c, w, clipboard, multiple, list, r.time);
      xcb_flush(c);
      xcb_atom_t answered = XCB_NONE;
      std::string back;
      // The list is read back because an owner marks each form it could not convert by replacing
      // its property with None.
      if (!wait_notify(c, w, answered) || answered == XCB_NONE || !get_property(c, w, list, back)) {
        notify(c, r, XCB_NONE);
        continue;
      }
      std::vector<xcb_atom_t> result(back.size() / 4);
      std::memcpy(result.data(), back.data(), result.size() * 4);
      for (size_t i = 0; i + 1 < result.size(); i += 2) {
        std::string bytes;
        xcb_atom_t type = 0;
        if (result[i + 1] == XCB_NONE || !get_property(c, w, result[i + 1], bytes, &type)) continue;
        kept[result[i]] = bytes;
        std::lock_guard<std::mutex> hold(lock_);
        saved_[atom_name(c, result[i])] = bytes;
      }
      // Taken only after the fetch; earlier, the conversion request would have come back to this
      // window.
      xcb_set_selection_owner(c, w, clipboard, r.time);
      notify(c, r, r.property);
      // Set last, so whoever sees confirmed() finds the forms already in saved().
      confirmed_ = true;
    }
    xcb_flush(c);
    // Waiting comes after the queue is drained, because events xcb has already read no longer make
    // the descriptor readable.
    pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
    poll(&p, 1, 50);
  }
  xcb_disconnect(c);
}

}  // namespace qvtest
