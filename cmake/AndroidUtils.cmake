# Debian's Android utilities: headers under /usr/include/android, libraries
# under the multiarch android/ directory; a TV's SDK may bring its own
# (KORAL_SDK_PREFIX, looked in first). Exposed as imported targets.
set(android_include_paths /usr/include/android)
set(android_lib_paths /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/android)
if(KORAL_SDK_PREFIX)
  list(PREPEND android_include_paths ${KORAL_SDK_PREFIX}/include/android ${KORAL_SDK_PREFIX}/include)
  list(PREPEND android_lib_paths ${KORAL_SDK_PREFIX}/lib/android ${KORAL_SDK_PREFIX}/lib)
endif()
find_path(ANDROID_INCLUDE_DIR utils/RefBase.h PATHS ${android_include_paths} NO_DEFAULT_PATH)
find_library(ANDROID_UTILS_LIB utils PATHS ${android_lib_paths} NO_DEFAULT_PATH)
find_library(ANDROID_CUTILS_LIB cutils PATHS ${android_lib_paths} NO_DEFAULT_PATH)
find_library(ANDROID_LOG_LIB log PATHS ${android_lib_paths} NO_DEFAULT_PATH)
if(NOT ANDROID_INCLUDE_DIR OR NOT ANDROID_UTILS_LIB OR NOT ANDROID_CUTILS_LIB OR NOT ANDROID_LOG_LIB)
  message(FATAL_ERROR "Android utilities not found: run scripts/setup.sh")
endif()
# The folders of the three, which need not be one (in a cross build libutils
# may come from a private sysroot), and the linker flags that find them.
set(ANDROID_LIB_DIRS "")
set(ANDROID_LIB_FLAGS "")
foreach(lib ${ANDROID_UTILS_LIB} ${ANDROID_CUTILS_LIB} ${ANDROID_LOG_LIB})
  get_filename_component(dir ${lib} DIRECTORY)
  if(NOT dir IN_LIST ANDROID_LIB_DIRS)
    list(APPEND ANDROID_LIB_DIRS ${dir})
    string(APPEND ANDROID_LIB_FLAGS " -L${dir} -Wl,-rpath,${dir}")
  endif()
endforeach()
string(STRIP "${ANDROID_LIB_FLAGS}" ANDROID_LIB_FLAGS)

foreach(lib utils cutils log)
  string(TOUPPER ${lib} LIB)
  add_library(android::${lib} SHARED IMPORTED)
  set_target_properties(android::${lib} PROPERTIES
    IMPORTED_LOCATION ${ANDROID_${LIB}_LIB}
    INTERFACE_INCLUDE_DIRECTORIES ${ANDROID_INCLUDE_DIR})
endforeach()
set(CMAKE_BUILD_RPATH ${ANDROID_LIB_DIRS})
set(CMAKE_INSTALL_RPATH "${ANDROID_LIB_DIRS};$ORIGIN;$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
# Editing the run path in place at install would need room for it in the
# build tree's, which CMake makes with empty entries, and the loader reads
# an empty entry as the current folder. Installed programs are linked again
# with their own run path instead (the `preinstall` target).
set(CMAKE_NO_BUILTIN_CHRPATH ON)
