# The platform of a TV's SDK, for a build of the deliverables alone
# (KORAL_SDK): libbinder, libharness, libhwdrv and libpvlock come with
# their headers from the SDK, under the same target names as the stand-ins
# that a full build makes, so the deliverables build unchanged against
# either. The SDK is a prefix (KORAL_SDK_PREFIX: include/ and lib/) or, in a
# cross build, the sysroot; each library and include folder can also be
# named on its own (KORAL_SDK_<LIB>_LIBRARY, KORAL_SDK_<LIB>_INCLUDE_DIR).
# koral_sdk_library(NAME HEADER): the SDK's libNAME as target NAME, its
# include folder the one that holds HEADER.
function(koral_sdk_library name header)
  string(TOUPPER ${name} upper)
  find_path(KORAL_SDK_${upper}_INCLUDE_DIR ${header} HINTS ${KORAL_SDK_PREFIX}/include)
  find_library(KORAL_SDK_${upper}_LIBRARY ${name}
    HINTS ${KORAL_SDK_PREFIX}/${CMAKE_INSTALL_LIBDIR} ${KORAL_SDK_PREFIX}/lib)
  if(NOT KORAL_SDK_${upper}_INCLUDE_DIR OR NOT KORAL_SDK_${upper}_LIBRARY)
    message(FATAL_ERROR "The SDK's lib${name} or its ${header} was not found: set KORAL_SDK_PREFIX, "
      "or KORAL_SDK_${upper}_LIBRARY and KORAL_SDK_${upper}_INCLUDE_DIR")
  endif()
  add_library(${name} SHARED IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    IMPORTED_LOCATION ${KORAL_SDK_${upper}_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${KORAL_SDK_${upper}_INCLUDE_DIR})
endfunction()

koral_sdk_library(binder binder/Parcel.h)
koral_sdk_library(harness harness/AT_Cmd.h)
koral_sdk_library(hwdrv hwdrv.h)
koral_sdk_library(pvlock pvlock.h)
# libbinder's headers are built on the Android utilities.
set_property(TARGET binder PROPERTY INTERFACE_LINK_LIBRARIES android::utils android::log Threads::Threads)
