# Installation and the Debian package (make package): the two programs, the user guide, the
# examples, the desktop entry with its icon and MIME type, the manual pages, and the package's
# copyright and changelog where Debian expects them.
include(GNUInstallDirs)

set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(generated ${PROJECT_BINARY_DIR}/packaging)

# Manual pages and the changelog are installed compressed the way Debian wants them: gzip -9,
# without the name and time stamp, so the same sources give the same bytes.
find_program(KORVA_GZIP gzip REQUIRED)
function(korva_gzip source output)
    add_custom_command(OUTPUT ${output}
                       COMMAND ${KORVA_GZIP} -9nc ${source} > ${output}
                       DEPENDS ${source}
                       VERBATIM)
endfunction()

set(compressed)
foreach(page korva.1 korva-cli.1)
    configure_file(${packaging}/man/${page}.in ${generated}/${page} @ONLY)
    korva_gzip(${generated}/${page} ${generated}/${page}.gz)
    list(APPEND compressed ${generated}/${page}.gz)
endforeach()
korva_gzip(${packaging}/changelog ${generated}/changelog.gz)
list(APPEND compressed ${generated}/changelog.gz)
add_custom_target(packaging_files ALL DEPENDS ${compressed})

# The package's version is the project's: the newest changelog entry must name it.
file(STRINGS ${packaging}/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^korva \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog: the newest entry is \"${changelog_head}\"; "
                        "add one for version ${PROJECT_VERSION}")
endif()

install(TARGETS korva korva-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# korva-cli's reports are drawn by a program of their own, which korva-cli finds here.
install(TARGETS korva-cli-report RUNTIME DESTINATION ${KORVA_REPORT_DIR})
install(FILES ${KORVA_USER_GUIDE_PDF} DESTINATION ${CMAKE_INSTALL_DATADIR}/korva)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/korva/examples
        FILES_MATCHING PATTERN "*.krv")
install(FILES ${packaging}/korva.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging}/korva.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${packaging}/korva-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME korva.xml)
install(FILES ${generated}/korva.1.gz ${generated}/korva-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging}/copyright ${generated}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/korva)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korva)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "KORVA")
set(CPACK_PACKAGE_CONTACT "KORVA Maintainers <maintainers@korva-project.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Monte-Carlo risk analysis of feedlot cattle investments")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "KORVA weighs the risks and opportunities of buying cattle, feeding them
through background, pasture and finishing stages and selling them. Up to
six investment scenarios are described with their uncertain prices as
lowest, most likely and highest values. A Monte-Carlo simulation of each
scenario gives the expected break-even price, cost of gain, profit per
head, annualized returns on investment and on equity, and the chance that
the return on equity falls below a level; a chart compares the
distributions of all scenarios. Scenario sets are saved in .krv files, and
three reports are previewed, printed or saved as PDF.

This package holds the desktop program (korva), a command-line tool for
batch simulations and PDF reports (korva-cli), the user guide and example
scenarios.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://korva-project.org/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "KORVA Maintainers <maintainers@korva-project.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
# The desktop opens the user guide (a PDF) and finds the MIME type with these.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, xdg-utils")
include(CPack)
