// In-memory ZIP archives: one disk, stored and deflated entries, no encryption.
// Reading understands ZIP64 sizes and offsets; writing never needs them for the
// packages written here and refuses what 32-bit fields cannot hold.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// One entry as read; every field but the contents comes from the central directory.
struct ZipEntry {
  std::string name;    // as stored; a trailing "/" marks a directory
  std::string data;    // uncompressed content (empty for a directory)
  std::string stored;  // the bytes exactly as they lie in the archive
  uint16_t method = 0;
  uint32_t crc32 = 0;
  uint16_t dos_time = 0;
  uint16_t dos_date = 0;
  uint16_t flags = 0;
};

// Reads every entry in central-directory order, checking each CRC. On failure the
// list keeps the entries read before the failing one and `error`, when given,
// says why; `error` is left alone on success.
bool read_zip(std::string_view archive, std::vector<ZipEntry>& entries, std::string* error = nullptr);

// What a read may hold of an archive's contents, over all its entries together
// (entries may share their data; a stored entry counts twice): 64 times the
// archive's size, at least 64 MiB and at most 1 GiB. A deflated entry that would
// inflate past what is left fails the read as soon as it gets there.
uint64_t zip_content_budget(uint64_t archive_size);

// The index of the first entry named exactly `name`, or -1.
int find_zip_entry(const std::vector<ZipEntry>& entries, std::string_view name);

class ZipWriter {
 public:
  struct PendingEntry {
    std::string name;
    std::string payload;  // compressed when method is 8
    uint16_t method = 0;
    uint32_t crc32 = 0;
    uint64_t size = 0;  // uncompressed
    uint16_t dos_time = 0;
    uint16_t dos_date = 0;
  };

  // New content, always deflated; time and date of `source` when given, else
  // 1 January 1980 00:00.
  void add(std::string_view name, std::string_view content, const ZipEntry* source = nullptr);
  // An entry as read, reproduced from its stored bytes without recompressing.
  void add_copy(const ZipEntry& entry);
  // The whole archive. Empty when an entry count, name length, size or offset
  // does not fit its 16- or 32-bit field (no archive is ever empty otherwise).
  std::string finish() const;

  const std::vector<PendingEntry>& entries() const { return entries_; }

 private:
  std::vector<PendingEntry> entries_;
};

}  // namespace quorvane
