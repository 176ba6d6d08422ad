// Reading what another program holds on the desktop's CLIPBOARD selection, on
// the calling thread and a connection of its own: the names it offers and the
// bytes of one of them, whole or in pieces (INCR). Another program's answers are
// outside input: every read is bounded in size and time, so a program that does
// not answer costs a paste at most a few seconds and nothing more.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/x11_connection.h"

namespace quorvane::x11 {

class SelectionReader {
 public:
  // Null when no X display answers.
  static std::unique_ptr<SelectionReader> open();

  // The selection's owner now; 0 when nobody holds it.
  uint32_t owner();
  // The names the owner offers, "" for none. Kept while the server reports that
  // the owner stays the same.
  std::vector<std::string> offered();
  // One offered name's bytes; nullopt when nobody holds the selection, the owner
  // refuses or does not answer in time, or the bytes exceed max_bytes.
  std::optional<std::string> read(std::string_view name, size_t max_bytes);

 private:
  SelectionReader() = default;
  // Drops what was kept when the server said the owner changed.
  void forget_on_owner_change(const xcb_generic_event_t* e);
  std::optional<std::string> convert(xcb_atom_t target, size_t max_bytes);

  std::unique_ptr<Connection> x_;
  uint8_t fixes_event_ = 0;  // the owner-change event's code; 0 without the XFixes extension
  std::optional<std::vector<std::string>> offered_;  // kept only with XFixes
  uint32_t offered_owner_ = 0;
};

}  // namespace quorvane::x11
