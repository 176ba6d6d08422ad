/*
 * Compares the registered server command with the quoted path of the server beside this program,
 * ignoring case, and starts that server only when they differ or no value is stored.
 */
#include "app/ole_registration.h"

#include <locale>

#include "platform/files.h"
#include "platform/registry.h"
#include "platform/system.h"

namespace quorvane {

namespace {

bool equal_ignoring_case(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  const std::locale& c = std::locale::classic();
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(a[i], c) != std::tolower(b[i], c)) return false;
  return true;
}

}  // namespace

bool register_ole_server() {
  const std::string folder = exe_folder();
  if (folder.empty()) return false;
  // A root folder is dropped first, since joining it would give a path with two slashes.
  const std::string server = (folder == "/" ? std::string() : folder) + "/quorvane_ole";
  if (!file_exists(server)) return false;
  const auto value = registry_read_value(ole_server_key(), "@");
  if (value && equal_ignoring_case(*value, "\"" + server + "\"")) return false;
  return spawn_detached(server, {"/regserver"}, folder);
}

}  // namespace quorvane
