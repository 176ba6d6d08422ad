// The per-user key-value store that stands in for the registry: "registry.ini"
// in the program's configuration folder. Sections are key paths, "@" names a
// key's default value:
//
//   [Software\Classes\CLSID\{...}\LocalServer32]
//   @="/opt/quorvane/quorvane_ole"
//
// Values are stored verbatim to the end of the line (no escapes), so a value
// holds no line break.
#pragma once

#include <optional>
#include <string>

namespace quorvane {

// The full path of registry.ini ("" when no configuration folder can be formed).
std::string registry_file_path();
// The value `name` ("@" for the default) under `key`; nullopt when the file, the
// key or the value is missing.
std::optional<std::string> registry_read_value(const std::string& key, const std::string& name);
// For tests, which register a server as quorvane_ole would (the editor only
// reads): sets the value, creating the folder, file and key as needed; false
// when the file cannot be written or the value holds a line break.
bool registry_write_value(const std::string& key, const std::string& name,
                          const std::string& value);

}  // namespace quorvane
