# The Debian package, made by `cpack -G DEB` in the build folder from the install rules
# (cmake/QuilloraInstall.cmake). Packaging installs what is already built: it never rebuilds the
# whole tree (the tests).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
set(QUILLORA_MAINTAINER "Quillora maintainers <maintainers@quillora.example>"
    CACHE STRING "The package's maintainer, as \"Name <address>\"")
if(NOT QUILLORA_MAINTAINER MATCHES "^[^<>]*[^ <>] <[^<> ]+@[^<> ]+>$")
  message(FATAL_ERROR "QUILLORA_MAINTAINER must read \"Name <address>\", not \"${QUILLORA_MAINTAINER}\"")
endif()

set(CPACK_PACKAGE_NAME quillora)
set(CPACK_PACKAGE_VENDOR "Quillora")
set(CPACK_PACKAGE_CONTACT "${QUILLORA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "worksheet maker for CLOZE, proofreading and comprehension exercises")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${PROJECT_SOURCE_DIR}/packaging/description.txt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QUILLORA_WEBSITE}")
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
# The Qt 6 libraries (with the xcb platform plugin, part of libqt6gui6) come from the
# programs' own links through dpkg-shlibdeps; the worksheets' fonts are named here. The
# hand-off opens the worksheet with xdg-open, in the word processor if there is one.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, libreoffice-writer")
include(CPack)
