# The tools stage: runs every assets.cmake below resources/, board/ and tests/. What those make
# goes to build/generated, where the other stages find it.

# vorn_asset(<output>... COMMAND <command>... [DEPENDS <file or target>...])
# Outputs are named from build/generated, which is also where the command runs.
function(vorn_asset)
  cmake_parse_arguments(ARG "" "" "COMMAND;DEPENDS" ${ARGN})
  list(TRANSFORM ARG_UNPARSED_ARGUMENTS PREPEND ${VORN_GENERATED}/ OUTPUT_VARIABLE outputs)
  foreach(output ${outputs})
    cmake_path(GET output PARENT_PATH folder)
    file(MAKE_DIRECTORY ${folder})
  endforeach()
  list(GET ARG_COMMAND 0 program)
  if(TARGET ${program})
    list(APPEND ARG_DEPENDS ${program})
  endif()
  add_custom_command(OUTPUT ${outputs} COMMAND ${ARG_COMMAND} DEPENDS ${ARG_DEPENDS}
    WORKING_DIRECTORY ${VORN_GENERATED} VERBATIM)
  set_property(GLOBAL APPEND PROPERTY VORN_ASSETS ${outputs})
endfunction()

file(GLOB_RECURSE recipes CONFIGURE_DEPENDS
  resources/assets.cmake board/assets.cmake tests/assets.cmake)
foreach(recipe ${recipes})
  include(${recipe})
endforeach()

get_property(assets GLOBAL PROPERTY VORN_ASSETS)
add_custom_target(assets ALL DEPENDS ${assets})
