# cmake --install: the programs under their names in PREFIX/bin, the launcher quild
# beside them, the diskette in PREFIX/share/quild/diskette, the man pages.
include(GNUInstallDirs)
foreach(target selector finder installer command_program help_program knobs rndl)
  if(TARGET ${target})
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
install(PROGRAMS ${PROJECT_SOURCE_DIR}/launcher/quild DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/diskette/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quild/diskette
        USE_SOURCE_PERMISSIONS)
file(GLOB man_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/*.1)
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
