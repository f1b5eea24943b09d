# Turns the table of docs/records.md into static assertions, so that the
# build checks the documented layout on the target it builds for: the armhf
# columns where pointers are 32 bits, the x86-64 columns where they are 64.
#   cmake -DTABLE=docs/records.md -DOUTPUT=file.c -P RecordLayout.cmake
cmake_policy(SET CMP0007 NEW)
if(NOT TABLE OR NOT OUTPUT)
  message(FATAL_ERROR "usage: cmake -DTABLE=<records.md> -DOUTPUT=<file.c> -P RecordLayout.cmake")
endif()
file(STRINGS ${TABLE} rows REGEX "^\\| `")
set(checks "")
foreach(row IN LISTS rows)
  string(REPLACE "`" "" row "${row}")
  string(REGEX REPLACE "^\\|(.*)\\|$" "\\1" row "${row}")
  string(REPLACE "|" ";" cells "${row}")
  list(TRANSFORM cells STRIP)
  list(LENGTH cells count)
  if(NOT count EQUAL 6)
    message(FATAL_ERROR "${TABLE}: a row of the records table needs six cells: ${row}")
  endif()
  list(GET cells 0 record)
  list(GET cells 1 field)
  list(GET cells 2 offset32)
  list(GET cells 3 width32)
  list(GET cells 4 offset64)
  list(GET cells 5 width64)
  set(where "${TABLE}: ${record} ${field}")
  if(field STREQUAL "(record)")
    string(APPEND checks "_Static_assert(sizeof(${record}) == BY_WIDTH(${width32}, ${width64}), \"${where}: size\");\n")
    continue()
  endif()
  string(APPEND checks "_Static_assert(offsetof(${record}, ${field}) == BY_WIDTH(${offset32}, ${offset64}), \"${where}: offset\");\n")
  if(NOT width32 STREQUAL "" OR NOT width64 STREQUAL "")
    string(APPEND checks "_Static_assert(sizeof(((${record} *)0)->${field}) == BY_WIDTH(${width32}, ${width64}), \"${where}: width\");\n")
  endif()
endforeach()
file(WRITE ${OUTPUT} "/* Made by cmake/RecordLayout.cmake from ${TABLE}. */
#include <stddef.h>
#include <stdint.h>

#include \"secbridge.h\"

#if UINTPTR_MAX == 0xffffffffu
#define BY_WIDTH(armhf, x86_64) (armhf)
#else
#define BY_WIDTH(armhf, x86_64) (x86_64)
#endif

${checks}")
