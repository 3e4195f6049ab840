# What `make install` puts under the prefix: the programs, a manual page for each, and the sample art
# under the data directory. The same paths, relative to the prefix, go into install_files.txt in the
# build directory, from which `make uninstall` removes them again (directories last, marked by a
# trailing "/", and only when they are empty).
include(GNUInstallDirs)

set(zarpo_data_dir ${CMAKE_INSTALL_DATADIR}/zarpo)
set(zarpo_installed_files "")

foreach(program IN ITEMS zarpoq zarposs zarpol)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${PROJECT_SOURCE_DIR}/man/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    list(APPEND zarpo_installed_files
         ${CMAKE_INSTALL_BINDIR}/${program} ${CMAKE_INSTALL_MANDIR}/man1/${program}.1)
  endif()
endforeach()

file(GLOB zarpo_examples CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/examples/*.ans ${PROJECT_SOURCE_DIR}/examples/show.txt)
install(FILES ${zarpo_examples} DESTINATION ${zarpo_data_dir}/examples)
foreach(example IN LISTS zarpo_examples)
  get_filename_component(name ${example} NAME)
  list(APPEND zarpo_installed_files ${zarpo_data_dir}/examples/${name})
endforeach()
list(APPEND zarpo_installed_files ${zarpo_data_dir}/examples/ ${zarpo_data_dir}/)

list(JOIN zarpo_installed_files "\n" zarpo_installed_lines)
file(WRITE ${PROJECT_BINARY_DIR}/install_files.txt "${zarpo_installed_lines}\n")
