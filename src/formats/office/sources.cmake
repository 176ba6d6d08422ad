list(APPEND QV_FORMATS_SOURCES
  office/inflate.cpp
  office/deflate_codes_table.cpp
  office/deflate.cpp
  office/zip_archive.cpp
  office/compound_file.cpp
  office/comp_obj_stream.cpp
  office/clip_data.cpp
  office/clipboard.cpp
  office/docx_import.cpp
  office/docx_write_back.cpp
)
