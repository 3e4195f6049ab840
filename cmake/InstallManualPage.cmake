# Run when installing (make install, and CPack for the package), not when building: writes a manual
# page with the prefix being installed to in the page's "zarpo-prefix" string, so that its FILES and
# EXAMPLES name the files where this very install puts them, then installs it compressed as Debian
# ships pages (gzip -9n: the same bytes from every install of one prefix, without a name or a time
# stamp). The page is made in a temporary directory, so that an install as root writes nothing into
# the build directory.
#
# Set before: zarpo_page_source (the page's source) and zarpo_page_directory (where it goes, relative
# to the prefix).

get_filename_component(zarpo_page_name ${zarpo_page_source} NAME)
file(READ ${zarpo_page_source} zarpo_page)
file(STRINGS ${zarpo_page_source} zarpo_prefix_line REGEX "^\\.ds zarpo-prefix ")
if(NOT zarpo_prefix_line)
  message(FATAL_ERROR "${zarpo_page_source} defines no zarpo-prefix string")
endif()
# A backslash is roff's escape character: \e prints one.
string(REPLACE "\\" "\\e" zarpo_prefix_text "${CMAKE_INSTALL_PREFIX}")
string(REPLACE "${zarpo_prefix_line}" ".ds zarpo-prefix ${zarpo_prefix_text}" zarpo_page "${zarpo_page}")

string(RANDOM LENGTH 12 zarpo_random)
set(zarpo_page_temporary "$ENV{TMPDIR}")
if(NOT zarpo_page_temporary)
  set(zarpo_page_temporary /tmp)
endif()
set(zarpo_page_temporary "${zarpo_page_temporary}/zarpo-page-${zarpo_random}")
file(MAKE_DIRECTORY "${zarpo_page_temporary}")
file(WRITE "${zarpo_page_temporary}/${zarpo_page_name}" "${zarpo_page}")
execute_process(COMMAND gzip -9nc ${zarpo_page_name} WORKING_DIRECTORY "${zarpo_page_temporary}"
                OUTPUT_FILE "${zarpo_page_temporary}/${zarpo_page_name}.gz" RESULT_VARIABLE zarpo_gzip_result)
if(NOT zarpo_gzip_result EQUAL 0)
  file(REMOVE_RECURSE "${zarpo_page_temporary}")
  message(FATAL_ERROR "gzip could not compress ${zarpo_page_name}: ${zarpo_gzip_result}")
endif()
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${zarpo_page_directory}" TYPE FILE
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
     FILES "${zarpo_page_temporary}/${zarpo_page_name}.gz")
file(REMOVE_RECURSE "${zarpo_page_temporary}")
