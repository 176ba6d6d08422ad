#include "naming/oc/name_parser.h"

#include <stdexcept>

namespace quorvane::naming::oc {
namespace {

// Stands in for the name parser of naming/n2s while it cannot build structures:
// a name that cannot be read back is never taken on trust.
class DecliningNameParser : public NameParser {
 public:
  ParsedName parse_name(const std::string& name) const override {
    throw std::runtime_error("name parser: no structure is built from names yet ('" + name + "')");
  }
};

thread_local const NameParser* current_parser = nullptr;

}  // namespace

const NameParser& program_name_parser() {
  static const DecliningNameParser parser;
  return parser;
}

const NameParser& name_parser() { return current_parser ? *current_parser : program_name_parser(); }

ScopedNameParser::ScopedNameParser(const NameParser& parser) : previous_(current_parser) { current_parser = &parser; }
ScopedNameParser::~ScopedNameParser() { current_parser = previous_; }

ParsedName parse_name(const std::string& name) { return name_parser().parse_name(name); }

MoleculeGraph name_to_graph(const std::string& name) { return parse_name(name).graph; }

}  // namespace quorvane::naming::oc
