/*
 * Fetches the clipboard by the X selection protocol: it asks the owner to convert the selection
 * into a property on the connection's own window, waits for the answer event, then reads and
 * deletes that property. The list of offered names and the bytes of one name both go through
 * convert, so the same answer time bounds both. Waiting takes unrelated events off the queue too;
 * those go to forget_on_owner_change, so that a change of owner seen during a transfer still drops
 * the kept names.
 */
#include "platform/ui/x11_selection_reader.h"

#include <xcb/xfixes.h>

#include <cstring>

namespace quorvane::x11 {

namespace {

// How long the owner may take to answer a request, and to send each piece.
constexpr auto kAnswerTime = std::chrono::seconds(2);
// The most names an offer is read with.
constexpr size_t kMaxOfferBytes = 4096;

}  // namespace

std::unique_ptr<SelectionReader> SelectionReader::open() {
  std::unique_ptr<Connection> x = Connection::open();
  if (!x) return nullptr;
  std::unique_ptr<SelectionReader> r(new SelectionReader);
  const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(x->c(), &xcb_xfixes_id);
  if (fixes && fixes->present) {
    xcb_xfixes_query_version_reply_t* v =
        xcb_xfixes_query_version_reply(x->c(), xcb_xfixes_query_version(x->c(), 1, 0), nullptr);
    if (v) {
      // The server assigns extension event numbers at run time, so the code is the extension's
      // base plus the notify offset. It stays 0 when the version query gets no reply, and names
      // are then never kept.
      r->fixes_event_ = uint8_t(fixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
      xcb_xfixes_select_selection_input(
          x->c(), x->window(), x->atoms().clipboard,
          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
      free(v);
    }
  }
  r->x_ = std::move(x);
  return r;
}

void SelectionReader::forget_on_owner_change(const xcb_generic_event_t* e) {
  if (fixes_event_ && event_kind(e) == fixes_event_) offered_.reset();
}

uint32_t SelectionReader::owner() {
  xcb_get_selection_owner_reply_t* r = xcb_get_selection_owner_reply(
      x_->c(), xcb_get_selection_owner(x_->c(), x_->atoms().clipboard), nullptr);
  const uint32_t owner = r ? r->owner : 0;
  free(r);
  // Owner changes the server reported before this answer are in the queue now.
  while (xcb_generic_event_t* e = xcb_poll_for_event(x_->c())) {
    forget_on_owner_change(e);
    free(e);
  }
  return owner;
}

std::vector<std::string> SelectionReader::offered() {
  const uint32_t now = owner();
  if (now == 0) return {};
  // The window id alone would miss an owner that takes the selection again with other forms.
  // owner() has just drained the queue, so such an event has already cleared offered_.
  if (offered_ && offered_owner_ == now) return *offered_;
  std::vector<std::string> names;
  if (const std::optional<std::string> list = convert(x_->atoms().targets, kMaxOfferBytes)) {
    // Atoms are 4 bytes each, so the limit of 4096 bytes leaves room for 1024 names; an incomplete
    // atom at the end is dropped.
    std::vector<xcb_atom_t> atoms(list->size() / 4);
    std::memcpy(atoms.data(), list->data(), atoms.size() * 4);
    names = x_->names_of(atoms);
  }
  // An owner that did not answer offers nothing until it changes.
  if (fixes_event_) {
    offered_ = names;
    offered_owner_ = now;
  }
  return names;
}

std::optional<std::string> SelectionReader::read(std::string_view name, size_t max_bytes) {
  if (owner() == 0) return std::nullopt;
  const xcb_atom_t target = x_->intern({std::string(name)})[0];
  if (target == 0) return std::nullopt;
  return convert(target, max_bytes);
}

std::optional<std::string> SelectionReader::convert(xcb_atom_t target, size_t max_bytes) {
  Connection& x = *x_;
  const Atoms& a = x.atoms();
  const xcb_window_t w = x.window();
  // A conversion given up earlier may have left bytes in the property; they must not pass for this
  // answer.
  xcb_delete_property(x.c(), w, a.property);
  xcb_convert_selection(x.c(), w, a.clipboard, target, a.property, XCB_CURRENT_TIME);
  auto other = [this](xcb_generic_event_t* e) { forget_on_owner_change(e); };
  xcb_generic_event_t* e = x.wait_for(
      Clock::now() + kAnswerTime,
      [&](xcb_generic_event_t* ev) {
        if (event_kind(ev) != XCB_SELECTION_NOTIFY) return false;
        const auto* n = reinterpret_cast<xcb_selection_notify_event_t*>(ev);
        // Comparing the target keeps out a late answer to an earlier request for another form.
        return n->requestor == w && n->selection == a.clipboard && n->target == target;
      },
      other);
  if (!e) return std::nullopt;
  const xcb_atom_t property = reinterpret_cast<xcb_selection_notify_event_t*>(e)->property;
  free(e);
  // An owner refuses a conversion by answering with no property.
  if (property == XCB_NONE) return std::nullopt;
  std::optional<Connection::Property> first = x.read_property(w, property, false, max_bytes);
  if (!first) {
    xcb_delete_property(x.c(), w, property);
    return std::nullopt;
  }
  // With type INCR the property holds no content, only the announcement of a transfer in pieces,
  // so its bytes are not used.
  if (first->type != a.incr) {
    xcb_delete_property(x.c(), w, property);
    // Nothing after this waits for a reply, so the deletion would otherwise stay in the output
    // buffer.
    xcb_flush(x.c());
    return std::move(first->bytes);
  }
  // In pieces: deleting the property asks for the next one; an empty piece ends it.
  xcb_delete_property(x.c(), w, property);
  std::string bytes;
  for (;;) {
    xcb_generic_event_t* p = x.wait_for(
        Clock::now() + kAnswerTime,
        [&](xcb_generic_event_t* ev) {
          if (event_kind(ev) != XCB_PROPERTY_NOTIFY) return false;
          const auto* n = reinterpret_cast<xcb_property_notify_event_t*>(ev);
          // Deleting the property raises this event as well, with another state; only a new value
          // is a piece.
          return n->window == w && n->atom == property && n->state == XCB_PROPERTY_NEW_VALUE;
        },
        other);
    if (!p) return std::nullopt;
    free(p);
    // The limit covers the sum of the pieces: with max_bytes 100000 and 65536 bytes received,
    // 34464 remain for the next one.
    std::optional<Connection::Property> piece =
        x.read_property(w, property, true, max_bytes - bytes.size());
    if (!piece) return std::nullopt;
    if (piece->bytes.empty()) break;
    bytes += piece->bytes;
  }
  xcb_flush(x.c());
  return bytes;
}

}  // namespace quorvane::x11
