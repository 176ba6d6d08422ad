/*
 * Opens a separate xcb connection with a tiny input-only window, and gives its users atom lookup,
 * event waiting and property reads. Lookups go through two maps, name to atom and atom to name,
 * which both directions fill. Requests are sent in a batch before any reply is awaited. The reply
 * calls block; wait_for is the one with a deadline.
 */
#include "platform/ui/x11_connection.h"

#include <poll.h>

#include <algorithm>
#include <cstdlib>

namespace quorvane::x11 {

std::unique_ptr<Connection> Connection::open() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return nullptr;
  int screen_number = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screen_number);
  if (!c || xcb_connection_has_error(c)) {
    if (c) xcb_disconnect(c);
    return nullptr;
  }
  std::unique_ptr<Connection> out(new Connection);
  // From here the object owns the connection, so the early returns below close it through the
  // destructor.
  out->c_ = c;
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
  // Steps to the screen that the display string names; running out of screens makes open fail.
  for (int i = 0; i < screen_number && it.rem; ++i) xcb_screen_next(&it);
  if (!it.rem) return nullptr;
  out->window_ = xcb_generate_id(c);
  const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  // Input-only windows have no depth or border, hence the zeros. The event mask brings the
  // property changes of this window.
  xcb_create_window(c, XCB_COPY_FROM_PARENT, out->window_, it.data->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
  const std::vector<xcb_atom_t> a =
      out->intern({"CLIPBOARD", "TARGETS", "TIMESTAMP", "MULTIPLE", "INCR", "ATOM_PAIR", "TEXT",
                   "UTF8_STRING", "CLIPBOARD_MANAGER", "SAVE_TARGETS", "QUORVANE_SELECTION"});
  // A refused name fails the whole open, so a Connection that is handed out has no zero among its
  // atoms.
  if (std::find(a.begin(), a.end(), xcb_atom_t(0)) != a.end()) return nullptr;
  Atoms& n = out->atoms_;
  // Positional: the name list above and the fields of Atoms must keep the same order.
  n = {a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10]};
  return out;
}

Connection::~Connection() {
  if (!c_) return;
  if (window_) xcb_destroy_window(c_, window_);
  xcb_flush(c_);
  xcb_disconnect(c_);
}

size_t Connection::max_request_bytes() const {
  const size_t words =
      xcb_get_maximum_request_length(c_);  // with BIG-REQUESTS when the server has it
  // Leaves 1024 bytes for the header and does not go below 1024: 65535 words give 262140 - 1024 =
  // 261116.
  return words * 4 > 1024 ? words * 4 - 1024 : 1024;
}

std::vector<xcb_atom_t> Connection::intern(const std::vector<std::string>& names) {
  std::vector<xcb_atom_t> out(names.size(), 0);
  std::vector<std::pair<size_t, xcb_intern_atom_cookie_t>> asked;
  for (size_t i = 0; i < names.size(); ++i) {
    if (auto it = by_name_.find(names[i]); it != by_name_.end()) {
      out[i] = it->second;
    } else {
      asked.push_back(
          {i, xcb_intern_atom(c_, 0, uint16_t(std::min<size_t>(names[i].size(), 0xFFFF)),
                              names[i].data())});
    }
  }
  for (auto& [i, cookie] : asked) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c_, cookie, nullptr);
    // A failed lookup stays 0 and is not remembered, so a later call asks again.
    if (!r) continue;
    out[i] = r->atom;
    by_name_[names[i]] = r->atom;
    by_atom_[r->atom] = names[i];
    free(r);
  }
  return out;
}

std::vector<std::string> Connection::names_of(const std::vector<xcb_atom_t>& atoms) {
  std::vector<std::string> out(atoms.size());
  std::vector<std::pair<size_t, xcb_get_atom_name_cookie_t>> asked;
  for (size_t i = 0; i < atoms.size(); ++i) {
    // Atom 0 means none; it keeps the empty name without a request.
    if (atoms[i] == 0) continue;
    if (auto it = by_atom_.find(atoms[i]); it != by_atom_.end())
      out[i] = it->second;
    else
      asked.push_back({i, xcb_get_atom_name(c_, atoms[i])});
  }
  for (auto& [i, cookie] : asked) {
    xcb_get_atom_name_reply_t* r = xcb_get_atom_name_reply(c_, cookie, nullptr);
    if (!r) continue;
    out[i].assign(xcb_get_atom_name_name(r), size_t(xcb_get_atom_name_name_length(r)));
    by_atom_[atoms[i]] = out[i];
    by_name_[out[i]] = atoms[i];
    free(r);
  }
  return out;
}

xcb_generic_event_t* Connection::wait_for(Clock::time_point deadline,
                                          const std::function<bool(xcb_generic_event_t*)>& want,
                                          const std::function<void(xcb_generic_event_t*)>& other) {
  // Requests still in the output buffer would not reach the server while this waits for their
  // results.
  xcb_flush(c_);
  for (;;) {
    // The queue is emptied before polling: xcb may already have read events while fetching a
    // reply, and the socket would not signal those again.
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
      if (want(e)) return e;
      if (other) other(e);
      free(e);
    }
    if (broken()) return nullptr;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return nullptr;
    // Sleeps at most 100 ms at a time, then looks at the queue, the connection and the deadline
    // again; 250 ms left becomes about 100, 100 and 50.
    pollfd p{fd(), POLLIN, 0};
    ::poll(&p, 1, int(std::min<long long>(left, 100)));
  }
}

std::optional<Connection::Property> Connection::read_property(xcb_window_t window,
                                                              xcb_atom_t property, bool remove,
                                                              size_t max_bytes) {
  Property out;
  uint32_t offset = 0;                  // in 32-bit units
  constexpr uint32_t kWords = 1 << 20;  // 4 MiB a request
  for (;;) {
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, offset, kWords),
        nullptr);
    if (!r) return std::nullopt;
    // No type means no such property. One that exists but is empty has a type and returns empty
    // bytes.
    if (r->type == XCB_NONE) {
      free(r);
      return std::nullopt;
    }
    out.type = r->type;
    out.format = r->format;
    const size_t n = size_t(xcb_get_property_value_length(r));  // in bytes, whatever the format
    const uint32_t after = r->bytes_after;
    // Checked before appending, so out stays within max_bytes. A property that is too long is
    // still deleted when remove is set.
    if (out.bytes.size() + n > max_bytes) {
      free(r);
      if (remove) xcb_delete_property(c_, window, property);
      return std::nullopt;
    }
    out.bytes.append(static_cast<const char*>(xcb_get_property_value(r)), n);
    free(r);
    if (after == 0) break;
    // Offsets count 32-bit units. A piece with more after it is a full 4194304 bytes, so the
    // division is exact and adds 1048576.
    offset += uint32_t(n / 4);
  }
  // Deleted only after the last piece, since the earlier requests still read from it.
  if (remove) xcb_delete_property(c_, window, property);
  return out;
}

}  // namespace quorvane::x11
