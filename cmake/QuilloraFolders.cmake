# Each folder under src/ gives two libraries:
#   quillora_<name>     the model: every .cpp of the folder and its subfolders except windows/,
#                       Qt Core and Gui only, so tests, benchmarks and the command-line tool
#                       link it without widgets;
#   quillora_<name>_ui  the windows: the .cpp files under windows/, with Qt Widgets.
# A library exists once its part of the folder has a .cpp file; until then other targets name
# it through $<TARGET_NAME_IF_EXISTS:...>.
# Sources are found by glob so that adding a file needs no edit here.
#
# Each library's include interface holds its own headers alone: they are staged in the build
# tree (quillora_stage_headers), and a library sees only its own staged headers and those of the
# libraries it links. So a header of a layer the library may not use does not compile there.

# Stages the headers under the build tree's layers/<target>/, at their paths below src/
# ("platform/RichTextBox.h"), as links to the sources (copies where the file system has no
# links: then an edited header is copied again when CMake next runs, which the edit triggers),
# and makes that folder the target's public include directory.
function(quillora_stage_headers target)
  set(stage ${CMAKE_BINARY_DIR}/layers/${target})
  set(staged)
  foreach(header IN LISTS ARGN)
    file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR}/src ${header})
    set(link ${stage}/${name})
    list(APPEND staged ${link})
    get_filename_component(folder ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${header} ${link} RESULT failed SYMBOLIC)
    if(failed)
      configure_file(${header} ${link} COPYONLY)
    endif()
  endforeach()
  # A header removed or moved from the folder goes from the stage too.
  file(GLOB_RECURSE present LIST_DIRECTORIES false ${stage}/*)
  foreach(old IN LISTS present)
    if(NOT old IN_LIST staged)
      file(REMOVE ${old})
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC ${stage})
endfunction()

function(quillora_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  list(FILTER ARG_SOURCES INCLUDE REGEX "\\.(cpp|h|qrc)$")
  set(compiled ${ARG_SOURCES})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  set(headers ${ARG_SOURCES})
  list(FILTER headers INCLUDE REGEX "\\.h$")
  # A folder (or its windows/) without code yet gives no target at all.
  if(compiled)
    add_library(${target} STATIC ${ARG_SOURCES})
    quillora_stage_headers(${target} ${headers})
    target_link_libraries(${target} PUBLIC ${ARG_LINK})
  endif()
endfunction()

function(quillora_folder name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;UI_DEPENDS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${name})

  file(GLOB_RECURSE model_sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  list(FILTER model_sources EXCLUDE REGEX "/windows/")
  quillora_library(quillora_${name} SOURCES ${model_sources} LINK Qt6::Core Qt6::Gui ${ARG_DEPENDS})

  file(GLOB_RECURSE ui_sources CONFIGURE_DEPENDS ${dir}/windows/*.cpp ${dir}/windows/*.h ${dir}/windows/*.qrc)
  quillora_library(quillora_${name}_ui SOURCES ${ui_sources}
                   LINK quillora_${name} Qt6::Widgets Qt6::PrintSupport ${ARG_UI_DEPENDS})
endfunction()
