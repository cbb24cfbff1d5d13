# Run by CPack once it has laid out a Linux package (CPACK_PRE_BUILD_SCRIPTS):
# every ELF file in it, programs and shared libraries alike, is stripped, and
# its debug information kept in a file named by its build ID,
# .build-id/xx/rest.debug, where debuggers look for it. Those files make the
# debug archive, written again to be reproducible like the packages.
set(debug_root ${CPACK_TOPLEVEL_DIRECTORY}/debug)
set(debug_tree ${debug_root}/${CPACK_KELVORN_DEBUG_NAME})
file(REMOVE_RECURSE ${debug_root})
file(MAKE_DIRECTORY ${debug_tree})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(failed)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command}: ${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files LIST_DIRECTORIES false ${CPACK_TEMPORARY_DIRECTORY}/*)
list(SORT files)
foreach(file IN LISTS files)
  if(IS_SYMLINK ${file})
    continue()
  endif()
  file(READ ${file} magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")
    continue()
  endif()
  run(${CPACK_KELVORN_READELF} --notes ${file})
  if(NOT output MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
    message(FATAL_ERROR "${file} has no build ID to name its debug file by")
  endif()
  set(debug_file ${debug_tree}/.build-id/${CMAKE_MATCH_1}/${CMAKE_MATCH_2}.debug)
  get_filename_component(folder ${debug_file} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  run(${CPACK_KELVORN_OBJCOPY} --only-keep-debug ${file} ${debug_file})
  file(CHMOD ${debug_file} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  run(${CPACK_KELVORN_OBJCOPY} --strip-unneeded ${file})
endforeach()

set(archive ${CPACK_PACKAGE_DIRECTORY}/${CPACK_KELVORN_DEBUG_NAME}.tar.gz)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar czf ${archive} ${CPACK_KELVORN_DEBUG_NAME}
  WORKING_DIRECTORY ${debug_root} RESULT_VARIABLE failed)
if(NOT failed)
  execute_process(
    COMMAND ${CPACK_KELVORN_PYTHON} ${CPACK_KELVORN_NORMALIZE} ${archive} ${CPACK_KELVORN_SOURCE_DATE_EPOCH}
    RESULT_VARIABLE failed)
endif()
if(failed)
  message(FATAL_ERROR "cannot write ${archive}")
endif()
