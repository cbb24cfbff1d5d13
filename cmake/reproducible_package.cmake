# Run by CPack after it has made the packages (CPACK_POST_BUILD_SCRIPTS).
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  execute_process(
    COMMAND ${CPACK_KELVORN_PYTHON} ${CPACK_KELVORN_NORMALIZE} ${package} ${CPACK_KELVORN_SOURCE_DATE_EPOCH}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot make ${package} reproducible")
  endif()
endforeach()
