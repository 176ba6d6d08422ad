/*
 * Turns XML text in memory into nodes, as a whole tree or one child at a time, and escapes strings
 * for output. Both ways of reading share the cursor `pos`, read_start_tag and content_step. For a
 * tree, parse_element_at and read_content call each other down the nesting; streaming keeps its
 * place on the `open_` stack instead, so open_element must come before next_child or enter_child.
 * Attribute arrays, child arrays and decoded strings land in the arenas of Store, which mark and
 * rewind treat as stacks. fail() clears `ok`, and the streaming calls then refuse to go on until
 * resume sets it again.
 */
#include "formats/cdxml/xml_reader.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace quorvane::xmlt {

namespace {

bool is_space(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Name bytes: ASCII letters, digits, '-', '.', ':' and '_'.
constexpr auto kNameBytes = [] {
  struct Table {
    bool on[256] = {};
  } t;
  for (int c = 'a'; c <= 'z'; ++c) t.on[c] = true;
  for (int c = 'A'; c <= 'Z'; ++c) t.on[c] = true;
  for (int c = '0'; c <= '9'; ++c) t.on[c] = true;
  for (char c : {'-', '.', ':', '_'}) t.on[static_cast<unsigned char>(c)] = true;
  return t;
}();

// The unsigned parameter keeps bytes above 0x7F from becoming negative indices. They are off in
// the table, so a non-ASCII letter ends a name.
bool is_name_byte(unsigned char c) { return kNameBytes.on[c]; }

// Example: 0x20AC takes the three-byte branch and gives E2 82 AC.
void append_utf8(std::string& out, uint32_t cp) {
  // Numbers that are not Unicode scalar values become the replacement character.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// Digits as far as they go; a value past 0x10FFFF saturates so it cannot wrap
// round into a valid code point.
uint32_t numeric_reference(std::string_view ref) {
  size_t i = 1;
  int base = 10;
  if (ref.size() > 1 && (ref[1] == 'x' || ref[1] == 'X')) {
    base = 16;
    i = 2;
  }
  uint32_t v = 0;
  for (; i < ref.size(); ++i) {
    const char c = ref[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else break;
    v = v * uint32_t(base) + uint32_t(d);
    // The saturated value times 16 plus 15 still fits 32 bits and lands above the limit again, so
    // any number of further digits keeps it there.
    if (v > 0x10FFFF) v = 0x110000;
  }
  return v;
}

// Appends to `out` without clearing it. Plain runs are copied in one go between references, and an
// unknown reference such as "&foo;" is copied unchanged.
void append_decoded(std::string& out, std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i) {
    const size_t amp = s.find('&', i);
    if (amp == std::string_view::npos) {
      out.append(s.substr(i));
      return;
    }
    out.append(s.substr(i, amp - i));
    i = amp;
    size_t semi = std::string_view::npos;
    // The ';' must come within ten bytes of the '&', which just leaves room for "&#x10FFFF;". The
    // bound also keeps text full of bare ampersands from being scanned to its end for each of
    // them.
    for (size_t j = i + 1; j < s.size() && j <= i + 10; ++j) {
      if (s[j] == ';') {
        semi = j;
        break;
      }
    }
    if (semi == std::string_view::npos) {
      // Only the '&' is consumed here; the bytes after it are read again as ordinary text.
      out += '&';
      continue;
    }
    const std::string_view ref = s.substr(i + 1, semi - i - 1);
    if (ref == "amp") out += '&';
    else if (ref == "lt") out += '<';
    else if (ref == "gt") out += '>';
    else if (ref == "quot") out += '"';
    else if (ref == "apos") out += '\'';
    else if (!ref.empty() && ref[0] == '#') append_utf8(out, numeric_reference(ref));
    else out.append(s.substr(i, semi - i + 1));
    i = semi;
  }
}

// Byte-wise ascending names (string_view compares its bytes as unsigned char).
bool name_before(const XmlAttr& a, const XmlAttr& b) { return a.name < b.name; }

// False lets the caller keep a view into the input instead of making a decoded copy.
bool needs_decoding(std::string_view s) { return std::memchr(s.data(), '&', s.size()) != nullptr; }

// Contiguous runs of T in blocks that never move; rewinding reuses them.
template <class T, size_t kBlock>
class BlockArena {
 public:
  // Returns n adjacent items, or null for n == 0. What does not fit the rest of the current block
  // goes to the next one, and the rest stays unused: with blocks of 1024 and 1000 used, a request
  // for 100 skips 24 slots. A request larger than kBlock gets a block of exactly its size.
  T* alloc(size_t n) {
    if (n == 0) return nullptr;
    for (;;) {
      if (current_ < blocks_.size()) {
        Block& b = blocks_[current_];
        if (b.capacity - used_ >= n) {
          T* p = b.data.get() + used_;
          used_ += n;
          return p;
        }
        if (current_ + 1 < blocks_.size() && blocks_[current_ + 1].capacity >= n) {
          ++current_;
          used_ = 0;
          continue;
        }
      }
      const size_t capacity = std::max(n, kBlock);
      // Growing `blocks_` moves only the owning pointers, so items handed out earlier keep their
      // addresses. Chars are left uninitialised here; keep() fills them.
      blocks_.push_back(Block{std::unique_ptr<T[]>(new T[capacity]), capacity});
      current_ = blocks_.size() - 1;
      used_ = 0;
    }
  }
  void mark(size_t& block, size_t& used) const {
    block = current_;
    used = used_;
  }
  // Frees no memory: later allocations overwrite the items handed out since the mark, so pointers
  // to those must no longer be used.
  void rewind(size_t block, size_t used) {
    current_ = block;
    used_ = used;
  }

 private:
  struct Block {
    std::unique_ptr<T[]> data;
    size_t capacity;
  };
  std::vector<Block> blocks_;
  size_t current_ = 0, used_ = 0;
};

}  // namespace

struct XmlReader::Store {
  BlockArena<XmlNode, 1024> nodes;
  BlockArena<XmlAttr, 2048> attrs;
  BlockArena<char, 65536> chars;
  // Elements counted since the start, less those given back by rewind; compared with the node
  // budget.
  size_t live = 0;
  // Scratch reused from element to element.
  std::vector<XmlNode> children;  // finished children of the elements being read
  std::vector<XmlAttr> tag_attrs;
  std::vector<std::string> text;  // per depth
  std::string value;

  // One string per permitted depth, sized once: a TextBuilder holds a reference to its slot while
  // deeper elements are read, so this vector must not be resized.
  Store() : text(size_t(kMaxXmlDepth) + 1) {}
  std::string_view keep(std::string_view s) {
    char* p = chars.alloc(s.size());
    if (!s.empty()) std::memcpy(p, s.data(), s.size());
    return {p, s.size()};
  }
};

// An element's character data: a single undecoded piece stays a view into the
// input; anything else is gathered in the depth's scratch string.
struct XmlReader::TextBuilder {
  std::string& scratch;
  std::string_view first;
  int pieces = 0;  // 0 none, 1 `first` alone, 2 gathered in scratch

  // Example: "x<!-- c -->y" arrives as two pieces. "x" is first kept as a view, then copied to
  // scratch when "y" comes, giving "xy".
  void add(std::string_view piece, bool decode) {
    if (piece.empty()) return;
    if (pieces == 0 && !decode) {
      first = piece;
      pieces = 1;
      return;
    }
    // The slot still holds the text of an earlier element at this depth.
    if (pieces == 0) scratch.clear();
    if (pieces == 1) scratch.assign(first);
    pieces = 2;
    if (decode) append_decoded(scratch, piece);
    else scratch.append(piece);
  }
  std::string_view finish(Store& store) const {
    if (pieces == 1) return first;
    // Copied out because the next element at this depth overwrites scratch.
    if (pieces == 2) return store.keep(scratch);
    return {};
  }
};

const XmlAttr* XmlAttrs::find(std::string_view name) const {
  if (name.empty()) return end();
  // The binary search relies on the sorted, duplicate-free array that read_start_tag leaves.
  const XmlAttr* a = std::lower_bound(begin(), end(), XmlAttr{name, {}}, name_before);
  return a != end() && a->name == name ? a : end();
}

std::string_view XmlAttrs::at(std::string_view name) const {
  const XmlAttr* a = find(name);
  if (a == end()) throw std::out_of_range("no XML attribute " + std::string(name));
  return a->value;
}

// `from` is the start of the run not yet written. For "a<b" the loop writes "a" and "&lt;" at i =
// 1, and the tail "b" follows after it. `s` must not view `out`, whose buffer may move as it
// grows.
void append_xml_escaped(std::string& out, std::string_view s) {
  size_t from = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const char* r;
    switch (s[i]) {
      case '"': r = "&quot;"; break;
      case '&': r = "&amp;"; break;
      case '\'': r = "&apos;"; break;
      case '<': r = "&lt;"; break;
      case '>': r = "&gt;"; break;
      // A raw carriage return reads as a line feed (or as nothing before one).
      case '\r': r = "&#13;"; break;
      case '\t': case '\n': continue;
      default:
        // XML holds no other control character, not even as a reference: a
        // file with one would not parse. It is left out.
        if (static_cast<unsigned char>(s[i]) >= 0x20) continue;
        r = "";
        break;
    }
    out.append(s.substr(from, i - from));
    out += r;
    from = i + 1;
  }
  out.append(s.substr(from));
}

std::string xml_escape(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 8);
  append_xml_escaped(out, s);
  return out;
}

XmlReader::XmlReader(std::string_view text, size_t max_nodes)
    : text_(text), max_nodes_(max_nodes), store_(std::make_unique<Store>()) {}
XmlReader::~XmlReader() = default;
XmlReader::XmlReader(XmlReader&&) noexcept = default;

// Slot 0 is nodes, 1 attributes, 2 characters; rewind has to use the same order.
XmlReader::Mark XmlReader::mark() const {
  Mark m;
  store_->nodes.mark(m.block[0], m.used[0]);
  store_->attrs.mark(m.block[1], m.used[1]);
  store_->chars.mark(m.block[2], m.used[2]);
  m.live = store_->live;
  return m;
}

// Neither `pos` nor `open_` changes, so reading goes on where it was. Since `live` drops back too,
// a caller that rewinds after each child can stream more elements in total than the budget allows
// at one time.
void XmlReader::rewind(const Mark& m) {
  store_->nodes.rewind(m.block[0], m.used[0]);
  store_->attrs.rewind(m.block[1], m.used[1]);
  store_->chars.rewind(m.block[2], m.used[2]);
  store_->live = m.live;
}

XmlReader::Checkpoint XmlReader::checkpoint() const {
  Checkpoint c;
  c.mark = mark();
  c.pos = pos;
  c.depth = open_.size();
  c.top_closed = !open_.empty() && open_.back().closed;
  return c;
}

void XmlReader::resume(const Checkpoint& c, std::string_view text, size_t dropped) {
  rewind(c.mark);
  text_ = text;
  // Example: a checkpoint at 900 with 800 bytes dropped resumes at 100. `dropped` must not exceed
  // c.pos, or the unsigned difference wraps.
  pos = c.pos - dropped;
  ok = true;
  over_budget = false;
  // A step opens or closes one element at most, so only the top can differ; the
  // element at index i has depth i.
  open_.resize(c.depth);
  // Rewritten even when the size is unchanged, because the undone step may have popped this entry,
  // and resize would bring it back with default values.
  if (c.depth > 0) open_.back() = Open{int(c.depth - 1), c.top_closed};
}

// Needs a non-empty `s` and pos <= text_.size(). The length test comes first, so nothing is read
// past the end.
bool XmlReader::starts_with(std::string_view s) const {
  return text_.size() - pos >= s.size() && text_[pos] == s[0] &&
         std::memcmp(text_.data() + pos + 1, s.data() + 1, s.size() - 1) == 0;
}

void XmlReader::skip_space() {
  while (pos < text_.size() && is_space(static_cast<unsigned char>(text_[pos]))) ++pos;
}

std::string_view XmlReader::read_name() {
  const size_t start = pos;
  while (pos < text_.size() && is_name_byte(static_cast<unsigned char>(text_[pos]))) ++pos;
  return text_.substr(start, pos - start);
}

void XmlReader::skip_prolog() {
  for (;;) {
    skip_space();
    if (text_.size() - pos < 2) return;
    if (starts_with("<?")) {
      const size_t e = text_.find("?>", pos + 2);
      // An unterminated construct swallows the rest of the text.
      pos = e == std::string_view::npos ? text_.size() : e + 2;
    } else if (starts_with("<!--")) {
      const size_t e = text_.find("-->", pos + 4);
      pos = e == std::string_view::npos ? text_.size() : e + 3;
    } else if (starts_with("<!")) {
      // A '>' ends the declaration only outside quotes and brackets. In `<!DOCTYPE a [<!ENTITY x
      // ">">]>` the first is quoted, the second lies inside the brackets, and the third ends it.
      size_t i = pos + 2;
      int depth = 0;
      char quote = 0;
      for (; i < text_.size(); ++i) {
        const char c = text_[i];
        if (quote) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '[') {
          ++depth;
        } else if (c == ']') {
          --depth;
        } else if (c == '>' && depth <= 0) {
          break;
        }
      }
      pos = i < text_.size() ? i + 1 : text_.size();
    } else {
      return;
    }
  }
}

bool XmlReader::count_node() {
  if (++store_->live <= max_nodes_) return true;
  over_budget = true;
  return fail();
}

int XmlReader::read_start_tag(XmlNode& node, int depth) {
  skip_prolog();
  if (pos >= text_.size() || text_[pos] != '<' || starts_with("</")) return 0;
  // Bounds the recursion and also the index into the per-depth text strings.
  if (depth >= kMaxXmlDepth) return fail();
  if (!count_node()) return 0;
  ++pos;
  // Callers may pass the same node again, so nothing of its previous element may remain.
  node = XmlNode{};
  node.name = read_name();
  if (node.name.empty()) return fail();
  std::vector<XmlAttr>& attrs = store_->tag_attrs;
  attrs.clear();
  int result = 0;
  for (;;) {
    skip_space();
    if (starts_with("/>")) {
      pos += 2;
      result = 1;
      break;
    }
    if (pos < text_.size() && text_[pos] == '>') {
      ++pos;
      // An open element still needs a closing tag, and content_step reads text_[pos] without a
      // check.
      if (pos >= text_.size()) return fail();
      result = 2;
      break;
    }
    const std::string_view name = read_name();
    if (name.empty()) {
      if (pos >= text_.size()) return fail();
      ++pos;  // a stray byte inside the tag
      continue;
    }
    skip_space();
    std::string_view value;
    if (pos < text_.size() && text_[pos] == '=') {
      ++pos;
      skip_space();
      if (pos < text_.size() && (text_[pos] == '"' || text_[pos] == '\'')) {
        const char q = text_[pos];
        const size_t end = text_.find(q, pos + 1);
        if (end == std::string_view::npos) return fail();
        value = text_.substr(pos + 1, end - pos - 1);
        if (needs_decoding(value)) {
          store_->value.clear();
          append_decoded(store_->value, value);
          // The scratch string is reused by the next attribute, so the decoded value moves to the
          // arena.
          value = store_->keep(store_->value);
        }
        pos = end + 1;
      }
    }
    attrs.push_back(XmlAttr{name, value});
  }
  // Ascending names, the last of a repeated name kept: a stable sort, so repeats
  // stay in document order (a tag may hold any number of attributes).
  if (attrs.size() > 1) {
    std::stable_sort(attrs.begin(), attrs.end(), name_before);
    size_t out = 0;
    for (size_t i = 0; i < attrs.size(); ++i) {
      // Example: b=1, a=2, b=3 sorts to a=2, b=1, b=3; b=1 is skipped because its successor has
      // the same name, leaving a=2, b=3.
      if (i + 1 < attrs.size() && attrs[i + 1].name == attrs[i].name) continue;
      attrs[out++] = attrs[i];
    }
    attrs.resize(out);
  }
  XmlAttr* kept = store_->attrs.alloc(attrs.size());
  std::copy(attrs.begin(), attrs.end(), kept);
  node.attrs.data_ = kept;
  node.attrs.size_ = attrs.size();
  return result;
}

// Requires pos < text_.size(). A null `text` skips character data without decoding it, as
// streaming does.
int XmlReader::content_step(TextBuilder* text) {
  // Character data runs to the next '<'.
  if (text_[pos] != '<') {
    const size_t lt = text_.find('<', pos);
    if (lt == std::string_view::npos) return fail();
    if (text) {
      const std::string_view run = text_.substr(pos, lt - pos);
      text->add(run, needs_decoding(run));
    }
    pos = lt;
    return 3;  // a '<' follows, so the text goes on
  }
  if (starts_with("</")) {
    pos += 2;
    // The name is read over without being compared, so any closing tag ends the innermost element.
    read_name();
    skip_space();
    if (pos < text_.size() && text_[pos] == '>') ++pos;
    return 1;
  }
  if (starts_with("<![CDATA[")) {
    const size_t end = text_.find("]]>", pos + 9);
    if (end == std::string_view::npos) return fail();
    // CDATA is taken literally: "&amp;" inside it stays five characters.
    if (text) text->add(text_.substr(pos + 9, end - pos - 9), false);
    pos = end + 3;
  } else if (starts_with("<!--")) {
    const size_t e = text_.find("-->", pos + 4);
    pos = e == std::string_view::npos ? text_.size() : e + 3;
  } else {
    return 2;
  }
  if (pos >= text_.size()) return fail();
  return 3;
}

bool XmlReader::read_content(XmlNode& node, int depth) {
  Store& s = *store_;
  TextBuilder text{s.text[size_t(depth)], {}, 0};
  // `children` is one stack shared by all depths; entries from `base` on belong to this element.
  // They move to the arena only at the closing tag, when their number is known and they can be
  // stored side by side.
  const size_t base = s.children.size();
  for (;;) {
    const int step = content_step(&text);
    if (step == 0) break;
    if (step == 1) {
      const size_t n = s.children.size() - base;
      XmlNode* kept = s.nodes.alloc(n);
      std::copy(s.children.begin() + long(base), s.children.end(), kept);
      s.children.resize(base);
      node.children.data_ = kept;
      node.children.size_ = n;
      node.text = text.finish(s);
      return true;
    }
    if (step == 2) {
      // A local, since reading it pushes its own children and may reallocate the shared stack.
      XmlNode child;
      if (!parse_element_at(child, depth + 1)) break;
      s.children.push_back(child);
      if (pos >= text_.size()) {
        fail();
        break;
      }
    }
  }
  // Drops the partial children so that the caller finds its own part of the stack as it left it.
  s.children.resize(base);
  return false;
}

bool XmlReader::parse_element_at(XmlNode& node, int depth) {
  const int tag = read_start_tag(node, depth);
  if (tag == 0) return false;
  return tag == 1 || read_content(node, depth);
}

bool XmlReader::parse_element(XmlNode& node) { return parse_element_at(node, 0); }

bool XmlReader::open_element(XmlNode& node) {
  open_.clear();
  const int tag = read_start_tag(node, 0);
  if (tag == 0) return false;
  // An empty element is pushed too, so the next call returns false and pops it, just as for one
  // with a closing tag.
  open_.push_back(Open{0, tag == 1});
  return true;
}

// The innermost open element has ended: what follows belongs to its parent,
// whose content may not end there.
bool XmlReader::close_open() {
  open_.pop_back();
  // The outermost element may end exactly at the end of the text.
  if (!open_.empty() && pos >= text_.size()) fail();
  return false;
}

bool XmlReader::next_child(XmlNode& child) {
  if (open_.empty() || !ok) return false;
  if (open_.back().closed) return close_open();
  const int depth = open_.back().depth;
  for (;;) {
    const int step = content_step(nullptr);
    if (step == 0) return false;
    if (step == 1) return close_open();
    if (step == 2) {
      if (!parse_element_at(child, depth + 1)) return false;
      if (pos >= text_.size()) return fail();
      return true;
    }
  }
}

// For `<a><b/><c/></a>` after open_element, the calls give b, then false as b ends, then c, false
// for c, and false for a. Each false caused by an element's end pops one level, so callers can
// nest their loops.
bool XmlReader::enter_child(XmlNode& child) {
  if (open_.empty() || !ok) return false;
  if (open_.back().closed) return close_open();
  const int depth = open_.back().depth;
  for (;;) {
    const int step = content_step(nullptr);
    if (step == 0) return false;
    if (step == 1) return close_open();
    if (step == 2) {
      const int tag = read_start_tag(child, depth + 1);
      if (tag == 0) return false;
      open_.push_back(Open{depth + 1, tag == 1});
      return true;
    }
  }
}

}  // namespace quorvane::xmlt
