#include "workspace/sheets/background_save.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "document/document_fixtures.h"
#include "document/qvd_writer.h"
#include "platform/files.h"
#include "support/scratch_folder.h"
#include "support/test_app.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/files/file_types.h"
#include "workspace/files/save_types.h"

namespace {

namespace fs = std::filesystem;
using quorvane::test::ScratchFolder;

// The durable-write calls of the system, with the sync of a temporary held until
// the test opens the gate (a disk that takes its time), and a write that can be
// made to fail with an errno.
struct HeldDisk {
  static inline std::mutex m;
  static inline std::condition_variable cv;
  static inline bool open = true;
  static inline int held = 0;        // syncs waiting at the gate
  static inline int opened = 0;      // temporaries opened
  static inline int write_errno = 0;

  static const quorvane::platform::DurableWriteCalls& sys() {
    return quorvane::platform::system_durable_write_calls();
  }
  static constexpr quorvane::platform::DurableWriteCalls calls = {
      [](const char* path, unsigned mode) {
        std::lock_guard<std::mutex> lock(m);
        ++opened;
        return sys().open_for_write(path, mode);
      },
      [](int fd, const char* data, size_t n) {
        if (write_errno != 0) {
          errno = write_errno;
          return -1L;
        }
        return sys().write(fd, data, n);
      },
      [](int fd) {
        std::unique_lock<std::mutex> lock(m);
        ++held;
        cv.notify_all();
        cv.wait(lock, [] { return open; });
        --held;
        return sys().fsync(fd);
      },
      [](int fd) { return sys().close(fd); },
      [](const char* from, const char* to) { return sys().rename(from, to); },
      [](const char* path) { return sys().open_folder(path); },
  };
  static void close_gate() {
    std::lock_guard<std::mutex> lock(m);
    open = false;
  }
  static void open_gate() {
    std::lock_guard<std::mutex> lock(m);
    open = true;
    cv.notify_all();
  }
  // Waits until the worker is at the gate (it has written the bytes and syncs).
  static void wait_for_worker_at_gate() {
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [] { return held > 0; });
  }
};

class BackgroundSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HeldDisk::open = true;
    HeldDisk::held = HeldDisk::opened = HeldDisk::write_errno = 0;
    quorvane::platform::set_durable_write_calls(&HeldDisk::calls);
  }
  void TearDown() override {
    HeldDisk::open_gate();
    finish_background_saves(app);
    quorvane::platform::set_durable_write_calls(nullptr);
  }
  // Save / Export As's native type, as the command runs it.
  SaveOutcome save_native(const std::string& path) {
    quorvane::SaveContext context;
    context.off_frame = true;
    return save_native_type(app, path, quorvane::save_types()[0], context);
  }
  // Frames until every write is reported, with a bound that only catches a hang.
  int frames_until_reported() {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    int frames = 1;
    while (pump_background_saves(app) && std::chrono::steady_clock::now() < give_up) {
      ++frames;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return frames;
  }
  std::string read(const std::string& path) const {
    std::vector<unsigned char> bytes;
    return quorvane::read_file_bytes(path, bytes) ? std::string(bytes.begin(), bytes.end()) : "(none)";
  }
  // A document of 2,000 structures (about 3 MB of text).
  static quorvane::Document large_document() {
    quorvane::Document doc;
    for (int32_t i = 0; i < 2000; ++i) {
      quorvane::PlacedFragment f = quorvane::testing::busy_fragment();
      f.id = doc.next_object_id++;
      f.x = float(i % 40) * 20;
      doc.sheets[0].objects.emplace_back(std::move(f));
    }
    return doc;
  }

  qvtest::TestApp app;
  ScratchFolder dir;
};

// The command returns while the disk still holds the write, the frames go on and
// the document may be edited; the frame that finds the write done reports it, and
// only the content that was written counts as saved.
TEST_F(BackgroundSaveTest, ALargeDocumentIsWrittenWhileFramesGoOn) {
  app.document = large_document();
  app.edit_count = 7;
  const std::string path = dir.file("large.qvd");
  HeldDisk::close_gate();
  const SaveOutcome out = save_native(path);
  EXPECT_TRUE(out.deferred);
  const std::string written = quorvane::testing::document_text(app.document);  // as the command stored it
  ASSERT_GT(written.size(), 2'000'000u);
  HeldDisk::wait_for_worker_at_gate();
  EXPECT_EQ(app.status_text, "saving document: " + path + " ...");
  int frames = 0;
  for (; frames < 30; ++frames) ASSERT_TRUE(pump_background_saves(app));  // the window keeps drawing
  app.edit_count = 8;  // an edit made while the file is written
  EXPECT_FALSE(fs::exists(path));
  EXPECT_NE(app.saved_count, 7);
  EXPECT_TRUE(app.document_path.empty());

  HeldDisk::open_gate();
  frames += frames_until_reported();
  EXPECT_GT(frames, 30);
  EXPECT_TRUE(read(path) == written);  // (no diff of megabytes on a failure)
  EXPECT_EQ(app.status_text, "saved document: " + path);
  EXPECT_EQ(app.document_path, path);
  EXPECT_EQ(app.saved_count, 7);  // the edit made meanwhile keeps it dirty
  EXPECT_NE(app.saved_count, app.edit_count);
}

// Saves asked for while one is written wait for it; a later one of the same file
// replaces one still waiting, so the newest content is what the file holds, and a
// save of another file is not lost.
TEST_F(BackgroundSaveTest, SavesAskedMeanwhileWaitAndTheNewestWins) {
  const std::string path = dir.file("doc.qvd");
  const std::string other = dir.file("other.qvd");
  HeldDisk::close_gate();
  app.document.sheets[0].objects.emplace_back(quorvane::testing::placed(1, quorvane::testing::carbon_chain(1)));
  app.edit_count = 1;
  save_native(path);
  HeldDisk::wait_for_worker_at_gate();
  for (int n = 2; n <= 4; ++n) {
    app.document.sheets[0].objects.emplace_back(quorvane::testing::placed(n, quorvane::testing::carbon_chain(n)));
    app.edit_count = n;
    save_native(n == 3 ? other : path);
  }
  const std::string newest = quorvane::testing::document_text(app.document);
  HeldDisk::open_gate();
  frames_until_reported();
  EXPECT_EQ(read(path), newest);
  EXPECT_NE(read(other), "(none)");
  EXPECT_EQ(HeldDisk::opened, 3);  // the second save of doc.qvd never touched the disk
  EXPECT_EQ(app.status_text, "saved document: " + path);
  EXPECT_EQ(app.document_path, path);
  EXPECT_EQ(app.saved_count, 4);
}

// A write that fails says why and leaves the document as it was: dirty, its path
// unchanged, the old file in place.
TEST_F(BackgroundSaveTest, AFailedWriteSaysWhyAndKeepsTheDocumentDirty) {
  const std::string path = dir.write("full.qvd", "old");
  app.edit_count = 3;
  HeldDisk::write_errno = ENOSPC;
  save_native(path);
  frames_until_reported();
  EXPECT_EQ(app.status_text, "ERROR: could not write " + path + ": no space left on the device");
  EXPECT_EQ(read(path), "old");
  EXPECT_EQ(app.saved_count, 0);
  EXPECT_TRUE(app.document_path.empty());
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// Quitting, a save that must know its outcome and a new document wait for the
// write being made; its report lands on the document it was made of.
TEST_F(BackgroundSaveTest, QuittingAndANewDocumentWaitForARunningSave) {
  const std::string path = dir.file("quit.qvd");
  app.edit_count = 2;
  HeldDisk::close_gate();
  save_native(path);
  HeldDisk::wait_for_worker_at_gate();
  std::thread disk([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    HeldDisk::open_gate();
  });
  finish_background_saves(app);
  disk.join();
  EXPECT_FALSE(background_saves_pending(app));
  EXPECT_NE(read(path), "(none)");
  EXPECT_EQ(app.saved_count, 2);

  app.edit_count = 5;
  HeldDisk::close_gate();
  save_native(dir.file("before-new.qvd"));
  HeldDisk::wait_for_worker_at_gate();
  std::thread later([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    HeldDisk::open_gate();
  });
  new_document(app);
  later.join();
  EXPECT_NE(read(dir.file("before-new.qvd")), "(none)");
  EXPECT_TRUE(app.document_path.empty());  // the new document has none
  EXPECT_EQ(app.saved_count, app.edit_count);
}

}  // namespace
