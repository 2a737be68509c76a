# The setup's image set: every SVG below this folder, at the size that it declares. Its name gives
# its id, which the code knows by a constant beside the screen that shows it.
#   2560_arrow.svg       one picture
#   523+526_expand.svg   the same picture under several ids
#   1844-1835_fan.svg    frames from the first id to the last; in each, the element that begins
#                        `id="turning" transform="rotate(<whole degrees>` has turned once more
set(images ${CMAKE_CURRENT_LIST_DIR})
set(pictures)

function(render svg id)
  set(png resources/images/${id}.png)
  if(${VORN_GENERATED}/${png} IN_LIST pictures)
    message(FATAL_ERROR "${svg}: image id ${id} is taken")
  endif()
  vorn_asset(${png} COMMAND rsvg-convert --output ${png} ${svg} DEPENDS ${svg})
  set(pictures ${pictures} ${VORN_GENERATED}/${png} PARENT_SCOPE)
endfunction()

function(render_frames svg first last)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${svg})
  file(READ ${svg} art)
  set(opening "id=\"turning\" transform=\"rotate")
  if(NOT art MATCHES "${opening}\\((-?[0-9]+)")
    message(FATAL_ERROR "${svg}: nothing turns")
  endif()
  set(step ${CMAKE_MATCH_1})
  set(angle 0)
  foreach(id RANGE ${first} ${last})
    string(REPLACE "${opening}(${step}" "${opening}(${angle}" frame "${art}")
    set(frame_svg ${CMAKE_CURRENT_BINARY_DIR}/frames/${id}.svg)
    file(CONFIGURE OUTPUT ${frame_svg} CONTENT "${frame}" @ONLY)
    render(${frame_svg} ${id})
    math(EXPR angle "${angle} + ${step}")
  endforeach()
  set(pictures ${pictures} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE drawings CONFIGURE_DEPENDS ${images}/*.svg)
list(REMOVE_ITEM drawings ${images}/invalid.svg)
foreach(svg ${drawings})
  cmake_path(GET svg STEM name)
  if(name MATCHES "^([0-9]+)-([0-9]+)_")
    render_frames(${svg} ${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
  elseif(name MATCHES "^([0-9+]+)_")
    string(REPLACE "+" ";" ids ${CMAKE_MATCH_1})
    foreach(id ${ids})
      render(${svg} ${id})
    endforeach()
  else()
    message(FATAL_ERROR "${svg}: the name must begin with the image's id")
  endif()
endforeach()

vorn_asset(resources/images/gui.pack
  COMMAND make_images resources/images/gui.pack ${pictures} DEPENDS ${pictures})

# The placeholder is no part of the set: the driver looks for it in the root of the volumes.
render(${images}/invalid.svg invalid)
