#include "platform/ui/x11_selection_owner.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

namespace quorvane::x11 {

namespace {

// A transfer by INCR that sends no piece for this long is given up.
constexpr auto kStalledTransfer = std::chrono::seconds(10);

struct Offered {
  xcb_atom_t target = 0;
  std::shared_ptr<const std::string> bytes;  // null while a form made later is not made yet
  std::function<std::string()> later;
};

// One form going out in pieces: the next piece goes when the requestor has
// deleted the property that held the last one.
struct Transfer {
  xcb_window_t requestor = 0;
  xcb_atom_t property = 0, type = 0;
  std::shared_ptr<const std::string> bytes;
  size_t offset = 0;
  Clock::time_point last;
};

}  // namespace

// What only the thread touches.
struct SelectionOwner::State {
  State(Connection& connection, size_t piece_bytes)
      : x(connection), a(connection.atoms()), piece(piece_bytes) {}
  Connection& x;
  const Atoms& a;
  size_t piece;  // the largest form sent whole, and the size of an INCR piece
  std::vector<Offered> offer;
  bool owning = false;
  xcb_timestamp_t owned_since = 0;
  // A request to own, waiting for the time stamp its property change brings.
  std::shared_ptr<std::vector<DesktopTarget>> pending;
  uint64_t pending_request = 0;
  std::vector<Transfer> transfers;
  uint64_t hand_over = 0;  // the request being served, 0 when none
  Clock::time_point hand_over_deadline;

  void send_notify(const xcb_selection_request_event_t& r, xcb_atom_t property) {
    xcb_selection_notify_event_t ev{};
    ev.response_type = XCB_SELECTION_NOTIFY;
    ev.time = r.time;
    ev.requestor = r.requestor;
    ev.selection = r.selection;
    ev.target = r.target;
    ev.property = property;
    char buffer[32] = {};  // every event on the wire is 32 bytes
    std::memcpy(buffer, &ev, sizeof ev);
    xcb_send_event(x.c(), 0, r.requestor, XCB_EVENT_MASK_NO_EVENT, buffer);
  }

  void listen_to(xcb_window_t w, bool on) {
    const uint32_t mask = on ? XCB_EVENT_MASK_PROPERTY_CHANGE : XCB_EVENT_MASK_NO_EVENT;
    xcb_change_window_attributes(x.c(), w, XCB_CW_EVENT_MASK, &mask);
  }

  void put_bytes(xcb_window_t w, xcb_atom_t property, xcb_atom_t type,
                 const std::shared_ptr<const std::string>& bytes) {
    if (bytes->size() <= piece) {
      xcb_change_property(x.c(), XCB_PROP_MODE_REPLACE, w, property, type, 8,
                          uint32_t(bytes->size()), bytes->data());
      return;
    }
    // One transfer per window and property: a new request replaces an old one.
    transfers.erase(std::remove_if(transfers.begin(), transfers.end(),
                                   [&](const Transfer& t) {
                                     return t.requestor == w && t.property == property;
                                   }),
                    transfers.end());
    listen_to(w, true);
    const uint32_t size = uint32_t(std::min<size_t>(bytes->size(), UINT32_MAX));
    xcb_change_property(x.c(), XCB_PROP_MODE_REPLACE, w, property, a.incr, 32, 1, &size);
    transfers.push_back({w, property, type, bytes, 0, Clock::now()});
  }

  // One target into one property of the requestor; false when it is not offered.
  bool convert(xcb_window_t w, xcb_atom_t target, xcb_atom_t property) {
    if (target == a.targets) {
      std::vector<xcb_atom_t> list{a.targets, a.timestamp, a.multiple};
      for (const Offered& o : offer) list.push_back(o.target);
      xcb_change_property(x.c(), XCB_PROP_MODE_REPLACE, w, property, XCB_ATOM_ATOM, 32,
                          uint32_t(list.size()), list.data());
      return true;
    }
    if (target == a.timestamp) {
      xcb_change_property(x.c(), XCB_PROP_MODE_REPLACE, w, property, XCB_ATOM_INTEGER, 32, 1,
                          &owned_since);
      return true;
    }
    for (Offered& o : offer)
      if (o.target == target) {
        // A form made later is made now, on this thread: the frame goes on.
        if (!o.bytes) o.bytes = std::make_shared<const std::string>(std::exchange(o.later, nullptr)());
        if (o.bytes->empty()) return false;
        put_bytes(w, property, target == a.text ? a.utf8_string : target, o.bytes);
        return true;
      }
    return false;
  }

  void answer(const xcb_selection_request_event_t& r) {
    const xcb_atom_t property =
        r.property == XCB_NONE ? r.target : r.property;  // an old client's request
    const bool ours = r.selection == a.clipboard && owning &&
                      (r.time == XCB_CURRENT_TIME || !time_before(r.time, owned_since));
    if (!ours) {
      send_notify(r, XCB_NONE);
      return;
    }
    if (r.target != a.multiple) {
      send_notify(r, convert(r.requestor, r.target, property) ? property : XCB_NONE);
      return;
    }
    // MULTIPLE: pairs of target and property; a pair that fails gets no property.
    const std::optional<Connection::Property> pairs =
        r.property == XCB_NONE ? std::nullopt
                               : x.read_property(r.requestor, property, false, 1 << 16);
    if (!pairs || pairs->format != 32) {
      send_notify(r, XCB_NONE);
      return;
    }
    std::vector<xcb_atom_t> list(pairs->bytes.size() / 4);
    std::memcpy(list.data(), pairs->bytes.data(), list.size() * 4);
    for (size_t i = 0; i + 1 < list.size(); i += 2)
      if (list[i] == a.multiple || !convert(r.requestor, list[i], list[i + 1]))
        list[i + 1] = XCB_NONE;
    xcb_change_property(x.c(), XCB_PROP_MODE_REPLACE, r.requestor, property, a.atom_pair, 32,
                        uint32_t(list.size()), list.data());
    send_notify(r, property);
  }

  // The requestor took a piece (deleted the property): the next one, or the
  // empty piece that ends the transfer.
  void piece_taken(const xcb_property_notify_event_t& e) {
    for (size_t i = 0; i < transfers.size(); ++i) {
      Transfer& t = transfers[i];
      if (t.requestor != e.window || t.property != e.atom) continue;
      const size_t n = std::min(piece, t.bytes->size() - t.offset);
      xcb_change_property(x.c(), XCB_PROP_MODE_REPLACE, t.requestor, t.property, t.type, 8,
                          uint32_t(n), t.bytes->data() + t.offset);
      t.offset += n;
      t.last = Clock::now();
      if (n == 0) end_transfer(i);
      return;
    }
  }

  void end_transfer(size_t i) {
    const xcb_window_t w = transfers[i].requestor;
    transfers.erase(transfers.begin() + long(i));
    if (std::none_of(transfers.begin(), transfers.end(),
                     [&](const Transfer& t) { return t.requestor == w; }))
      listen_to(w, false);
  }

  void drop_stalled() {
    const auto now = Clock::now();
    for (size_t i = transfers.size(); i-- > 0;)
      if (now - transfers[i].last > kStalledTransfer) end_transfer(i);
  }

  // Asks for a time stamp: a property change on the window brings the server's
  // time, with which finish_own takes the selection.
  void begin_own(std::shared_ptr<std::vector<DesktopTarget>> forms, uint64_t request) {
    pending = std::move(forms);
    pending_request = request;
    xcb_change_property(x.c(), XCB_PROP_MODE_APPEND, x.window(), a.property, XCB_ATOM_STRING, 8, 0,
                        nullptr);
  }

  // Interns the forms' names and takes the selection; true once it is the window's.
  bool finish_own(xcb_timestamp_t time) {
    std::vector<std::string> names;
    for (const DesktopTarget& t : *pending) names.push_back(t.name);
    const std::vector<xcb_atom_t> atoms = x.intern(names);
    offer.clear();
    for (size_t i = 0; i < pending->size(); ++i) {
      DesktopTarget& t = (*pending)[i];
      if (atoms[i] == 0) continue;
      if (t.later)
        offer.push_back({atoms[i], nullptr, std::move(t.later)});
      else
        offer.push_back({atoms[i], std::make_shared<const std::string>(std::move(t.bytes)), nullptr});
    }
    pending.reset();
    xcb_set_selection_owner(x.c(), x.window(), a.clipboard, time);
    xcb_get_selection_owner_reply_t* r =
        xcb_get_selection_owner_reply(x.c(), xcb_get_selection_owner(x.c(), a.clipboard), nullptr);
    owning = r && r->owner == x.window();
    free(r);
    if (owning)
      owned_since = time;
    else
      offer.clear();
    return owning;
  }

  // Asks the manager to take the forms; false when there is none to ask.
  bool begin_hand_over() {
    if (!owning) return false;
    xcb_get_selection_owner_reply_t* r = xcb_get_selection_owner_reply(
        x.c(), xcb_get_selection_owner(x.c(), a.clipboard_manager), nullptr);
    const bool manager = r && r->owner != XCB_NONE;
    free(r);
    if (!manager) return false;
    // The forms to keep, in a property of the window, as the manager reads them.
    std::vector<xcb_atom_t> list;
    for (const Offered& o : offer) list.push_back(o.target);
    xcb_change_property(x.c(), XCB_PROP_MODE_REPLACE, x.window(), a.property, XCB_ATOM_ATOM, 32,
                        uint32_t(list.size()), list.data());
    xcb_convert_selection(x.c(), x.window(), a.clipboard_manager, a.save_targets, a.property,
                          owned_since);
    return true;
  }
};

std::unique_ptr<SelectionOwner> SelectionOwner::start() {
  std::unique_ptr<Connection> x = Connection::open();
  if (!x) return nullptr;
  std::unique_ptr<SelectionOwner> owner(new SelectionOwner);
  if (::pipe2(owner->wake_pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return nullptr;
  owner->window_ = x->window();
  owner->connection_ = std::move(x);
  owner->thread_ = std::thread([o = owner.get()] { o->run(); });
  return owner;
}

SelectionOwner::~SelectionOwner() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    stop_ = true;
  }
  if (thread_.joinable()) {
    wake();
    thread_.join();
  }
  for (int fd : wake_pipe_)
    if (fd >= 0) ::close(fd);
}

void SelectionOwner::wake() {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n =
      ::write(wake_pipe_[1], &byte, 1);  // a full pipe wakes the thread all the same
}

bool SelectionOwner::own(std::vector<DesktopTarget> targets, std::chrono::milliseconds wait) {
  std::unique_lock<std::mutex> hold(lock_);
  next_offer_ = std::make_shared<std::vector<DesktopTarget>>(std::move(targets));
  const uint64_t mine = ++own_asked_;
  hold.unlock();
  wake();
  hold.lock();
  done_.wait_for(hold, wait, [&] { return own_answered_ >= mine || dead_; });
  return own_answered_ >= mine && own_ok_;
}

bool SelectionOwner::hand_over(std::chrono::milliseconds wait) {
  std::unique_lock<std::mutex> hold(lock_);
  const uint64_t mine = ++hand_over_asked_;
  hand_over_wait_ = wait;
  hold.unlock();
  wake();
  hold.lock();
  // The thread keeps its own deadline; this one only guards against a thread that stopped.
  done_.wait_for(hold, wait + std::chrono::seconds(1),
                 [&] { return hand_over_answered_ >= mine || dead_; });
  return hand_over_answered_ >= mine && hand_over_ok_;
}

void SelectionOwner::run() {
  Connection& x = *connection_;
  State s(x, std::min(kLargestWholeForm, x.max_request_bytes()));
  auto answer_hand_over = [&](bool ok) {
    std::lock_guard<std::mutex> hold(lock_);
    hand_over_answered_ = s.hand_over;
    hand_over_ok_ = ok;
    s.hand_over = 0;
    done_.notify_all();
  };

  for (;;) {
    uint64_t own_request = 0, hand_over_request = 0;
    std::shared_ptr<std::vector<DesktopTarget>> forms;
    std::chrono::milliseconds hand_over_wait{0};
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (stop_) break;
      if (own_asked_ > own_answered_ && own_asked_ != s.pending_request) {
        own_request = own_asked_;
        forms = next_offer_;
      }
      if (hand_over_asked_ > hand_over_answered_ && s.hand_over != hand_over_asked_) {
        hand_over_request = hand_over_asked_;
        hand_over_wait = hand_over_wait_;
      }
    }
    if (own_request) s.begin_own(std::move(forms), own_request);
    if (hand_over_request) {
      s.hand_over = hand_over_request;
      s.hand_over_deadline = Clock::now() + hand_over_wait;
      if (!s.begin_hand_over()) answer_hand_over(false);
    }

    while (xcb_generic_event_t* e = xcb_poll_for_event(x.c())) {
      switch (event_kind(e)) {
        case XCB_SELECTION_REQUEST:
          s.answer(*reinterpret_cast<xcb_selection_request_event_t*>(e));
          break;
        case XCB_SELECTION_CLEAR: {
          const auto* c = reinterpret_cast<xcb_selection_clear_event_t*>(e);
          if (c->selection == s.a.clipboard && c->owner == x.window() && s.owning &&
              !time_before(c->time, s.owned_since)) {
            s.owning = false;
            s.offer.clear();
          }
          break;
        }
        case XCB_PROPERTY_NOTIFY: {
          const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e);
          if (p->window == x.window() && p->atom == s.a.property &&
              p->state == XCB_PROPERTY_NEW_VALUE && s.pending) {
            const uint64_t request = s.pending_request;
            const bool ok = s.finish_own(p->time);
            std::lock_guard<std::mutex> hold(lock_);
            own_answered_ = std::max(own_answered_, request);
            own_ok_ = ok;
            done_.notify_all();
          } else if (p->state == XCB_PROPERTY_DELETE) {
            s.piece_taken(*p);
          }
          break;
        }
        case XCB_SELECTION_NOTIFY: {
          const auto* n = reinterpret_cast<xcb_selection_notify_event_t*>(e);
          if (s.hand_over && n->selection == s.a.clipboard_manager && n->target == s.a.save_targets)
            answer_hand_over(n->property != XCB_NONE);
          break;
        }
        default:
          break;  // errors of requests to windows that went away, and events nobody asked for
      }
      free(e);
    }
    if (x.broken()) break;
    s.drop_stalled();
    if (s.hand_over && Clock::now() > s.hand_over_deadline) answer_hand_over(false);
    xcb_flush(x.c());

    pollfd fds[2] = {{x.fd(), POLLIN, 0}, {wake_pipe_[0], POLLIN, 0}};
    ::poll(fds, 2, s.transfers.empty() && !s.hand_over ? 1000 : 100);
    char drain[64];
    while (::read(wake_pipe_[0], drain, sizeof drain) > 0) {
    }
  }
  std::lock_guard<std::mutex> hold(lock_);
  dead_ = true;
  done_.notify_all();
}

}  // namespace quorvane::x11
