# Run by CPack before it makes each package (CPACK_PRE_BUILD_SCRIPTS): the
# packages are written again by Python to be reproducible, and CMake may have
# configured without one, Python being needed by this step alone.
if(NOT CPACK_KELVORN_PYTHON)
  message(FATAL_ERROR "cpack needs Python 3 to make the packages reproducible, and CMake found none: "
                      "configure again with -DPython3_EXECUTABLE=/path/to/python3")
endif()
