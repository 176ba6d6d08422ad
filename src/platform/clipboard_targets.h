// The clipboard's forms under the names other programs on the desktop ask for
// (MIME types and the X text targets), both ways: what a content offers, and
// which offered names carry a format when another program holds the clipboard.
// Formats with no desktop name (the metafile, the DIB, binary CDX, the
// embedded-object form) are not offered: no Linux program reads them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clipboard_store.h"

namespace quorvane {

// The desktop forms a copy publishes beside the formats (Clipboard::publish_with_desktop_forms).
inline constexpr std::string_view kMimeSvg = "image/svg+xml";
inline constexpr std::string_view kMimeMolfile = "chemical/x-mdl-molfile";
inline constexpr std::string_view kMimeRxnfile = "chemical/x-mdl-rxnfile";
// The copied drawing as a native document, so that another of the program's
// windows pastes everything back.
inline constexpr std::string_view kMimeQuorvane = "application/x-quorvane";
// Names of formats the store holds, offered under other names.
inline constexpr std::string_view kMimePng = "image/png";
inline constexpr std::string_view kMimeCdxml = "chemical/x-cdxml";

struct DesktopTarget {
  std::string name;
  std::string bytes;
  // Set for a form made later: its bytes, made when it is first asked for
  // (empty when it could not be made).
  std::function<std::string()> later = {};
};

// Every form of a content under its desktop names, the formats' first in their
// order, then the desktop forms': the text ("CF_TEXT" up to its zero byte, else
// "CF_UNICODETEXT" as UTF-8) as "text/plain;charset=utf-8", "UTF8_STRING" and
// "TEXT"; "PNG" as image/png; "Quorvane CDXML" up to its zero byte as
// chemical/x-cdxml; each desktop form under its own name. Empty forms are left out.
std::vector<DesktopTarget> desktop_targets_of(const std::vector<ClipboardEntry>& entries,
                                              const std::vector<ClipboardEntry>& desktop_forms);
// The same for a content some of whose formats are made later: after the
// targets of the formats made now, one under the desktop name of each of
// `later_formats` that has one, its bytes taken from `later` when asked for.
std::vector<DesktopTarget> desktop_targets_of(const std::vector<ClipboardEntry>& entries,
                                              const std::vector<ClipboardEntry>& desktop_forms,
                                              const std::vector<std::string>& later_formats,
                                              const std::shared_ptr<FormatsMadeLater>& later);

// The desktop names that carry a format or desktop form, best first; empty for
// a format other programs do not offer. Their text comes back as "CF_TEXT".
std::vector<std::string_view> desktop_names_for(std::string_view format);
// A form read under one of those names as the store holds it: the texts and the
// CDXML end with one zero byte.
std::string stored_form_bytes(std::string_view format, std::string bytes);

}  // namespace quorvane
