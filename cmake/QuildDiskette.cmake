# build/diskette: the distribution diskette, its texts and layouts from diskette/ and
# the programs as they are built. Included after every program's folder. A program whose target does not exist (yet) is left
# out; the names INSTALL copies are always there.
set(diskette_dir ${CMAKE_BINARY_DIR}/diskette)
set(diskette_programs "")
set(diskette_targets "")
foreach(pair selector:QUILD.EXE finder:GLIMPSER.EXE rndl:RNDL.COM knobs:KNOBS.EXE help_program:HELP.EXE
             command_program:COMMAND.COM installer:INSTALL.EXE)
  string(REPLACE ":" ";" parts ${pair})
  list(GET parts 0 target)
  list(GET parts 1 dosName)
  if(TARGET ${target})
    list(APPEND diskette_programs "${dosName}=$<TARGET_FILE:${target}>")
    list(APPEND diskette_targets ${target})
  endif()
endforeach()

file(GLOB diskette_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/diskette/*.txt ${PROJECT_SOURCE_DIR}/diskette/*.layout)
set(diskette_tools
  ${PROJECT_SOURCE_DIR}/tools/make-diskette.sh
  ${PROJECT_SOURCE_DIR}/tools/phone-book-descriptor.awk
  ${PROJECT_SOURCE_DIR}/tools/sample-phone-book.awk)
set(diskette_stamp ${CMAKE_BINARY_DIR}/CMakeFiles/diskette.made)
add_custom_command(
  OUTPUT ${diskette_stamp}
  COMMAND ${PROJECT_SOURCE_DIR}/tools/make-diskette.sh ${diskette_dir} ${PROJECT_SOURCE_DIR}/diskette ${diskette_programs}
  COMMAND ${CMAKE_COMMAND} -E touch ${diskette_stamp}
  DEPENDS ${diskette_targets} ${diskette_sources} ${diskette_tools}
  COMMENT "Making the distribution diskette in ${diskette_dir}"
  VERBATIM)
add_custom_target(diskette ALL DEPENDS ${diskette_stamp})
