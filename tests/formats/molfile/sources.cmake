list(APPEND QV_FORMATS_TESTS
  molfile/molfile_oracle_test.cpp
)
