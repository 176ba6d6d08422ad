// The little XML the package code needs from the parts of an office package:
// elements and their attributes, with comments, processing instructions,
// CDATA, a document type and character data skipped.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane {

struct PackageXmlNode {
  std::string name;  // with its prefix, as written
  // Values with their entity and character references replaced; ordered by
  // full name.
  std::vector<std::pair<std::string, std::string>> attributes;
  std::vector<PackageXmlNode> children;
};

// The document element of a whole part. False when the elements are not well
// formed: unbalanced or mismatched tags, a malformed attribute or reference,
// no element or content after it, or nesting deeper than 512 levels.
bool parse_package_xml(std::string_view text, PackageXmlNode& root);

}  // namespace quorvane
