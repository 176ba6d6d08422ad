// The length and distance codes of DEFLATE (deflate_codes_table.cpp), shared by
// the compressor and the decoder: code k stands for base[k] plus the value of
// its extra[k] following bits.
#pragma once

#include <cstdint>

namespace quorvane {

extern const uint16_t kLengthBase[29];  // length codes 257-285
extern const uint8_t kLengthExtra[29];
extern const uint16_t kDistBase[30];
extern const uint8_t kDistExtra[30];

}  // namespace quorvane
