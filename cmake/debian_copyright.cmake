# Run by CPack once it has laid out a package (CPACK_PRE_BUILD_SCRIPTS): in
# the Debian package the licence is the copyright file, where Debian keeps a
# package's licence.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(doc ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_KELVORN_DOCDIR})
  file(RENAME ${doc}/LICENSE ${doc}/copyright)
endif()
