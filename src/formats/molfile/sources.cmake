list(APPEND QV_FORMATS_SOURCES
  molfile/mdl_numbers.cpp
  molfile/v3000_grammar.cpp
  molfile/molfile_records.cpp
  molfile/molfile_layout.cpp
  molfile/molfile_v2000_writer.cpp
  molfile/molfile_v3000_writer.cpp
  molfile/molfile_writer.cpp
  molfile/molfile_v3000_reader.cpp
  molfile/molfile_v2000_reader.cpp
  molfile/sd_reader.cpp
  molfile/sd_writer.cpp
  molfile/rxn_reader.cpp
  molfile/reaction_import.cpp
  molfile/rxn_writer.cpp
  molfile/reaction_records.cpp
)
