// What the clipboard's owner and reader share of X11 (through xcb): a connection
// of their own, beside the window library's, with an unmapped window that hears
// changes of its properties; interned names both ways; waiting for one event with
// a deadline; reading a whole property. Errors of requests that were not checked
// come back as events and are dropped: a window that went away mid-transfer
// costs nothing but that transfer.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::x11 {

using Clock = std::chrono::steady_clock;

// The names the selection protocols use, interned once per connection.
struct Atoms {
  xcb_atom_t clipboard = 0, targets = 0, timestamp = 0, multiple = 0, incr = 0, atom_pair = 0,
             text = 0, utf8_string = 0, clipboard_manager = 0, save_targets = 0, property = 0;
};

class Connection {
 public:
  // Null when no X display answers ($DISPLAY unset or unreachable).
  static std::unique_ptr<Connection> open();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  xcb_connection_t* c() const { return c_; }
  xcb_window_t window() const { return window_; }
  const Atoms& atoms() const { return atoms_; }
  bool broken() const { return xcb_connection_has_error(c_) != 0; }
  int fd() const { return xcb_get_file_descriptor(c_); }
  // The most bytes one property request may carry, less its header.
  size_t max_request_bytes() const;

  // Interned names, in the order given (0 for one the server refused); asked in
  // one round trip and remembered.
  std::vector<xcb_atom_t> intern(const std::vector<std::string>& names);
  // The names of atoms ("" for an unknown one), remembered the same way.
  std::vector<std::string> names_of(const std::vector<xcb_atom_t>& atoms);

  // The next event that `want` takes (the caller frees it), waiting until the
  // deadline; every other event goes to `other`. Null at the deadline or when
  // the connection broke.
  xcb_generic_event_t* wait_for(Clock::time_point deadline,
                                const std::function<bool(xcb_generic_event_t*)>& want,
                                const std::function<void(xcb_generic_event_t*)>& other);

  // A whole property of a window and its type (deleted afterwards when asked);
  // nullopt when it does not exist or is longer than max_bytes.
  struct Property {
    xcb_atom_t type = 0;
    uint8_t format = 0;
    std::string bytes;
  };
  std::optional<Property> read_property(xcb_window_t window, xcb_atom_t property, bool remove,
                                        size_t max_bytes);

 private:
  Connection() = default;
  xcb_connection_t* c_ = nullptr;
  xcb_window_t window_ = 0;
  Atoms atoms_;
  std::map<std::string, xcb_atom_t, std::less<>> by_name_;
  std::map<xcb_atom_t, std::string> by_atom_;
};

// X time stamps wrap around: a is earlier than b.
inline bool time_before(xcb_timestamp_t a, xcb_timestamp_t b) { return int32_t(a - b) < 0; }
// The event's kind without the bit that marks sent events.
inline uint8_t event_kind(const xcb_generic_event_t* e) { return e->response_type & 0x7F; }

}  // namespace quorvane::x11
