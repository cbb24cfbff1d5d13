# Compiles broken_limits.cpp as it is, which must succeed, and once for each
# limit it breaks, which must fail with a message that names that limit.
#   cmake -DCXX=<compiler> -DSOURCE=<broken_limits.cpp> -DINCLUDES=<dir>,<dir> -P check_broken_limits.cmake
string(REPLACE "," ";" include_dirs "${INCLUDES}")
set(flags -std=c++20 -fsyntax-only)
foreach(dir IN LISTS include_dirs)
  list(APPEND flags -I${dir})
endforeach()

execute_process(COMMAND ${CXX} ${flags} ${SOURCE} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "broken_limits.cpp does not compile within its limits:\n${output}")
endif()

# Each case: its number in the source, and what the message must name.
set(cases
  "1|folding_is_defined_for_weights_1_and_2"
  "2|remainder_table_holds_divisors_up_to_9"
  "3|finish_table_holds_divisors_from_2_to_64"
  "4|finish_table_holds_divisors_from_2_to_64"
  "5|position_terms_fit_a_byte_so_weights_stay_below_29"
  "6|a class's digit sum reaches its packed count"
  "7|a text longer than the weight tables"
  "8|a sum of members' values reaches no_value")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 number)
  list(GET case 1 named)
  execute_process(COMMAND ${CXX} ${flags} -DBROKEN=${number} ${SOURCE}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(status EQUAL 0)
    message(SEND_ERROR "case ${number} compiles; expected it to stop at \"${named}\"")
  else()
    string(FIND "${output}" "${named}" at)
    if(at EQUAL -1)
      message(SEND_ERROR "case ${number} fails without naming \"${named}\":\n${output}")
    else()
      message(STATUS "case ${number}: stopped at \"${named}\"")
    endif()
  endif()
endforeach()
