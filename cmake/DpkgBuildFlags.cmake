# -DQUILLORA_DPKG_BUILDFLAGS=ON: build with the flags Debian packages are built with, as
# `dpkg-buildflags` gives them (hardening included: stack protector, _FORTIFY_SOURCE, read-only
# relocations bound at start). The package build of the README turns it on. DEB_BUILD_MAINT_OPTIONS
# in the environment is honoured; without it every hardening feature is asked for.
option(QUILLORA_DPKG_BUILDFLAGS "Add the compiler and linker flags of dpkg-buildflags (packaging)" OFF)
if(QUILLORA_DPKG_BUILDFLAGS)
  find_program(QUILLORA_DPKG_BUILDFLAGS_PROGRAM dpkg-buildflags REQUIRED)
  if(QUILLORA_SANITIZE)
    message(FATAL_ERROR "QUILLORA_DPKG_BUILDFLAGS is for the package build, not the sanitizer build")
  endif()
  set(maint_options "$ENV{DEB_BUILD_MAINT_OPTIONS}")
  if(maint_options STREQUAL "")
    set(maint_options "hardening=+all")
  endif()
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    # Run in the source folder, whose path the flags map to "." in the debugging data.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=${maint_options}
                            ${QUILLORA_DPKG_BUILDFLAGS_PROGRAM} --get ${kind}
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    if(kind STREQUAL "LDFLAGS")
      add_link_options(${flags})
    else()
      add_compile_options(${flags})
    endif()
    message(STATUS "dpkg-buildflags ${kind}: ${flags}")
  endforeach()
endif()
