/*
 * Slides a buffer over a stream: the constructor fills it once, then each slide moves the kept
 * tail to the front and reads on behind it until no input is left.
 */
#include "formats/cdxml/text_window.h"

#include <algorithm>
#include <cstring>
#include <istream>

namespace quorvane::cdxml_in {

TextWindow::TextWindow(std::istream& in, uint64_t size, size_t capacity)
    : in_(&in), buffer_(std::max<size_t>(capacity, 1), '\0'), left_(size) {
  fill(0);
}

void TextWindow::slide(size_t from) {
  if (at_end()) return;
  from = std::min(from, text_.size());
  const size_t kept = text_.size() - from;
  std::memmove(buffer_.data(), buffer_.data() + from, kept);
  offset_ += from;
  if (kept == buffer_.size()) buffer_.resize(buffer_.size() * 2);
  fill(kept);
}

void TextWindow::fill(size_t kept) {
  const size_t want = size_t(std::min<uint64_t>(left_, buffer_.size() - kept));
  in_->read(buffer_.data() + kept, std::streamsize(want));
  const size_t got = size_t(std::max<std::streamsize>(in_->gcount(), 0));
  left_ = got < want ? 0 : left_ - got;
  // Rebuilt on each fill because a resize can move the buffer; views taken from text() before a
  // slide are stale.
  text_ = std::string_view(buffer_.data(), kept + got);
}

}  // namespace quorvane::cdxml_in
