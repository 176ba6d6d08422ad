// Saving MDL output to a path: the writer's text goes through an atomic write, so
// a failed export leaves no partial file, and every failure is reported.
#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace quorvane {

// Runs the writer into memory and saves its text at `path`. "" on success; the
// error text otherwise (a writer that refused, or a file that could not be written).
std::string save_mdl_text(const std::string& path, const std::function<void(std::ostream&)>& write);

}  // namespace quorvane
