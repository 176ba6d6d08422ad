#include "formats/molfile/molfile_export.h"

#include <sstream>

#include "platform/files.h"

namespace quorvane {

std::string save_mdl_text(const std::string& path, const std::function<void(std::ostream&)>& write) {
  std::ostringstream buffer;
  write(buffer);
  // The writers set the failbit only when they refuse the structure (more atoms
  // or bonds than V2000's three-column numbers hold).
  if (!buffer) return "ERROR: more than 999 atoms or bonds do not fit a V2000 file; write V3000";
  if (!platform::write_file_atomic(path, buffer.str())) return "ERROR: could not write " + path;
  return {};
}

}  // namespace quorvane
