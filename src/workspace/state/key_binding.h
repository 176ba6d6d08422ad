// One rebindable shortcut (types only; AppState holds twelve of them).
#pragma once

#include <cstdint>

struct KeyBinding {
  int32_t key = 0;  // the stored key number (Tab 512 ... Z 571 ...); 0 = no key
  bool ctrl = false;
  bool shift = false;
  bool alt = false;

  bool operator==(const KeyBinding&) const = default;
};

inline constexpr int kKeyBindingCount = 12;
