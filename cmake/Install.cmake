# What `make install` and the Debian package put under the prefix: the programs, a manual page for
# each (compressed, as Debian ships them, and naming the prefix installed to), the sample art under
# the data directory, the bash completion, the desktop entries with the MIME type of ANSI art, the
# quick viewer's thumbnailer, and the licence with the changelog.
# The same paths, relative to the prefix, go into install_files.txt in the build directory, from
# which `make uninstall` removes them again (directories last, marked by a trailing "/", and only
# when they are empty).
include(GNUInstallDirs)

set(zarpo_data_dir ${CMAKE_INSTALL_DATADIR}/zarpo)
set(zarpo_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/zarpo)
set(zarpo_completion_dir ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
set(zarpo_installed_files "")

# Installs a file under a directory of the prefix and lists it for make uninstall.
function(zarpo_install_file source directory name)
  install(FILES ${source} DESTINATION ${directory} RENAME ${name})
  set(zarpo_installed_files ${zarpo_installed_files} ${directory}/${name} PARENT_SCOPE)
endfunction()

# gzip -9n: the same bytes from every build, without a name or a time stamp.
function(zarpo_compressed source output)
  add_custom_command(OUTPUT ${output} COMMAND gzip -9nc ${source} > ${output} DEPENDS ${source} VERBATIM)
endfunction()

set(zarpo_compressed_files "")
foreach(program IN ITEMS zarpoq zarposs zarpol)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    list(APPEND zarpo_installed_files ${CMAKE_INSTALL_BINDIR}/${program})
    # the page is written at install time, with the prefix given then (cmake --install --prefix)
    install(CODE "set(zarpo_page_source \"${PROJECT_SOURCE_DIR}/man/${program}.1\")
                  set(zarpo_page_directory \"${CMAKE_INSTALL_MANDIR}/man1\")
                  include(\"${CMAKE_CURRENT_LIST_DIR}/InstallManualPage.cmake\")")
    list(APPEND zarpo_installed_files ${CMAKE_INSTALL_MANDIR}/man1/${program}.1.gz)
    # one completion script for the three programs, under each program's name
    zarpo_install_file(${PROJECT_SOURCE_DIR}/completion/zarpo ${zarpo_completion_dir} ${program})
  endif()
endforeach()

file(GLOB zarpo_examples CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/examples/*.ans ${PROJECT_SOURCE_DIR}/examples/show.txt)
foreach(example IN LISTS zarpo_examples)
  get_filename_component(name ${example} NAME)
  zarpo_install_file(${example} ${zarpo_data_dir}/examples ${name})
endforeach()

# The MIME types of art are the ones desktop/zarpo.xml registers, all of them opened by the quick
# viewer's desktop entry and drawn by its thumbnailer: "type;type;" in the two files made here.
file(STRINGS ${PROJECT_SOURCE_DIR}/desktop/zarpo.xml zarpo_mime_lines REGEX "<mime-type type=\"[^\"]+\"")
set(zarpo_art_mime_types "")
foreach(line IN LISTS zarpo_mime_lines)
  string(REGEX MATCH "<mime-type type=\"([^\"]+)\"" type "${line}")
  string(APPEND zarpo_art_mime_types "${CMAKE_MATCH_1};")
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/desktop/zarpo.xml)
foreach(made IN ITEMS zarpoq.desktop zarpoq.thumbnailer)
  configure_file(${PROJECT_SOURCE_DIR}/desktop/${made}.in ${PROJECT_BINARY_DIR}/desktop/${made} @ONLY)
endforeach()

zarpo_install_file(${PROJECT_SOURCE_DIR}/desktop/zarpol.desktop ${CMAKE_INSTALL_DATADIR}/applications zarpol.desktop)
zarpo_install_file(${PROJECT_BINARY_DIR}/desktop/zarpoq.desktop ${CMAKE_INSTALL_DATADIR}/applications zarpoq.desktop)
zarpo_install_file(${PROJECT_BINARY_DIR}/desktop/zarpoq.thumbnailer ${CMAKE_INSTALL_DATADIR}/thumbnailers
                   zarpoq.thumbnailer)
zarpo_install_file(${PROJECT_SOURCE_DIR}/desktop/zarpo.xml ${CMAKE_INSTALL_DATADIR}/mime/packages zarpo.xml)

set(zarpo_changelog ${PROJECT_BINARY_DIR}/changelog.gz)
zarpo_compressed(${PROJECT_SOURCE_DIR}/packaging/changelog ${zarpo_changelog})
list(APPEND zarpo_compressed_files ${zarpo_changelog})
zarpo_install_file(${PROJECT_SOURCE_DIR}/packaging/copyright ${zarpo_doc_dir} copyright)
zarpo_install_file(${zarpo_changelog} ${zarpo_doc_dir} changelog.gz)
add_custom_target(zarpo_compressed_docs ALL DEPENDS ${zarpo_compressed_files})

list(APPEND zarpo_installed_files ${zarpo_data_dir}/examples/ ${zarpo_data_dir}/ ${zarpo_doc_dir}/)
list(JOIN zarpo_installed_files "\n" zarpo_installed_lines)
file(WRITE ${PROJECT_BINARY_DIR}/install_files.txt "${zarpo_installed_lines}\n")

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
