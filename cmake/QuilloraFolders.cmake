# Each folder under src/ gives two libraries:
#   quillora_<name>     the model: every .cpp of the folder and its subfolders except windows/,
#                       Qt Core and Gui only, so tests, benchmarks and the command-line tool
#                       link it without widgets;
#   quillora_<name>_ui  the windows: the .cpp files under windows/, with Qt Widgets.
# A library exists once its part of the folder has a .cpp file; until then other targets name
# it through $<TARGET_NAME_IF_EXISTS:...>.
# Sources are found by glob so that adding a file needs no edit here.
function(quillora_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  list(FILTER ARG_SOURCES INCLUDE REGEX "\\.(cpp|h|qrc)$")
  set(compiled ${ARG_SOURCES})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  # A folder (or its windows/) without code yet gives no target at all.
  if(compiled)
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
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
