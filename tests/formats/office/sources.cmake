list(APPEND QV_FORMATS_TESTS
  office/inflate_test.cpp
  office/deflate_test.cpp
  office/zlib_oracle_test.cpp
  office/zip_archive_test.cpp
  office/zip_oracle_test.cpp
  office/compound_file_test.cpp
  office/compound_file_oracle_test.cpp
  office/clip_data_test.cpp
  office/clipboard_test.cpp
  office/docx_package_test.cpp
)
