// Registration of the sibling embedding server for the current user: when the
// stored server command does not name the quorvane_ole beside this program, the
// server is started once with "/regserver" to register itself.
#pragma once

#include <string>

#include "formats/office/clipboard.h"

namespace quorvane {

// The program's class id, in registry form; quorvane_ole registers under it and
// the clipboard's embedded form carries it: one value for both.
inline constexpr const char* kQuorvaneClsid = kQuorvaneOleClsid.data();
// The key it registers under is ole_server_key() (formats/office/clipboard.h).

// Silent in every failure; never waits for the server. True when it started the
// server (so that a caller can tell "not needed" from "started" without waiting).
bool register_ole_server();

}  // namespace quorvane
