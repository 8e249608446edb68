# Checks that a shared library defines exactly the entry points in its
# dynamic symbol table. Run as:
#   cmake -DLIBRARY=<libMarlwick.so> -DNM=<nm> -P CheckExports.cmake
set(expected DllCanUnloadNow DllGetClassObject DllRegisterServer DllUnregisterServer)
if(NOT LIBRARY OR NOT NM)
  message(FATAL_ERROR "CheckExports: LIBRARY and NM must be set")
endif()
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE table RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "CheckExports: ${NM} failed on ${LIBRARY}: ${errors}")
endif()
string(REPLACE "\n" ";" lines "${table}")
set(defined)
foreach(line IN LISTS lines)
  # "<address> <kind> <name>"; the name may carry a version after '@'.
  if(line MATCHES "^[0-9a-fA-F]+ [A-Za-z] ([^@ ]+)")
    list(APPEND defined ${CMAKE_MATCH_1})
  endif()
endforeach()
list(SORT defined)
if(NOT defined STREQUAL expected)
  message(FATAL_ERROR "CheckExports: ${LIBRARY} defines [${defined}], expected exactly [${expected}]")
endif()
message("CheckExports: ${LIBRARY} exports ${defined}")
