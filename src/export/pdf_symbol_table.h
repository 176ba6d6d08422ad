#pragma once

#include <cstdint>

namespace quorvane {

// The Symbol-font byte of a code point, or -1 when it has none.
int pdf_symbol_code(uint32_t cp);

}  // namespace quorvane
