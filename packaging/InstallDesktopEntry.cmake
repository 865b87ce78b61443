# Run while installing (cmake --install, cpack): writes the desktop entry with the program's
# path under the prefix being installed to, which may differ from the configured one. An
# absolute path lets the menu start the program even when that prefix's bin folder is not on
# the PATH (as ~/.local/bin often is not for the desktop session).
#
# Expects VELLUMARY_DESKTOP_TEMPLATE; CMAKE_INSTALL_PREFIX is the prefix of this installation.

set(program "${CMAKE_INSTALL_PREFIX}/bin/vellumary")
if(program MATCHES "[\r\n]")
    message(FATAL_ERROR "The installation prefix holds a line break: ${CMAKE_INSTALL_PREFIX}")
endif()

# The Exec key is a command line: a path with characters beyond the plain ones is quoted, with
# the characters that quoting reserves escaped, and then written as a desktop entry string.
if(program MATCHES "^[A-Za-z0-9_./+-]+$")
    set(VELLUMARY_EXEC "${program}")
else()
    set(quoted "${program}")
    string(REPLACE "\\" "\\\\" quoted "${quoted}")
    string(REPLACE "\"" "\\\"" quoted "${quoted}")
    string(REPLACE "`" "\\`" quoted "${quoted}")
    string(REPLACE "$" "\\$" quoted "${quoted}")
    string(REPLACE "\\" "\\\\" quoted "${quoted}")
    string(REPLACE "%" "%%" quoted "${quoted}")
    set(VELLUMARY_EXEC "\"${quoted}\"")
endif()

file(READ "${VELLUMARY_DESKTOP_TEMPLATE}" entry)
string(CONFIGURE "${entry}" entry @ONLY)

set(destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/vellumary.desktop")
message(STATUS "Installing: ${destination}")
get_filename_component(folder "${destination}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
file(WRITE "${destination}" "${entry}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${destination}")
