# The Debian package of what `cmake --install` puts in place:
# orvel_<version>_amd64.deb, its library dependencies found by dpkg-shlibdeps.
set(ORVEL_PACKAGE_MAINTAINER "${ORVEL_COMPANY_NAME} <packages@${ORVEL_MAKER_DOMAIN}>"
    CACHE STRING "Maintainer field of the Debian package")

# What Debian policy asks of every package: the copyright file, a compressed
# changelog and a manual page, compressed without names or times.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${ORVEL_COMMAND})
configure_file(copyright.in ${CMAKE_CURRENT_BINARY_DIR}/copyright @ONLY)
configure_file(changelog.in ${CMAKE_CURRENT_BINARY_DIR}/changelog @ONLY)
configure_file(orvel.1.in ${CMAKE_CURRENT_BINARY_DIR}/${ORVEL_COMMAND}.1 @ONLY)
set(compressed)
foreach(name changelog ${ORVEL_COMMAND}.1)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz
    COMMAND gzip -9 -n -f -k ${name}
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    VERBATIM)
  list(APPEND compressed ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
endforeach()
add_custom_target(orvel_package_docs ALL DEPENDS ${compressed})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright DESTINATION ${doc_dir})
# A native package (no Debian revision): its changelog is changelog.gz.
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${doc_dir})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${ORVEL_COMMAND}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${ORVEL_COMMAND})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR ${ORVEL_COMPANY_NAME})
set(CPACK_PACKAGE_CONTACT ${ORVEL_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${ORVEL_SUMMARY}")
set(CPACK_PACKAGE_DESCRIPTION
  "${ORVEL_PRODUCT_NAME} opens the ${ORVEL_PRODUCT_NAME} chat service in its own window, with its own\nicon and a persistent browsing-data folder. Installs the ${ORVEL_COMMAND} command,\na desktop entry and icons.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Spell checking as the user types: English always, and Vietnamese, the
# language of the chat service's own texts, for those who want it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS hunspell-en-us)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS hunspell-vi)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ORVEL_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Staging and output stay in the build folder, wherever cpack is run from.
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/cpack)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/package)
# CPack runs as its own process: it gets the commit's time through its
# project config file, for the file times inside the package.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/cpack_project_config.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} CONTENT [[
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "@ORVEL_SOURCE_DATE_EPOCH@" STREQUAL "")
  set(ENV{SOURCE_DATE_EPOCH} "@ORVEL_SOURCE_DATE_EPOCH@")
endif()
]] @ONLY)
include(CPack)
