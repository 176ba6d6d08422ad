// A small non-validating XML reader over a text held in memory, and the escaping
// that every CDXML writer uses. Elements, attributes, character data, CDATA,
// comments, processing instructions and declarations; no namespaces, no DTD,
// no character-set conversion (numeric references become UTF-8).
//
// The tree is flat and cheap: names, attribute values and text are views into
// the input wherever no entity had to be decoded, and the attribute and child
// arrays sit in blocks the reader owns. A tree stays valid while both its reader
// and the input text live. A node budget bounds what hostile input can build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::xmlt {

struct XmlAttr {
  std::string_view name;
  std::string_view value;
};

// An element's attributes in byte-wise ascending order of their names, one per name.
class XmlAttrs {
 public:
  const XmlAttr* begin() const { return data_; }
  const XmlAttr* end() const { return data_ + size_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // The attribute of that name, or end().
  const XmlAttr* find(std::string_view name) const;
  size_t count(std::string_view name) const { return find(name) != end() ? 1 : 0; }
  // The value; throws std::out_of_range when absent.
  std::string_view at(std::string_view name) const;

 private:
  friend class XmlReader;
  const XmlAttr* data_ = nullptr;
  size_t size_ = 0;
};

struct XmlNode;

// An element's children in document order.
class XmlChildren {
 public:
  const XmlNode* begin() const { return data_; }
  const XmlNode* end() const;
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const XmlNode& operator[](size_t i) const;
  const XmlNode& front() const { return (*this)[0]; }
  const XmlNode& back() const { return (*this)[size_ - 1]; }

 private:
  friend class XmlReader;
  const XmlNode* data_ = nullptr;
  size_t size_ = 0;
};

struct XmlNode {
  std::string_view name;
  XmlAttrs attrs;
  XmlChildren children;
  std::string_view text;  // all character data directly inside, untrimmed
};

inline const XmlNode* XmlChildren::end() const { return data_ + size_; }
inline const XmlNode& XmlChildren::operator[](size_t i) const { return data_[i]; }

// Deeper nesting is a syntax error: it keeps hostile input from exhausting the stack.
inline constexpr int kMaxXmlDepth = 512;
// More elements than this in one tree (or, streaming, held at one time) stop the
// read: about 150 bytes each, so a tree stays within some 150 MB.
inline constexpr size_t kMaxXmlNodes = 1000000;

class XmlReader {
 public:
  explicit XmlReader(std::string_view text, size_t max_nodes = kMaxXmlNodes);
  ~XmlReader();
  XmlReader(XmlReader&&) noexcept;
  XmlReader& operator=(XmlReader&&) = delete;

  // Skips the prolog at pos and reads one element into `node`; true when it was
  // read to its end. A false result with ok still set means no element began here.
  bool parse_element(XmlNode& node);

  // Streaming, for readers that handle the children of a large element one at a
  // time: open_element reads the prolog and the start tag (name and attributes);
  // then next_child reads the next child element of the element opened last
  // whole, or enter_child only its start tag (opening it in turn), until they
  // return false at its closing tag (consumed; `ok` still set) or at a syntax
  // error (`ok` cleared). The character data of an opened element is not kept.
  bool open_element(XmlNode& node);
  bool next_child(XmlNode& child);
  bool enter_child(XmlNode& child);
  // Storage marks: rewinding frees every node, attribute and decoded string made
  // after the mark (the nodes read since then become invalid).
  struct Mark {
    size_t block[3] = {}, used[3] = {};
    size_t live = 0;
  };
  Mark mark() const;
  void rewind(const Mark& m);
  // How many opened elements are not closed yet (0 once the first has ended).
  size_t open_depth() const { return open_.size(); }

  // Reading through a window that slides over a longer input: the state before
  // one step (open_element, next_child or enter_child), and a return to it on the
  // window's new text, whose first byte is `dropped` bytes further into the input
  // than the old one's. Names and values that viewed the old text are invalid then.
  struct Checkpoint {
    Mark mark;
    size_t pos = 0;
    size_t depth = 0;
    bool top_closed = false;
  };
  Checkpoint checkpoint() const;
  void resume(const Checkpoint& c, std::string_view text, size_t dropped);

  size_t pos = 0;
  bool ok = true;
  // Set, with ok cleared, when the input holds more elements than the budget.
  bool over_budget = false;

 private:
  struct Store;
  struct TextBuilder;
  struct Open {
    int depth;
    bool closed;  // an empty element: nothing left to read
  };
  bool parse_element_at(XmlNode& node, int depth);
  // 0: no element or a syntax error; 1: an empty element (complete); 2: open.
  int read_start_tag(XmlNode& node, int depth);
  bool read_content(XmlNode& node, int depth);
  // One step of an open element's content: 0 failed, 1 closed, 2 a child starts at pos, 3 other.
  int content_step(TextBuilder* text);
  bool close_open();
  bool count_node();
  void skip_prolog();
  void skip_space();
  std::string_view read_name();
  bool starts_with(std::string_view s) const;
  bool fail() {
    ok = false;
    return false;
  }
  std::string_view text_;
  size_t max_nodes_;
  std::unique_ptr<Store> store_;
  std::vector<Open> open_;  // the elements opened by open_element / enter_child
};

// Replaces the five XML special characters and a carriage return ("&#13;"),
// leaves out the control characters XML cannot hold (any below 0x20 but tab and
// line feed); every other byte is copied.
std::string xml_escape(std::string_view s);
// The same, appended to `out`.
void append_xml_escaped(std::string& out, std::string_view s);

}  // namespace quorvane::xmlt
