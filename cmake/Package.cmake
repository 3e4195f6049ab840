# `make deb`: the Debian package, made by CPack from the install rules above and the programs the
# build has already made and tested. dpkg-shlibdeps finds the libraries the programs are linked
# with (the C library, ncursesw); the libraries they load by soname only when a run needs them, and
# the fonts, are listed here by hand under this Debian release's package names.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zarpo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "The ZARPO authors <zarpo@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ANSI art viewers with music")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "\
Three programs that show ANSI art files, the coloured screen pictures of
bulletin-board systems, together with the music they carry: a quick viewer,
a slide show and a list viewer with a sortable, mouse-driven pick list.
.
The picture is built on an emulated PC text screen at a simulated modem
speed, the music is played on an emulated PC speaker through the sound card,
and the screen is shown in the terminal or in a desktop window as a VGA card
showed it. The quick viewer also writes a file's whole picture as a PNG.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The sonames that the code opens at run time, by the package that provides each: libSDL2-2.0.so.0
# (the speaker and the window), libpng16.so.16 and libz.so.1 (--png and the window's fonts),
# libarchive.so.13 (art packs), libX11.so.6 (the window's display connection, from the copy SDL
# loaded); console-data holds the fonts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, libx11-6, libpng16-16, zlib1g, libarchive13, console-data")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
