// A clipboard manager of the test's own, an X client on a connection and thread
// of its own: it owns CLIPBOARD_MANAGER and, asked to SAVE_TARGETS, fetches the
// listed forms from the clipboard's owner in one MULTIPLE request (as desktop
// managers do), takes CLIPBOARD itself, serves those forms from then on and
// confirms. A silent one owns CLIPBOARD_MANAGER and never answers.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace qvtest {

class FakeClipboardManager {
 public:
  explicit FakeClipboardManager(bool answers);
  ~FakeClipboardManager();

  // It owns CLIPBOARD_MANAGER.
  bool running() const { return running_; }
  // It confirmed a hand-over.
  bool confirmed() const { return confirmed_; }
  // The forms it kept, by name.
  std::map<std::string, std::string> saved();

 private:
  void run();

  const bool answers_;
  std::atomic<bool> stop_{false}, running_{false}, confirmed_{false};
  std::atomic<bool> started_{false};
  std::mutex lock_;
  std::map<std::string, std::string> saved_;
  std::thread thread_;
};

}  // namespace qvtest
