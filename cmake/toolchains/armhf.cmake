# The TV's processor: 32-bit ARM, hard float, with Debian's cross compiler.
# Libraries come from the multiarch :armhf packages and from the private
# sysroot that scripts/setup-armhf.sh lays out for the packages that cannot
# sit beside the host's; programs run on this machine under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(KORAL_TRIPLET arm-linux-gnueabihf)
set(CMAKE_LIBRARY_ARCHITECTURE ${KORAL_TRIPLET})

set(CMAKE_C_COMPILER ${KORAL_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${KORAL_TRIPLET}-g++)

if(DEFINED ENV{ARMHF_SYSROOT})
  set(KORAL_ARMHF_SYSROOT $ENV{ARMHF_SYSROOT})
else()
  set(KORAL_ARMHF_SYSROOT /opt/koral-armhf-sysroot)
endif()
# try_compile runs a project of its own that must see the same sysroot.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KORAL_ARMHF_SYSROOT)

# Searched first the host's multiarch tree, then the private sysroot (which
# holds only what the host's cannot); host programs (the test tools,
# pkg-config) stay the host's.
set(CMAKE_FIND_ROOT_PATH / ${KORAL_ARMHF_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(KORAL_ARMHF_SYSROOT_INCLUDES
  ${KORAL_ARMHF_SYSROOT}/usr/include/${KORAL_TRIPLET} ${KORAL_ARMHF_SYSROOT}/usr/include)
set(KORAL_ARMHF_SYSROOT_LIBS
  ${KORAL_ARMHF_SYSROOT}/usr/lib/${KORAL_TRIPLET} ${KORAL_ARMHF_SYSROOT}/usr/lib/${KORAL_TRIPLET}/android)
foreach(lang C CXX)
  set(CMAKE_${lang}_STANDARD_INCLUDE_DIRECTORIES ${KORAL_ARMHF_SYSROOT_INCLUDES})
endforeach()
# A 32-bit off_t cannot size a file past 2 GiB, nor a 32-bit time_t hold a
# date past 2038: the TV's programs use the 64-bit forms. -Wno-psabi: GCC
# notes every by-value 64-bit aggregate whose ARM calling convention changed
# in GCC 7.1; everything here is built by one compiler.
set(CMAKE_C_FLAGS_INIT "-D_FILE_OFFSET_BITS=64 -D_TIME_BITS=64")
set(CMAKE_CXX_FLAGS_INIT "-D_FILE_OFFSET_BITS=64 -D_TIME_BITS=64 -Wno-psabi")
string(REPLACE ";" " -L" link_dirs "-L${KORAL_ARMHF_SYSROOT_LIBS}")
string(REPLACE ";" ":" run_dirs "${KORAL_ARMHF_SYSROOT_LIBS}")
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "${link_dirs} -Wl,-rpath-link,${run_dirs}")
endforeach()

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm-static)

# pkg-config answers for armhf: the multiarch .pc files, the sysroot's first.
set(ENV{PKG_CONFIG_LIBDIR}
  "${KORAL_ARMHF_SYSROOT}/usr/lib/${KORAL_TRIPLET}/pkgconfig:/usr/lib/${KORAL_TRIPLET}/pkgconfig:/usr/share/pkgconfig")
