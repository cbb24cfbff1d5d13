# The one Python of every test that runs one. Given as Python3_EXECUTABLE,
# that one. Else the first of python3 on PATH and Debian's /usr/bin/python3
# (the one scripts/setup.sh installs the packages for) that imports every
# module the tests need: a pyenv or venv Python first on PATH, without them,
# would otherwise fail the tests halfway.
set(kelvorn_test_python_modules pytest numpy pandas dask distributed stdnum setuptools wheel venv)
if(WIN32)
  list(APPEND kelvorn_test_python_modules pefile)
endif()
# Prints the modules it cannot import, one a line.
set(kelvorn_missing_modules "import importlib.util, sys
print('\\n'.join(m for m in sys.argv[1:] if importlib.util.find_spec(m) is None))")

if(NOT Python3_EXECUTABLE)
  find_program(kelvorn_python_on_path NAMES python3 NO_CACHE)
  set(candidates ${kelvorn_python_on_path} /usr/bin/python3)
  list(REMOVE_DUPLICATES candidates)
  foreach(candidate IN LISTS candidates)
    if(EXISTS ${candidate})
      execute_process(COMMAND ${candidate} -c "${kelvorn_missing_modules}" ${kelvorn_test_python_modules}
        OUTPUT_VARIABLE missing OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
      if(NOT failed AND missing STREQUAL "")
        set(Python3_EXECUTABLE ${candidate} CACHE FILEPATH "The Python that runs the tests")
        break()
      endif()
    endif()
  endforeach()
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)

execute_process(COMMAND ${Python3_EXECUTABLE} -c "${kelvorn_missing_modules}" ${kelvorn_test_python_modules}
  OUTPUT_VARIABLE missing OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
string(REPLACE "\n" ", " missing "${missing}")
if(missing)
  message(WARNING "kelvorn: the tests run the Python ${Python3_EXECUTABLE}, which cannot import ${missing}; "
                  "the tests that need them will fail. Install them (scripts/setup.sh does, for /usr/bin/python3), "
                  "or choose another Python with -DPython3_EXECUTABLE=PATH.")
else()
  message(STATUS "kelvorn: the tests run the Python ${Python3_EXECUTABLE} (another: -DPython3_EXECUTABLE=PATH)")
endif()
