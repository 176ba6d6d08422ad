// LibreOffice as the outside reader of EMF pictures: the picture drawn on a page
// of its own frame's size (LibreOffice opens a lone picture on a default page,
// scaled to fit), as a PDF that pdftoppm renders, so that its pixels line up with
// the other exports of the same page.
#pragma once

#include <string>

namespace quorvane::testing {

// The EMF file drawn by LibreOffice Draw at its frame's size, rendered at `dpi`
// into `png_path` (the folder of `png_path` holds the steps' files and the
// office profile). "" when it worked, else which step failed.
std::string office_draws_emf(const std::string& emf_path, int dpi, const std::string& png_path);

}  // namespace quorvane::testing
