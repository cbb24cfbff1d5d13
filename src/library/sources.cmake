# The compiled C++ library's sources, for this project and for the emulated
# suite's, which builds them natively beside its 32-bit DLLs.
set(kelvorn_library_sources
  ${CMAKE_CURRENT_LIST_DIR}/batch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/profile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_time.cpp)
