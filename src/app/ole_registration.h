// Registration of the sibling embedding server for the current user: when the
// stored server command does not name the quorvane_ole beside this program, the
// server is started once with "/regserver" to register itself.
#pragma once

#include <string>

namespace quorvane {

// The program's class id, in registry form; quorvane_ole registers under it.
inline constexpr const char* kQuorvaneClsid = "{6A3B1E52-9C4D-4F1A-B7E3-2D5C8F0A9E61}";
// "Software\Classes\CLSID\" + class id + "\LocalServer32".
std::string ole_server_key();

// Silent in every failure; never waits for the server.
void register_ole_server();

}  // namespace quorvane
