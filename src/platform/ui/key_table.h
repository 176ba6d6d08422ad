// Table of the named keys by their stored number (see key_table.cpp).
#pragma once

namespace quorvane::imgui_compat {

constexpr int kNamedKeyBegin = 512;  // Tab
constexpr int kNamedKeyEnd = 666;    // one past the last reserved modifier key
constexpr int kNamedKeyCount = kNamedKeyEnd - kNamedKeyBegin;

struct KeyTableEntry {
  const char* name;
  int slot;
};

extern const KeyTableEntry kKeyTable[kNamedKeyCount];

}  // namespace quorvane::imgui_compat
