# What every stage shares, relative to src/naming/oc: the baked rule documents and the
# rules object, the vocabulary and name-text helpers, the naming molecule, the name parts
# record, locant maps, the refusal exception and metal names, rule expressions, the door
# to the name parser and the namer's recursive entries.
list(APPEND QV_NAMING_OC_SOURCES
  base/recursive_naming.cpp
  base/naming_memo.cpp
  base/baked_documents.cpp
  base/namer_rules.cpp
  base/vocabulary.cpp
  base/name_text.cpp
  base/molecule.cpp
  base/name_parser.cpp
  base/locant_map.cpp
  base/metal_names.cpp
  base/rule_regex.cpp
  base/spiro_component_split.cpp
)
