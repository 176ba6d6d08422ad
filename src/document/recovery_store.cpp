/*
 * Keeps copies of open documents in a folder that several processes use at once, and offers a
 * session the copies left by others that have ended. Building a store creates the folder, picks an
 * id and takes that id's lock file, and the other files of the entry share the id as their stem.
 * Saving has two halves: copy_of turns the document into text and paths, and write_recovery_copy
 * needs only that result to write the files. Listing and loading leave out entries whose lock is
 * held, so they depend on a session keeping its lock for as long as it runs.
 */
#include "document/recovery_store.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "core/data_files.h"
#include "document/qvd_reader.h"
#include "document/qvd_syntax.h"
#include "document/qvd_writer.h"

namespace quorvane {

namespace fs = std::filesystem;

namespace {

// Hands its argument back so that the constructor's initializer list can create the folder before
// lock_, whose file lies in it, is built.
std::string created(const std::string& folder) {
  std::error_code ec;
  fs::create_directories(fs::path(folder), ec);
  return folder;
}

// Hexadecimal start time (nanoseconds since 1970 at 100 ns resolution), then the
// hexadecimal process id.
std::string make_entry_id() {
  using namespace std::chrono;
  const auto ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
  char buf[40];
  // Dividing and multiplying by 100 clears the last two decimal digits: 1234567 becomes 1234500.
  // The time takes at most 16 hexadecimal digits and the process id at most 8, so the result fits
  // buf and passes is_recovery_entry_id.
  auto r = std::to_chars(buf, buf + sizeof buf, uint64_t(ns) / 100 * 100, 16);
  r = std::to_chars(r.ptr, buf + sizeof buf, uint32_t(platform::process_id()), 16);
  return std::string(buf, r.ptr);
}

// The display name as the meta file keeps it: no control characters, 260 bytes at most.
std::string clean_name(const std::string& name) {
  std::string out;
  // Dropping line breaks keeps the name on its single line of the meta file. The cast matters
  // where char is signed: UTF-8 bytes from 0x80 up would compare as negative and be lost.
  for (char c : name)
    if (static_cast<unsigned char>(c) >= 0x20) out += c;
  if (out.size() > 260) out.resize(260);
  return out;
}

// Seconds since 1970, or 0 when the time can't be read, which sorts the entry last. The file clock
// may count from another epoch, hence the conversion to system time.
int64_t file_time_seconds(const fs::path& p) {
  std::error_code ec;
  const auto t = fs::last_write_time(p, ec);
  if (ec) return 0;
  const auto sys = std::chrono::file_clock::to_sys(t);
  return std::chrono::duration_cast<std::chrono::seconds>(sys.time_since_epoch()).count();
}

}  // namespace

std::string recovery_folder() {
  if (const std::string base = platform::user_state_folder(); !base.empty())
    return base + "/Quorvane/recovery";
  return program_folder().string() + "/recovery";
}

bool is_recovery_entry_id(const std::string& id) {
  if (id.empty() || id.size() > 40) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  });
}

// Members are initialized in the order the class declares them, and the lock's path reads folder_
// and id_, so lock_ must stay declared after both. The sweep needs id_ as well, to pass over the
// own lock.
RecoveryStore::RecoveryStore(const std::string& folder)
    : folder_(created(folder)),
      id_(make_entry_id()),
      lock_((fs::path(folder_) / (id_ + ".lock")).string()) {
  sweep_ended_locks();
  // And the temporaries of copies whose process was killed while writing them.
  platform::remove_stale_saving_files(folder_);
}

void RecoveryStore::sweep_ended_locks() const {
  // A session killed before it could release its lock leaves the empty file.
  // One that no running session holds and that is older than a starting
  // session's first moments is its process's, gone.
  const auto settled = fs::file_time_type::clock::now() - std::chrono::minutes(1);
  std::error_code ec;
  fs::directory_iterator it(fs::path(folder_), ec);
  if (ec) return;
  // Removal waits until the walk is over, because a directory iterator need not cope predictably
  // with files vanishing under it.
  std::vector<fs::path> ended;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::path p = it->path();
    const std::string id = p.stem().string();
    if (p.extension() != ".lock" || !is_recovery_entry_id(id) || id == id_) continue;
    std::error_code e1, e2;
    // A failed file_size returns the largest value and so skips the file. A failed last_write_time
    // returns the earliest time, which looks old enough, so e2 has to be tested too.
    if (fs::file_size(p, e1) != 0 || e1 || fs::last_write_time(p, e2) > settled || e2) continue;
    if (platform::probe_lock_file(p.string()) == platform::LockState::Free) ended.push_back(p);
  }
  for (const fs::path& p : ended) platform::remove_file(p.string());
}

std::string RecoveryStore::entry_path(const std::string& id, const std::string& extension) const {
  return (fs::path(folder_) / (id + extension)).string();
}

RecoveryCopy RecoveryStore::copy_of(const Document& doc, const std::string& name) const {
  RecoveryCopy copy;
  copy.qvd_path = entry_path(id_, ".qvd");
  std::ostringstream text;
  write_document(text, doc);
  copy.qvd_text = std::move(text).str();
  copy.meta_path = entry_path(id_, ".meta");
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
  // For a document called Draft this gives the lines "name Draft" and "at 1700000000", the form
  // list_entries parses.
  copy.meta_text = "name " + clean_name(name) + "\nat " + qvd::format_int(seconds) + "\n";
  return copy;
}

bool write_recovery_copy(const RecoveryCopy& copy) {
  // Names the store chose: a link found at one is replaced, never written through.
  constexpr auto kOwnName = platform::LinkAtPath::replace;
  // The meta file is written only once the document is in place. If that second write fails the
  // entry can still be listed, since list_entries goes by the document file.
  return platform::write_file_atomic(copy.qvd_path, copy.qvd_text, kOwnName) &&
         platform::write_file_atomic(copy.meta_path, copy.meta_text, kOwnName);
}

bool RecoveryStore::save_entry(const Document& doc, const std::string& name) {
  return write_recovery_copy(copy_of(doc, name));
}

bool RecoveryStore::load_entry(const std::string& id, Document& out) const {
  if (!is_recovery_entry_id(id) || entry_is_locked(id)) return false;
  return read_document(entry_path(id, ".qvd"), out);
}

bool RecoveryStore::remove_entry(const std::string& id) {
  if (!is_recovery_entry_id(id)) return false;
  // Both removals run before the results are combined; joining the calls with && would leave the
  // meta file behind whenever the first one failed.
  const bool a = platform::remove_file(entry_path(id, ".qvd"));
  const bool b = platform::remove_file(entry_path(id, ".meta"));
  return a && b;
}

bool RecoveryStore::remove_own_entry() { return remove_entry(id_); }

bool RecoveryStore::entry_is_locked(const std::string& id) const {
  // The own id is answered without probing, so load_entry refuses this session's own copy.
  if (id == id_) return true;
  return platform::probe_lock_file(entry_path(id, ".lock")) == platform::LockState::Held;
}

std::vector<RecoveryEntry> RecoveryStore::list_entries() const {
  std::vector<RecoveryEntry> out;
  std::error_code ec;
  fs::directory_iterator it(fs::path(folder_), ec);
  if (ec) return out;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::path p = it->path();
    if (p.extension() != ".qvd") continue;
    const std::string id = p.stem().string();
    if (!is_recovery_entry_id(id) || id == id_ || entry_is_locked(id)) continue;
    RecoveryEntry e;
    e.id = id;
    // The file's time stands in until an "at" line replaces it, so an entry without a meta file
    // still has a place in the order.
    e.time = file_time_seconds(p);
    std::ifstream meta(entry_path(id, ".meta"));
    for (std::string line; std::getline(meta, line);) {
      // A line holding nothing after "name " is passed over, which leaves the default "Untitled".
      if (line.size() > 5 && line.rfind("name ", 0) == 0) e.name = line.substr(5);
      else if (line.rfind("at ", 0) == 0) e.time = qvd::parse_int(std::string_view(line).substr(3));
    }
    out.push_back(std::move(e));
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const RecoveryEntry& a, const RecoveryEntry& b) { return a.time > b.time; });
  return out;
}

}  // namespace quorvane
