// OLE compound files (structured storage) reduced to a flat, ordered list of
// named streams and the root storage's class identifier. Versions 3 and 4 are
// read; version 3 with 512-byte sectors is written, every stream under the root.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

struct OleStream {
  std::string name;  // one byte per UTF-16 unit; may start with a control byte such as 0x01
  std::string data;
};

struct OleFile {
  std::vector<OleStream> streams;
  std::string clsid;  // 16 bytes as stored, or empty when the file has none

  // The index of the first stream named exactly `name`, or -1.
  int find_stream(std::string_view name) const;
};

// Every stream entry of the directory, in directory order, whatever storage it
// sits in. On failure `error` (when given) names the step that failed; the
// streams read before it stay in `out`. The streams together may hold at most
// 64 times the file, or `max_total` bytes when that is lower and not 0.
bool read_olecf(std::string_view file, OleFile& out, std::string* error = nullptr, uint64_t max_total = 0);

// Fails only for no streams, an empty name or a name longer than 31 bytes.
bool write_olecf(const OleFile& file, std::string& out, std::string* error = nullptr);

}  // namespace quorvane
