# The suite that runs against every build of the exports: linked to the
# library natively and under Wine, and to the emulated 32-bit DLL.
set(kelvorn_suite_sources
  ${CMAKE_CURRENT_LIST_DIR}/input_rules_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/decimal_remainder_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modulus10_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modulus11_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/barcode_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/concurrency_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/differential_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/as_export_test.cpp)
