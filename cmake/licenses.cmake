# The licence texts of every library the program links and of the faces it
# draws with, gathered from the installed packages into the "licenses" folder
# beside the program (one file each; the About window shows them). Where a
# package's copyright file only names a common licence, that text follows it.
set(QV_DOC /usr/share/doc)
set(QV_COMMON /usr/share/common-licenses)
set(QV_LICENCE_TEXTS
    "dear-imgui.txt|${QV_DOC}/libimgui-dev/copyright"
    "coordgenlibs.txt|${QV_DOC}/libcoordgen3/copyright"
    "stb.txt|${QV_DOC}/libstb0/copyright"
    "sdl2.txt|${QV_DOC}/libsdl2-2.0-0/copyright"
    "gemmi.txt|${QV_DOC}/gemmi-dev/copyright,${QV_COMMON}/MPL-2.0"
    "pegtl.txt|${QV_DOC}/tao-pegtl-dev/copyright"
    "zlib.txt|${QV_DOC}/zlib1g/copyright"
    "librsvg.txt|${QV_DOC}/librsvg2-2/copyright,${QV_COMMON}/LGPL-2"
    "cairo.txt|${QV_DOC}/libcairo2/copyright,${QV_COMMON}/LGPL-2.1,${QV_COMMON}/MPL-1.1"
    "glib.txt|${QV_DOC}/libglib2.0-0/copyright,${QV_COMMON}/LGPL-2.1"
    "libxcb.txt|${QV_DOC}/libxcb1/copyright"
    "libglvnd.txt|${QV_DOC}/libopengl0/copyright"
    "glibc.txt|${QV_DOC}/libc6/copyright,${QV_COMMON}/LGPL-2.1"
    "gcc-runtime.txt|${QV_DOC}/libstdc++6/copyright,${QV_COMMON}/GPL-3"
    "fonts-carlito.txt|${QV_DOC}/fonts-crosextra-carlito/copyright"
    "fonts-liberation.txt|${QV_DOC}/fonts-liberation2/copyright"
    "fonts-dejavu.txt|${QV_DOC}/fonts-dejavu-core/copyright")

set(QV_LICENCE_DIR ${PROJECT_BINARY_DIR}/licenses)
set(qv_licence_outputs)
foreach(entry IN LISTS QV_LICENCE_TEXTS)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 inputs)
  string(REPLACE "," ";" inputs "${inputs}")
  foreach(input IN LISTS inputs)
    if(NOT EXISTS ${input})
      message(WARNING "licence text ${input} is missing: install its package (scripts/setup)")
    endif()
  endforeach()
  string(REPLACE ";" "," joined "${inputs}")
  add_custom_command(
    OUTPUT ${QV_LICENCE_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -DOUT=${QV_LICENCE_DIR}/${name} "-DIN=${joined}" -P
            ${PROJECT_SOURCE_DIR}/cmake/concat_files.cmake
    DEPENDS ${inputs} ${PROJECT_SOURCE_DIR}/cmake/concat_files.cmake
    VERBATIM)
  list(APPEND qv_licence_outputs ${QV_LICENCE_DIR}/${name})
endforeach()
add_custom_target(qv_licenses ALL DEPENDS ${qv_licence_outputs})
