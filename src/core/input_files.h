// The files the readers take: how large each kind may be, and what the user is
// told about a path that is no file to read. Every limit is far above what a
// drawing, a structure file or a picture holds; a larger file is refused with its
// size before it is read, and a folder, pipe or device is refused without being
// opened.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files.h"

namespace quorvane {

inline constexpr uint64_t kMiB = uint64_t(1) << 20;
// Native documents keep their pictures' files inside them.
inline constexpr uint64_t kMaxDocumentFileBytes = 512 * kMiB;
// MOL/SDF, RXN/RDF, CDXML/CDX, XYZ and CIF: each structure of one is read into
// memory whole, at several times the file's size.
inline constexpr uint64_t kMaxChemistryFileBytes = 256 * kMiB;
// PNG, JPEG, BMP and GIF pictures (an uncompressed 8192 x 8192 BMP is 256 MiB).
inline constexpr uint64_t kMaxPictureFileBytes = 512 * kMiB;
// .docx packages; what their parts inflate to has limits of its own.
inline constexpr uint64_t kMaxPackageFileBytes = 512 * kMiB;

// "100 bytes", "12.5 KiB", "1.6 GiB": three significant digits at most.
std::string byte_size_text(uint64_t bytes);
// 12345678 -> "12,345,678"
std::string with_thousands(uint64_t n);

// Why the path is no file a reader with that limit takes ("" when it is one):
// "no such file", "a folder, not a file", "a pipe, socket or device, not a file",
// "1.6 GiB, more than the 256 MiB such files may have" (a size that rounds to the
// limit's is given in bytes: "268,435,457 bytes, more than the 256 MiB ..."),
// "not readable: permission denied". A limit of 0 checks only that it is a
// regular file.
std::string input_file_problem(const InputFile& file, uint64_t limit);

}  // namespace quorvane
