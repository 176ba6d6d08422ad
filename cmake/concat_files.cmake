# cmake -DOUT=file -DIN=a,b,... -P concat_files.cmake: OUT holds the inputs one
# after the other, a blank line between them.
string(REPLACE "," ";" inputs "${IN}")
set(text "")
foreach(input IN LISTS inputs)
  file(READ ${input} part)
  if(NOT text STREQUAL "")
    string(APPEND text "\n\n")
  endif()
  string(APPEND text "${part}")
endforeach()
file(WRITE ${OUT} "${text}")
