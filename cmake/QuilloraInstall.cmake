# cmake --install, in the layout a Linux distribution expects:
#   bin/quillora, bin/quillora-cli                  the programs
#   share/quillora/                                 their read-only data (pictures, passages,
#                                                   help, question bank, settings as delivered)
#   share/applications, share/icons, share/metainfo the desktop entry, the icons, AppStream data
#   share/man/man1                                  the manual pages
#   share/doc/quillora                              copyright and changelog
# The programs find the data through the path from bin/ to share/quillora (AppFolder); in the
# build tree everything lies beside the program instead. Files a user's copy writes (settings,
# worksheets) go to that user's data folder, so the package holds no empty or writable folder.
include(GNUInstallDirs)
# Debian's place, whatever the project's name is spelt like.
set(QUILLORA_INSTALL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quillora)

set(QUILLORA_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/quillora)
file(RELATIVE_PATH installed_data "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DATADIR}/quillora")
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/platform/AppFolder.cpp
  TARGET_DIRECTORY quillora_platform
  PROPERTIES COMPILE_DEFINITIONS "QUILLORA_INSTALLED_DATA=\"${installed_data}\"")

install(TARGETS quillora quillora-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY data/ DESTINATION ${QUILLORA_INSTALL_DATA_DIR}
        PATTERN CMakeLists.txt EXCLUDE PATTERN ".*" EXCLUDE)

install(FILES packaging/quillora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 32 48 64 128 256)
  install(FILES src/app/windows/icons/quillora-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME quillora.png)
endforeach()
install(FILES packaging/quillora.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The release: its version and date come from the newest entry of packaging/changelog, so the
# manual pages, the AppStream data and the package all name the same one.
set(QUILLORA_APPSTREAM_ID example.quillora.Quillora)
file(STRINGS packaging/changelog changelog_lines)
list(GET changelog_lines 0 changelog_head)
if(NOT changelog_head MATCHES "^quillora \\(${PROJECT_VERSION}\\)")
  message(FATAL_ERROR "packaging/changelog begins with '${changelog_head}', not version ${PROJECT_VERSION}")
endif()
list(FILTER changelog_lines INCLUDE REGEX "^ -- ")
list(GET changelog_lines 0 changelog_trailer)
if(NOT changelog_trailer MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "packaging/changelog: no date in '${changelog_trailer}'")
endif()
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
string(LENGTH "${CMAKE_MATCH_1}" day_digits)
set(day ${CMAKE_MATCH_1})
if(day_digits EQUAL 1)
  set(day 0${day})
endif()
if(month LESS 10)
  set(month 0${month})
endif()
set(QUILLORA_RELEASE_DATE ${CMAKE_MATCH_3}-${month}-${day})

# AppStream: the package description (packaging/description.txt), one <p> a paragraph.
file(READ packaging/description.txt description)
string(REPLACE "&" "&amp;" description "${description}")
string(REPLACE "<" "&lt;" description "${description}")
string(REPLACE ">" "&gt;" description "${description}")
string(STRIP "${description}" description)
string(REGEX REPLACE "\n\n+" "</p>\n    <p>" description "${description}")
string(REGEX REPLACE "\n([^ ])" " \\1" description "${description}")
set(QUILLORA_DESCRIPTION_XML "<p>${description}</p>")
configure_file(packaging/quillora.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${QUILLORA_APPSTREAM_ID}.metainfo.xml @ONLY NEWLINE_STYLE UNIX)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${QUILLORA_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages and the compressed changelog, made at build time (gzip -9n, as Debian wants
# them). quillora-cli's page holds its --help, so it is made again whenever the tool is.
find_program(QUILLORA_GZIP gzip)
if(UNIX AND NOT APPLE AND QUILLORA_GZIP AND NOT CMAKE_CROSSCOMPILING)
  set(man_dir ${CMAKE_BINARY_DIR}/man)
  set(man_pages "")
  foreach(page quillora quillora-cli)
    set(frame ${PROJECT_SOURCE_DIR}/packaging/man/${page}.1.in)
    set(program_args "")
    set(program_depends "")
    if(page STREQUAL "quillora-cli")
      set(program_args -DPROGRAM=$<TARGET_FILE:quillora-cli>)
      set(program_depends quillora-cli)
    endif()
    add_custom_command(OUTPUT ${man_dir}/${page}.1 ${man_dir}/${page}.1.gz
      COMMAND ${CMAKE_COMMAND} -DFRAME=${frame} -DPAGE=${man_dir}/${page}.1 -DVERSION=${PROJECT_VERSION}
              -DDATE=${QUILLORA_RELEASE_DATE} -DGZIP=${QUILLORA_GZIP} ${program_args}
              -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
      DEPENDS ${frame} ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake ${program_depends}
      COMMENT "Writing the manual page ${page}(1)")
    list(APPEND man_pages ${man_dir}/${page}.1.gz)
  endforeach()
  set(changelog_gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
  add_custom_command(OUTPUT ${changelog_gz}
    COMMAND ${QUILLORA_GZIP} -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${changelog_gz}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
    COMMENT "Compressing the changelog")
  add_custom_target(quillora_docs ALL DEPENDS ${man_pages} ${changelog_gz})
  install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${changelog_gz} DESTINATION ${QUILLORA_INSTALL_DOC_DIR})
endif()
install(FILES packaging/copyright DESTINATION ${QUILLORA_INSTALL_DOC_DIR})
# The passages and help documents are RTF files the program opens, not documentation to read
# in share/doc; lintian cannot tell them apart and is told so.
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME quillora)

# A stripped program keeps the compiler's ".comment" notes, which a package has no use for.
if(CMAKE_OBJCOPY)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      foreach(program quillora quillora-cli)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\")
      endforeach()
    endif()")
endif()
