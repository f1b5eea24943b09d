# koral_add_ipc_test(NAME SOURCES... LIBS... LABELS... [TIMEOUT s])
# As koral_add_test, but the test binary (its test listing too) runs in a
# private IPC namespace. Include this file by path from any folder:
#   include(${PROJECT_SOURCE_DIR}/tests/securefixture/IpcNamespace.cmake)
set(KORAL_IPC_NS_WRAPPER ${CMAKE_CURRENT_LIST_DIR}/in-ipc-ns.sh)

function(koral_add_ipc_test name)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KORAL_IPC_NS_WRAPPER})
  koral_add_test(${name} ${ARGN})
endfunction()
