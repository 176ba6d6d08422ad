// One request line to one reply line: the checks every command shares (a JSON
// object, an open document, the access switch, the sheet to work on), the
// command table, the one undo step of a changing request (taken back with the
// change when the command fails), the edit counter, and the reply envelope.
// Never throws.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

struct AppState;

namespace quorvane::live {

// Takes a request's reply and the status line it leaves ("" for none: a failed
// request, and status, list and view, say nothing there). Called once per
// request: on the frame that finishes it, or, for a request whose structure was
// never placed (its layout dropped for another, or its client gone), from the
// thread that lets the layout go, with no status. False when the request's
// client had its answer already (it was taken out, not finished in time): what
// the request changed is then taken back.
using LiveReply = std::function<bool(const std::string& reply, const std::string& status)>;
// Asked on the frame just before a request changes the document; false when it
// must not any more (its client was told it was taken out), and the request then
// changes nothing.
using LiveBegin = std::function<bool()>;

// The most JSON values one request may hold (the largest real requests, a
// structure of 10,000 atoms edited atom by atom, hold about a tenth of it): past
// it the request is refused while it is read, before its tree takes more than
// some hundred megabytes (a 31 MiB array of zeros built 1.9 GB).
inline constexpr size_t kMaxRequestValues = 1000000;

// How a request is served: as usual, or while a dialog waits for the user's
// answer, when only status, list and view (on the active sheet) are carried out
// and every other request is refused with kQuestionOpenError.
enum class LiveServe { normal, question_open };
inline constexpr const char* kQuestionOpenError =
    "the editor is waiting for the user to answer a question in a dialog: until it is closed only status, list "
    "and view (of the active sheet) are answered";
// The status line when a request was taken out after a frame had begun it.
inline constexpr const char* kTakenOutStatus = "assistant: a request was taken out (not finished in time)";

// What serving a request came to: answered before the call returned, or later
// (its structure laid out off the frame), or refused before the call returned
// with kQuestionOpenError, the refusal taken by the reply function.
enum class LiveServed { later, answered, refused_for_question };
// Serves one request: answered at once, or on a later frame when its structure
// is laid out off the frame (add_structure of a large structure).
LiveServed serve_live_request(AppState& app, const std::string& request, LiveReply reply, LiveBegin begin = nullptr,
                              LiveServe mode = LiveServe::normal);

// The reply envelope of a refusal.
std::string error_reply(const std::string& message);

}  // namespace quorvane::live
