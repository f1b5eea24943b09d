# Debian's Android utilities: headers under /usr/include/android, libraries
# under the multiarch android/ directory. Exposed as imported targets.
find_path(ANDROID_INCLUDE_DIR utils/RefBase.h PATHS /usr/include/android NO_DEFAULT_PATH)
find_library(ANDROID_UTILS_LIB utils PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/android NO_DEFAULT_PATH)
find_library(ANDROID_CUTILS_LIB cutils PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/android NO_DEFAULT_PATH)
find_library(ANDROID_LOG_LIB log PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/android NO_DEFAULT_PATH)
if(NOT ANDROID_INCLUDE_DIR OR NOT ANDROID_UTILS_LIB OR NOT ANDROID_CUTILS_LIB OR NOT ANDROID_LOG_LIB)
  message(FATAL_ERROR "Android utilities not found: run scripts/setup.sh")
endif()
get_filename_component(ANDROID_LIB_DIR ${ANDROID_UTILS_LIB} DIRECTORY)

foreach(lib utils cutils log)
  string(TOUPPER ${lib} LIB)
  add_library(android::${lib} SHARED IMPORTED)
  set_target_properties(android::${lib} PROPERTIES
    IMPORTED_LOCATION ${ANDROID_${LIB}_LIB}
    INTERFACE_INCLUDE_DIRECTORIES ${ANDROID_INCLUDE_DIR})
endforeach()
set(CMAKE_BUILD_RPATH ${ANDROID_LIB_DIR})
set(CMAKE_INSTALL_RPATH "${ANDROID_LIB_DIR};$ORIGIN;$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
# Editing the run path in place at install would need room for it in the
# build tree's, which CMake makes with empty entries, and the loader reads
# an empty entry as the current folder. Installed programs are linked again
# with their own run path instead (the `preinstall` target).
set(CMAKE_NO_BUILTIN_CHRPATH ON)
