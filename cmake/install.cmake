# What `cmake --install` puts on the machine: the program, its desktop entry,
# icon, AppStream metainfo, man page, and the copyright and changelog a
# Debian package carries.
include(GNUInstallDirs)
# Installing and packaging need the program alone, not the tests: the
# Makefile builds it first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# The day this version was released, for the metainfo, the man page and the
# changelog.
set(AEROVANE_RELEASE_DATE 2026-12-13)
set(AEROVANE_MAINTAINER "Aerovane developers <aerovane@example.org>"
    CACHE STRING "Name and mail address of who packages Aerovane")
# AppStream wants web addresses for the screenshots: where docs/ is published.
set(AEROVANE_SCREENSHOT_URL "https://aerovane.example.org/docs"
    CACHE STRING "Web address of the folder that holds docs/screenshot.png and docs/scope.png")

set(dist ${CMAKE_SOURCE_DIR}/dist)
set(generated ${CMAKE_BINARY_DIR}/dist)
execute_process(COMMAND date -u -R -d ${AEROVANE_RELEASE_DATE}
                OUTPUT_VARIABLE AEROVANE_RELEASE_DATE_RFC2822
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${dist}/${AEROVANE_ID}.metainfo.xml.in ${generated}/${AEROVANE_ID}.metainfo.xml @ONLY)
configure_file(${dist}/aerovane.1.in ${generated}/aerovane.1 @ONLY)
configure_file(${dist}/changelog.in ${generated}/changelog @ONLY)
# Debian wants the man page and the changelog compressed, reproducibly.
foreach(file aerovane.1 changelog)
  execute_process(COMMAND gzip -9nc ${generated}/${file}
                  OUTPUT_FILE ${generated}/${file}.gz COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# The program links only the system's libraries: no search path of its own.
set_target_properties(aerovane PROPERTIES INSTALL_RPATH "")
install(TARGETS aerovane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${dist}/${AEROVANE_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/assets/icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${AEROVANE_ID}.svg)
install(FILES ${generated}/${AEROVANE_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${generated}/aerovane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${dist}/copyright ${generated}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/aerovane)
