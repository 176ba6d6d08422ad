// The assistant bridge: requests from the socket wait in a queue until a frame
// serves one while the editor is idle; each is answered within its time (60 s
// from when it came), by the frame or else by its take-out.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "app/pipe_server.h"

struct AppState;

// Starts the socket server with the queue as its handler (only the first instance
// of the program for this user serves it), the watch that takes overdue requests
// out, and the answers given while a dialog waits for the user.
void live_bridge_start(AppState& app);
// At most one queued request per frame, in turn only while no gesture is under
// way, no in-place editor is open, no atom label is being edited, no layout runs
// and no earlier request waits for its structure's layout; while one of those
// holds, a status or list is served out of turn (it changes nothing). Each frame
// also keeps the read record: the replies a plain status and list would get,
// made again when a request or the user has changed the editor.
void pump_live_requests(AppState& app);
// While a dialog waits for the user: the queued status, list and view requests
// are answered (one a call) and every other one is refused at once, saying why.
void answer_live_requests_during_question(AppState& app);

using LiveClock = std::chrono::steady_clock;
// How long a request may take from when it came to its answer.
inline constexpr std::chrono::milliseconds kLiveRequestWait{60000};

// The socket server's handler: each request is queued with kLiveRequestWait to go.
quorvane::PipeHandler live_pipe_handler();
// Queues a request; `reply` is called once, by the frame that finishes it or by
// its take-out when `deadline` passes first, from whichever thread that is.
// `wait` is the time the take-out reply names.
void submit_live_request(std::string request, quorvane::PipeReply reply, LiveClock::time_point deadline,
                         std::chrono::milliseconds wait = kLiveRequestWait);
// Answers every request whose deadline is not after `now`: one still queued is
// taken out of the queue with the busy reply ("dropped":true), which says what
// held it (a drag, a text being typed, a modal dialog, a layout, an earlier
// request, or a long task that drew no frame); one a frame has begun (laid out
// or being carried out) with the take-out reply, and the frame then lets it go or
// takes its change back. A plain status or list still queued half a second after
// it came is answered from the read record, when the record holds its reply and
// no request has changed the editor since the record was made. Returns the next
// time to look (time_point::max() when none). The program's watch thread runs
// this step; tests call it in its place.
LiveClock::time_point take_out_overdue_live_requests(LiveClock::time_point now);
// The clock against which a frame checks a request it has just finished (one past
// its deadline is taken out then, however late the watch is). For tests: they
// inject one; an empty function restores steady_clock.
void set_live_clock(std::function<LiveClock::time_point()> clock);
