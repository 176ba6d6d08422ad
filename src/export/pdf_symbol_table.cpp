// Code points set in the Symbol font and their byte in its encoding.
#include "export/pdf_symbol_table.h"

namespace quorvane {

namespace {
struct SymbolCode {
  uint32_t cp;
  uint8_t code;
};
// Two code points may share a byte, as U+2219 and U+22C5 do.
constexpr SymbolCode kSymbolCodes[] = {
    {0x2032, 0xA2}, {0x2033, 0xB2}, {0x2190, 0xAC}, {0x2192, 0xAE}, {0x2194, 0xAB}, {0x21CC, 0xDB},
    {0x2202, 0xB6}, {0x2211, 0xE5}, {0x2219, 0xD7}, {0x22C5, 0xD7}, {0x221A, 0xD6}, {0x221E, 0xA5},
    {0x2248, 0xBB}, {0x2260, 0xB9}, {0x2264, 0xA3}, {0x2265, 0xB3},
};
// Indexed by distance from the first code point. U+03A2 is unassigned, so the capitals need two
// strings.
constexpr const char kGreekCapitalsToRho[] = "ABGDEZHQIKLMNXOPR";   // U+0391..U+03A1
constexpr const char kGreekCapitalsFromSigma[] = "STUFCYW";         // U+03A3..U+03A9
// The V at index 17 is final sigma, U+03C2, which keeps the letters after it in step.
constexpr const char kGreekSmall[] = "abgdezhqiklmnxoprVstufcyw";   // U+03B1..U+03C9
}  // namespace

int pdf_symbol_code(uint32_t cp) {
  if (cp >= 0x0391 && cp <= 0x03A1) return uint8_t(kGreekCapitalsToRho[cp - 0x0391]);
  // U+03A9 gives index 6, the byte W.
  if (cp >= 0x03A3 && cp <= 0x03A9) return uint8_t(kGreekCapitalsFromSigma[cp - 0x03A3]);
  if (cp >= 0x03B1 && cp <= 0x03C9) return uint8_t(kGreekSmall[cp - 0x03B1]);
  if (cp == 0x03D1) return 'J';
  if (cp == 0x03D5) return 'j';
  // Reached by everything outside the Greek ranges; a short linear search is enough.
  for (const SymbolCode& s : kSymbolCodes)
    if (s.cp == cp) return s.code;
  return -1;
}

}  // namespace quorvane
