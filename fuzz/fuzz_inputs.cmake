# What the fuzz targets do with an input, as a library: the targets (fuzz/CMakeLists.txt) and the
# regression test of kept inputs (tests/CMakeLists.txt) both link it.
if(NOT TARGET zarpo_fuzz_inputs)
  add_library(zarpo_fuzz_inputs STATIC
    ${CMAKE_CURRENT_LIST_DIR}/fail_check.cpp
    ${CMAKE_CURRENT_LIST_DIR}/view_input.cpp
    ${CMAKE_CURRENT_LIST_DIR}/music_input.cpp
    ${CMAKE_CURRENT_LIST_DIR}/switch_input.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sauce_input.cpp
    ${CMAKE_CURRENT_LIST_DIR}/field_input.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pack_input.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cell_picture_input.cpp
  )
  target_link_libraries(zarpo_fuzz_inputs PUBLIC zarpo_programs)
  if(TARGET zarpo_list)
    target_sources(zarpo_fuzz_inputs PRIVATE ${CMAKE_CURRENT_LIST_DIR}/list_input.cpp)
    target_link_libraries(zarpo_fuzz_inputs PUBLIC zarpo_list)
    target_compile_definitions(zarpo_fuzz_inputs PUBLIC ZARPO_FUZZ_LIST=1)
  endif()
  if(TARGET zarpo_window)
    target_sources(zarpo_fuzz_inputs PRIVATE ${CMAKE_CURRENT_LIST_DIR}/psf_input.cpp)
    target_link_libraries(zarpo_fuzz_inputs PUBLIC zarpo_window)
    target_compile_definitions(zarpo_fuzz_inputs PUBLIC ZARPO_FUZZ_PSF=1)
  endif()
  if(TARGET zarpo_show)
    target_sources(zarpo_fuzz_inputs PRIVATE ${CMAKE_CURRENT_LIST_DIR}/script_line_input.cpp)
    target_link_libraries(zarpo_fuzz_inputs PUBLIC zarpo_show)
    target_compile_definitions(zarpo_fuzz_inputs PUBLIC ZARPO_FUZZ_SCRIPT_LINE=1)
  endif()
  zarpo_options(zarpo_fuzz_inputs)
endif()
