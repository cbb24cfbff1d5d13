# What `cmake --install` lays out, and the packages CPack makes of it:
#   include/kelvorn.h, and include/kelvorn/ (the C++ API's headers)
#   Linux:   lib/libkelvorn.so.X.Y.Z with its soname links, bin/kelvorn,
#            lib/libkelvorn_cpp.so.X.Y.Z and lib/libkelvorn_cpp.a (the C++
#            API's compiled calls)
#   Windows: bin/kelvorn.dll, bin/kelvorn.exe, lib/kelvorn.def,
#            bin/libkelvorn_cpp.dll, lib/libkelvorn_cpp.dll.a, lib/libkelvorn_cpp.a,
#            lib/libkelvorn.dll.a (MinGW), lib/kelvorn.lib (Microsoft's linker)
#   Linux:   share/man/man1/kelvorn.1 and share/bash-completion/completions/kelvorn,
#            the tool's manual page and bash completion
#   both:    lib/cmake/kelvorn/ (find_package), lib/pkgconfig/kelvorn.pc,
#            kelvorn_ext.pc and kelvorn_cpp.pc, share/doc/kelvorn/README.md, LICENSE and docs/
#            (the pages the README links to, with their chart)
include(CMakePackageConfigHelpers)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/kelvorn)

install(TARGETS kelvorn EXPORT kelvornTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS kelvorn_tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(NOT WIN32)
  install(FILES tool/kelvorn.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES tool/kelvorn.bash-completion DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions
    RENAME kelvorn)
endif()
# kelvorn_ext beside it: include/kelvorn_ext.h, libkelvorn_ext.so.X.Y.Z with
# its links, or bin/kelvorn_ext.dll with lib/libkelvorn_ext.dll.a,
# lib/kelvorn_ext.lib and lib/kelvorn_ext.def.
install(TARGETS kelvorn_ext EXPORT kelvornTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
if(WIN32)
  install(FILES ${KELVORN_EXT_DEF} ${KELVORN_EXT_MSVC_IMPORT_LIBRARY} DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()

# The C++ API: include/kelvorn/ as it stands, the public headers and the
# internals they include under detail/ (kelvorn::headers), and the compiled library of its run-time calls,
# shared and static (kelvorn::cpp, kelvorn::cpp_static).
install(TARGETS kelvorn_headers EXPORT kelvornTargets)
install(TARGETS kelvorn_cpp kelvorn_cpp_static EXPORT kelvornTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY include/kelvorn/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kelvorn FILES_MATCHING PATTERN "*.hpp")
install(FILES ${PROJECT_BINARY_DIR}/include/kelvorn/version.hpp DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kelvorn)
if(WIN32)
  install(FILES ${PROJECT_BINARY_DIR}/src/kelvorn.def ${KELVORN_MSVC_IMPORT_LIBRARY}
    DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()

install(EXPORT kelvornTargets NAMESPACE kelvorn:: DESTINATION ${package_dir})
configure_file(cmake/kelvornConfig.cmake.in kelvornConfig.cmake @ONLY)
write_basic_package_version_file(kelvornConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/kelvornConfig.cmake ${PROJECT_BINARY_DIR}/kelvornConfigVersion.cmake
  DESTINATION ${package_dir})

# The .pc file finds the tree from its own place, so an installed tree can
# be moved or unpacked anywhere.
file(RELATIVE_PATH pc_to_prefix ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
foreach(library kelvorn kelvorn_ext kelvorn_cpp)
  configure_file(cmake/${library}.pc.in ${library}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${library}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()

install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Beside the README as in the checkout, so that its links hold.
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs FILES_MATCHING PATTERN "*.md" PATTERN "*.svg")

if(NOT KELVORN_PACKAGES)
  return()
endif()

# kelvorn-VERSION-win32.zip, kelvorn-VERSION-win64.zip; for Linux a tarball,
# kelvorn_VERSION_amd64.deb and kelvorn-VERSION-linux-x86_64-debug.tar.gz.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_PACKAGE_VENDOR "kelvorn contributors")
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
# Each package is written again with its entries in name order, the commit's
# time, plain owners and modes, and a SHA256SUMS of its files (a .deb has
# its own md5sums instead). Only cpack runs Python, and says so when there
# is none.
find_package(Python3 COMPONENTS Interpreter)
set(CPACK_KELVORN_PYTHON "${Python3_EXECUTABLE}")
set(CPACK_KELVORN_NORMALIZE ${PROJECT_SOURCE_DIR}/cmake/reproducible_archive.py)
set(CPACK_KELVORN_SOURCE_DATE_EPOCH ${KELVORN_SOURCE_DATE_EPOCH})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package_needs_python.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/reproducible_package.cmake)

if(WIN32)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(CPACK_SYSTEM_NAME win64)
  else()
    set(CPACK_SYSTEM_NAME win32)
  endif()
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_SYSTEM_NAME linux-${CMAKE_SYSTEM_PROCESSOR})
  set(CPACK_GENERATOR TGZ)
  find_program(KELVORN_DPKG dpkg)
endif()

# One Debian package: the library, what building against it needs, and the
# tool, under /usr. Section libs, since what other packages would depend on
# it for is the shared library; the header, CMake and pkg-config files come
# along, there being no separate -dev package. Made where dpkg is.
if(NOT WIN32 AND KELVORN_DPKG)
  list(APPEND CPACK_GENERATOR DEB)
  execute_process(COMMAND ${KELVORN_DPKG} --print-architecture
    OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(CPACK_DEBIAN_PACKAGE_NAME kelvorn)
  set(CPACK_DEBIAN_FILE_NAME kelvorn_${PROJECT_VERSION}_${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}.deb)
  set(KELVORN_DEB_FILE_NAME ${CPACK_DEBIAN_FILE_NAME})
  set(CPACK_PACKAGE_CONTACT "kelvorn contributors")
  set(CPACK_DEBIAN_PACKAGE_SECTION libs)
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "check digits and check characters under twelve schemes")
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[kelvorn computes check digits and check characters under twelve named
schemes: decimal remainders modulo 7 and 9, the Luhn scheme and other
modulus 10 and modulus 11 weightings, and the Codabar (modulus 16) and
Code 39 (modulus 43) check characters.

This package holds the shared library libkelvorn.so.1 with its C header,
its CMake package and its pkg-config file, and the command-line tool
kelvorn, which computes and verifies check digits from a shell.]])
  # Depends worked out by dpkg-shlibdeps from what the files link; a shlibs
  # file for packages built against this one, and ldconfig run on install.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
  set(CPACK_KELVORN_DOCDIR ${CMAKE_INSTALL_DOCDIR})
elseif(NOT WIN32)
  message(STATUS "kelvorn: no dpkg, so no Debian package")
endif()
if(NOT WIN32)
  # The programs and shared libraries in the Linux packages are stripped,
  # their debug information kept in an archive of its own; so they have it
  # in every build type, Release too (-g changes no code).
  foreach(target kelvorn kelvorn_ext kelvorn_cpp_objects kelvorn_tool)
    target_compile_options(${target} PRIVATE -g)
  endforeach()
  set(CPACK_KELVORN_OBJCOPY ${CMAKE_OBJCOPY})
  set(CPACK_KELVORN_READELF ${CMAKE_READELF})
  set(CPACK_KELVORN_DEBUG_NAME kelvorn-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME}-debug)
  set(KELVORN_DEBUG_FILE_NAME ${CPACK_KELVORN_DEBUG_NAME}.tar.gz)
  list(APPEND CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/split_debug_info.cmake
                                      ${PROJECT_SOURCE_DIR}/cmake/debian_copyright.cmake)
endif()
set(CPACK_PACKAGE_FILE_NAME kelvorn-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME})
# CPack reuses CPACK_PACKAGE_FILE_NAME for its source package; keep ours.
set(KELVORN_PACKAGE_FILE_NAME ${CPACK_PACKAGE_FILE_NAME})
include(CPack)
