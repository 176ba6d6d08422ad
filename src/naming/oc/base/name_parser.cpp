#include "naming/oc/base/name_parser.h"

#include <utility>

#include "naming/n2s/pipeline/name_entry.h"

namespace quorvane::naming::oc {
namespace {

// The program's name parser (naming/n2s). Where it builds no structure it throws,
// so a name that cannot be read back is never taken on trust.
class ProgramNameParser : public NameParser {
 public:
  ParsedName parse_name(const std::string& name) const override {
    NameParseResult r = quorvane::naming::parse_name(name);
    return ParsedName{std::move(r.graph), std::move(r.warnings), std::move(r.atom_locants)};
  }
  ParsedName parse_constitution(const std::string& name) const override {
    NameParseResult r = quorvane::naming::parse_name_constitution(name);
    return ParsedName{std::move(r.graph), std::move(r.warnings), std::move(r.atom_locants)};
  }
};

thread_local const NameParser* current_parser = nullptr;

}  // namespace

const NameParser& program_name_parser() {
  static const ProgramNameParser parser;
  return parser;
}

const NameParser& name_parser() { return current_parser ? *current_parser : program_name_parser(); }

ScopedNameParser::ScopedNameParser(const NameParser& parser) : previous_(current_parser) { current_parser = &parser; }
ScopedNameParser::~ScopedNameParser() { current_parser = previous_; }

ParsedName parse_name(const std::string& name) { return name_parser().parse_name(name); }

MoleculeGraph name_to_graph(const std::string& name) { return parse_name(name).graph; }

}  // namespace quorvane::naming::oc
