// The desktop clipboard's two X11 halves on a real display (Xvfb), without a
// window: the owner's thread answers every form, large ones in pieces, until
// another program (xclip) takes the selection; the reader gets what another
// program offers, and an owner that never answers costs a bounded wait once.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/ui/x11_selection_owner.h"
#include "platform/ui/x11_selection_reader.h"
#include "support/oracle.h"

namespace quorvane::x11 {
namespace {

using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

xcb_atom_t intern(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
  const xcb_atom_t a = r ? r->atom : 0;
  free(r);
  return a;
}

// The type of the first answer to a request for the target, as another client
// sees it ("INCR" when the form comes in pieces).
std::string first_answer_type(const char* target) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  const xcb_window_t w = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, w, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root,
                    0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  const xcb_atom_t property = intern(c, "TEST_ANSWER");
  xcb_convert_selection(c, w, intern(c, "CLIPBOARD"), intern(c, target), property, XCB_CURRENT_TIME);
  xcb_flush(c);
  std::string type;
  const auto until = Clock::now() + seconds(10);
  while (type.empty() && Clock::now() < until) {
    xcb_generic_event_t* e = xcb_poll_for_event(c);
    if (!e) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    if ((e->response_type & 0x7F) == XCB_SELECTION_NOTIFY) {
      xcb_get_property_reply_t* r = xcb_get_property_reply(
          c, xcb_get_property(c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr);
      xcb_get_atom_name_reply_t* n =
          r ? xcb_get_atom_name_reply(c, xcb_get_atom_name(c, r->type), nullptr) : nullptr;
      type = n ? std::string(xcb_get_atom_name_name(n), size_t(xcb_get_atom_name_name_length(n)))
               : "none";
      free(n);
      free(r);
    }
    free(e);
  }
  xcb_disconnect(c);  // a transfer left unfinished costs the owner nothing but its time-out
  return type;
}

bool offers(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

class X11Selection : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    // Xvfb starts afresh when its last client leaves: a connection made in that
    // moment fails, the next one succeeds.
    const auto until = Clock::now() + seconds(10);
    while ((!owner || !reader) && Clock::now() < until) {
      if (!owner) owner = SelectionOwner::start();
      if (!reader) reader = SelectionReader::open();
      if (!owner || !reader) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(owner && reader) << "the X display does not answer";
  }
  // Waits until the reader sees another owner than the program's.
  bool wait_for_other_owner() {
    const auto until = Clock::now() + seconds(20);
    while (Clock::now() < until) {
      const uint32_t now = reader->owner();
      if (now != 0 && now != owner->window()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  std::unique_ptr<SelectionOwner> owner;
  std::unique_ptr<SelectionReader> reader;
};

TEST_F(X11Selection, EveryFormIsAnsweredWholeOrInPiecesUntilAnotherProgramTakesIt) {
  QV_NEED_ORACLE(quorvane::test::have_program("xclip"), "xclip");
  std::string large(kLargestWholeForm * 5 + 123, '\0');
  for (size_t i = 0; i < large.size(); ++i) large[i] = char(i * 7 % 251);
  ASSERT_TRUE(owner->own({{"UTF8_STRING", "CCO"}, {"TEXT", "CCO"}, {"application/x-test", large}},
                         seconds(2)));
  EXPECT_EQ(reader->owner(), owner->window());
  const std::vector<std::string> names = reader->offered();
  for (const char* n :
       {"TARGETS", "TIMESTAMP", "MULTIPLE", "UTF8_STRING", "TEXT", "application/x-test"})
    EXPECT_TRUE(offers(names, n)) << n;
  EXPECT_EQ(first_answer_type("UTF8_STRING"), "UTF8_STRING");
  EXPECT_EQ(first_answer_type("TEXT"), "UTF8_STRING");
  EXPECT_EQ(first_answer_type("application/x-test"), "INCR");
  EXPECT_EQ(reader->read("UTF8_STRING", 1 << 20), "CCO");
  EXPECT_TRUE(reader->read("application/x-test", 1 << 20) == large);
  EXPECT_FALSE(reader->read("application/x-test", large.size() - 1));  // beyond the bound: refused
  EXPECT_FALSE(reader->read("image/png", 1 << 20));                    // not offered
  // xclip reads the pieces too.
  EXPECT_TRUE(
      quorvane::test::run_command("timeout 20 xclip -selection clipboard -t application/x-test -o")
          .output == large);

  // Another program takes the selection: the reader gets its text, and there is
  // nothing left for the clipboard manager.
  ASSERT_EQ(
      quorvane::test::run_command("printf 'C1CC1' | xclip -selection clipboard -i >/dev/null 2>&1")
          .status,
      0);
  ASSERT_TRUE(wait_for_other_owner());
  EXPECT_EQ(reader->read("UTF8_STRING", 1 << 20), "C1CC1");
  EXPECT_FALSE(owner->hand_over(std::chrono::milliseconds(2000)));
  // Owning again ends xclip's turn.
  ASSERT_TRUE(owner->own({}, seconds(2)));
  EXPECT_EQ(reader->owner(), owner->window());
}

TEST_F(X11Selection, AnOwnerThatNeverAnswersCostsOneBoundedWait) {
  // Another client takes the selection and never answers a request.
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  ASSERT_FALSE(xcb_connection_has_error(c));
  const xcb_window_t w = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, w,
                    xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_intern_atom_reply_t* a =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 9, "CLIPBOARD"), nullptr);
  ASSERT_NE(a, nullptr);
  xcb_set_selection_owner(c, w, a->atom, XCB_CURRENT_TIME);
  free(a);
  xcb_flush(c);
  ASSERT_TRUE(wait_for_other_owner());

  const auto start = Clock::now();
  EXPECT_TRUE(reader->offered().empty());
  EXPECT_LT(Clock::now() - start, seconds(20));  // no hang
  // Remembered while that client holds the selection: the next paste does not wait again.
  const auto again = Clock::now();
  EXPECT_TRUE(reader->offered().empty());
  EXPECT_LT(Clock::now() - again, std::chrono::milliseconds(1500));
  xcb_disconnect(c);

  // Nobody holds it now: nothing is offered, nothing is read.
  const auto until = Clock::now() + seconds(20);
  while (reader->owner() != 0 && Clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(reader->offered().empty());
  EXPECT_FALSE(reader->read("UTF8_STRING", 1 << 20));
}

}  // namespace
}  // namespace quorvane::x11
