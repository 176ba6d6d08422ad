list(APPEND QV_FORMATS_TESTS
  cdxml/xml_reader_test.cpp
  cdxml/cdx_values_test.cpp
  cdxml/cdx_transcode_test.cpp
  cdxml/cdxml_reader_test.cpp
  cdxml/cdxml_window_test.cpp
  cdxml/cdxml_writer_test.cpp
  cdxml/cdxml_oracle_test.cpp)
