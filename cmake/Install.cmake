# What "cmake --install" puts where: the program, and the files the desktop needs
# to offer it (menu entry, icon, project file type) and to show its manual.
include(GNUInstallDirs)

if(TARGET ravenquill)
  install(TARGETS ravenquill RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The windows, which the program opens from its own folder when there is a display.
  install(TARGETS rq_windows LIBRARY DESTINATION ${RQ_WINDOWS_LIBDIR})
endif()

# The main window opens <prefix>/share/doc/ravenquill/manual/index.html.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/manual/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/manual)

install(FILES ${PROJECT_SOURCE_DIR}/data/ravenquill.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/ravenquill.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/data/ravenquill-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ravenquill.xml)

# The file type and the menu entry's claim on it take effect only once the MIME
# database and the desktop entries' index under the prefix are rebuilt. Packages
# leave that to the system's triggers (they install with DESTDIR set); a direct
# install does it here and says so when it cannot.
install(CODE "set(RQ_DATA_DIR \"${CMAKE_INSTALL_DATADIR}\")")
install(CODE [[
  if("$ENV{DESTDIR}" STREQUAL "")
    if(NOT IS_ABSOLUTE "${RQ_DATA_DIR}")
      set(RQ_DATA_DIR "${CMAKE_INSTALL_PREFIX}/${RQ_DATA_DIR}")
    endif()
    foreach(step IN ITEMS "update-mime-database;mime" "update-desktop-database;applications")
      list(GET step 0 tool)
      list(GET step 1 folder)
      find_program(RQ_TOOL_${folder} ${tool})
      if(NOT RQ_TOOL_${folder})
        message(WARNING "${tool} not found: run it on ${RQ_DATA_DIR}/${folder} so that the desktop opens .prj files with Ravenquill")
        continue()
      endif()
      message(STATUS "Updating: ${RQ_DATA_DIR}/${folder}")
      execute_process(COMMAND "${RQ_TOOL_${folder}}" "${RQ_DATA_DIR}/${folder}" RESULT_VARIABLE result)
      if(NOT result EQUAL 0)
        message(WARNING "${tool} ${RQ_DATA_DIR}/${folder} failed (${result}): the desktop may not open .prj files with Ravenquill yet")
      endif()
    endforeach()
  endif()
]])
