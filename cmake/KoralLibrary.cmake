# How a library of the system is installed and declared. Installed libraries
# keep one shape: lib<NAME>.so, public headers under include/<NAME>/, and a
# pkg-config file <NAME>.pc that requires what the headers need: binder
# (the Android utilities and the language level) unless told otherwise.

# The way from a pkg-config file's folder back to the prefix, so that the
# installed files work wherever the prefix is moved.
file(RELATIVE_PATH KORAL_PC_TO_PREFIX "/p/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/p")
# Without its trailing slash: ${prefix}/lib would read ../..//lib.
string(REGEX REPLACE "/$" "" KORAL_PC_TO_PREFIX "${KORAL_PC_TO_PREFIX}")
set(KORAL_LIBRARY_PC_IN ${CMAKE_CURRENT_LIST_DIR}/KoralLibrary.pc.in)

# koral_install_library(NAME DESCRIPTION text [REQUIRES pc...]): installs the
# library NAME, its headers under include/NAME/ of the current folder and
# NAME.pc, which requires the REQUIRES given (binder when none is).
function(koral_install_library name)
  cmake_parse_arguments(L "" "DESCRIPTION" "REQUIRES" ${ARGN})
  if(NOT DEFINED L_REQUIRES AND NOT "REQUIRES" IN_LIST ARGN)
    set(L_REQUIRES binder)
  endif()
  list(JOIN L_REQUIRES " " PC_REQUIRES)
  set(PC_NAME ${name})
  set(PC_DESCRIPTION ${L_DESCRIPTION})
  configure_file(${KORAL_LIBRARY_PC_IN} ${CMAKE_CURRENT_BINARY_DIR}/${name}.pc @ONLY)
  install(TARGETS ${name} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(DIRECTORY include/${name} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()

# koral_add_client_library(NAME DESCRIPTION text SOURCES src...): one of the
# middleware client libraries, over the service client toolkit, installed as
# above; its tests/ folder joins the build when there is one.
function(koral_add_client_library name)
  cmake_parse_arguments(L "" "DESCRIPTION" "SOURCES" ${ARGN})
  add_library(${name} SHARED ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_link_libraries(${name} PUBLIC serviceclient binder android::utils)
  koral_install_library(${name} DESCRIPTION "${L_DESCRIPTION}")
  if(BUILD_TESTING AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests/CMakeLists.txt)
    add_subdirectory(tests)
  endif()
endfunction()
