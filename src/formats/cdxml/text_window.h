// The text a streaming read sees: all of it held in memory, or a window that
// slides forward over a stream, so a large file is never held whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace quorvane::cdxml_in {

class TextWindow {
 public:
  // A text held whole: the window is all of it, at its end from the start.
  explicit TextWindow(std::string_view whole) : text_(whole) {}
  // The next `size` bytes of `in`, `capacity` (at least 1) at a time.
  TextWindow(std::istream& in, uint64_t size, size_t capacity);

  std::string_view text() const { return text_; }
  // Where text()[0] is in the input.
  uint64_t offset() const { return offset_; }
  // True when text() runs to the end of the input.
  bool at_end() const { return left_ == 0; }
  // Drops the bytes before `from`, moves the rest to the front and reads on
  // behind it; the buffer doubles when the rest alone fills it. A stream that
  // ends early ends the input there.
  void slide(size_t from);

 private:
  void fill(size_t kept);
  std::istream* in_ = nullptr;
  std::string buffer_;
  std::string_view text_;
  uint64_t offset_ = 0, left_ = 0;
};

}  // namespace quorvane::cdxml_in
