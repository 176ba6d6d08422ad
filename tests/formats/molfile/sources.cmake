list(APPEND QV_FORMATS_TESTS
  molfile/v3000_grammar_test.cpp
  molfile/molfile_writer_test.cpp
  molfile/molfile_reader_test.cpp
  molfile/sd_file_test.cpp
  molfile/rxn_test.cpp
  molfile/molfile_oracle_test.cpp
  molfile/atom_round_trip_test.cpp
)
