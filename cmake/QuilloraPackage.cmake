# The Debian package, made by `cpack -G DEB` in the build folder from the install rules: the
# program and quillora-cli on the PATH (bin/), the program beside its read-only data in
# lib/quillora, the desktop entry and icons in their freedesktop places under share/.
# Packaging installs what is already built: it never rebuilds the whole tree (the tests).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
set(CPACK_PACKAGE_NAME quillora)
set(CPACK_PACKAGE_VENDOR "Quillora")
set(CPACK_PACKAGE_CONTACT "Quillora maintainers <maintainers@quillora.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Worksheet maker: CLOZE, proofreading and comprehension sheets with answer keys")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QUILLORA_WEBSITE}")
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
# The Qt 6 libraries (with the xcb platform plugin, part of libqt6gui6) come from the
# programs' own links through dpkg-shlibdeps; the worksheets' fonts are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libreoffice-writer")
include(CPack)
