# How kelvorn's shared libraries are built, the same for kelvorn and
# kelvorn_ext:
#  - on Windows, a DLL with no C or C++ runtime and no imports at all, its own
#    entry point, the exports its module-definition file lists, a version
#    resource, and import libraries with the header's decorated names:
#    libNAME.dll.a for MinGW and NAME.lib for Microsoft's linker;
#  - elsewhere, a versioned library that exports what its version script
#    lets through.
#   kelvorn_library_binary(TARGET DEFINITION def_file VERSION_SCRIPT map_file
#                          RESOURCE rc_template)
# The resource template sees V1 to V4 (the version's parts), PROJECT_VERSION,
# KELVORN_COPYRIGHT (the LICENSE's copyright line) and the caller's
# variables. RC must be enabled at file scope before the call.
function(kelvorn_library_binary target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DEFINITION;VERSION_SCRIPT;RESOURCE" "")
  target_compile_options(${target} PRIVATE -fno-exceptions -fno-rtti)
  if(NOT WIN32)
    set_target_properties(${target} PROPERTIES
      VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}
      SOVERSION ${PROJECT_VERSION_MAJOR}
      LINK_DEPENDS ${arg_VERSION_SCRIPT})
    target_link_options(${target} PRIVATE -Wl,--version-script=${arg_VERSION_SCRIPT})
    # Sanitizer runtimes are linked into programs, not shared libraries:
    # with a sanitizer ours or in a parent project's flags, the library
    # keeps references that the program resolves.
    string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
    set(flags "${CMAKE_C_FLAGS} ${CMAKE_C_FLAGS_${build_type}} ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${build_type}}")
    if(NOT KELVORN_SANITIZE AND NOT "${flags} ${CMAKE_SHARED_LINKER_FLAGS}" MATCHES "-fsanitize=")
      target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
    return()
  endif()

  # GCC must not turn loops into calls to memcpy or memset, which nothing
  # would provide.
  target_compile_options(${target} PRIVATE -fno-tree-loop-distribute-patterns -fno-stack-protector)

  set(version_parts ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH} ${PROJECT_VERSION_TWEAK})
  list(GET version_parts 0 V1)
  list(GET version_parts 1 V2)
  list(GET version_parts 2 V3)
  list(GET version_parts 3 V4)
  file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE KELVORN_COPYRIGHT REGEX "^Copyright \\(c\\) " LIMIT_COUNT 1)
  if(NOT KELVORN_COPYRIGHT)
    message(FATAL_ERROR "LICENSE has no copyright line")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
  configure_file(${arg_RESOURCE} ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)

  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(entry_point DllMain)
  else()
    set(entry_point _DllMain@12)
  endif()
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/interface/dllmain.cpp
    ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  set_target_properties(${target} PROPERTIES PREFIX "" LINK_DEPENDS ${arg_DEFINITION})
  target_link_options(${target} PRIVATE
    -nostdlib -static-libgcc
    -Wl,--entry,${entry_point}
    -Wl,--kill-at
    ${arg_DEFINITION})
  target_link_libraries(${target} PRIVATE gcc)

  # The import library carries the decorated names that the header's
  # declarations refer to (on 32-bit Windows an underscore before the name
  # and the argument bytes after it, _NAME@8) and imports them by their
  # undecorated export names. The linker's own would carry the undecorated
  # ones, so dlltool writes it from the definition file. dlltool names the
  # members and symbols of the library after the path it is given, so it
  # writes in the library's folder under its bare name, and the same source
  # gives the same bytes wherever it is built.
  foreach(import_library $<TARGET_LINKER_FILE_NAME:${target}> ${target}.lib)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_DLLTOOL} --kill-at --deterministic-libraries --def ${arg_DEFINITION}
              --dllname ${target}.dll --output-lib ${import_library}
      WORKING_DIRECTORY ${CMAKE_ARCHIVE_OUTPUT_DIRECTORY}
      VERBATIM)
  endforeach()
endfunction()
