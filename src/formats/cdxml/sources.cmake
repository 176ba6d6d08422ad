list(APPEND QV_FORMATS_SOURCES
  cdxml/xml_reader.cpp
  cdxml/cdx_vocabulary_table.cpp
  cdxml/cdx_values.cpp
  cdxml/cdxml_to_cdx.cpp
  cdxml/cdx_to_cdxml.cpp
  cdxml/cdxml_reader.cpp
  cdxml/cdxml_fragment_reader.cpp
  cdxml/cdxml_arrow_reader.cpp
  cdxml/cdxml_graphic_reader.cpp
  cdxml/cdxml_text_reader.cpp
  cdxml/ole_picture.cpp
  cdxml/cdxml_writer.cpp
  cdxml/cdxml_fragment_writer.cpp
  cdxml/cdxml_arrow_writer.cpp
  cdxml/cdxml_text_graphic_writer.cpp
  cdxml/cdxml_scheme_writer.cpp
  cdxml/cdxml_picture_writer.cpp)
