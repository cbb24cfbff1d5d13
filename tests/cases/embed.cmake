# The test cases (tests/cases/*.tsv) as text compiled into the test
# programs, so that every build reads the same rows without a path to find
# at run time: under Wine, in the emulator, from a folder with any name.
# kelvorn_embed_cases(FOLDER) writes FOLDER/cases_data.hpp; a new or
# edited file of cases is picked up at the next build.
function(kelvorn_embed_cases folder)
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/*.tsv)
  list(SORT files)
  # An edited file is read again too, not only a new or removed one.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${files})
  set(text "// Made from tests/cases/*.tsv by tests/cases/embed.cmake.\n#pragma once\n\n#include <string_view>\n\n")
  string(APPEND text "namespace kelvorn::test {\n\ninline constexpr std::string_view case_files[] = {\n")
  foreach(file IN LISTS files)
    file(READ ${file} content)
    string(FIND "${content}" ")kelvorn_cases\"" clash)
    if(NOT clash EQUAL -1)
      message(FATAL_ERROR "${file} holds the text that ends its literal")
    endif()
    string(APPEND text "    R\"kelvorn_cases(${content})kelvorn_cases\",\n")
  endforeach()
  string(APPEND text "};\n\n}  // namespace kelvorn::test\n")
  file(WRITE ${folder}/cases_data.hpp.new "${text}")
  file(COPY_FILE ${folder}/cases_data.hpp.new ${folder}/cases_data.hpp ONLY_IF_DIFFERENT)
endfunction()
