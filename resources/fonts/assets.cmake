# The fonts are subsets of one font that covers all nine languages. The list of characters is
# rewritten only when it changes, so most edits of a text cut no new font.
find_file(VORN_FONT wqy-microhei.ttc PATHS /usr/share/fonts/truetype/wqy REQUIRED)
set(fonts ${CMAKE_CURRENT_LIST_DIR})

set(patterns)
foreach(folder resources board)
  foreach(extension txt cpp h)
    list(APPEND patterns ${PROJECT_SOURCE_DIR}/${folder}/*.${extension})
  endforeach()
endforeach()
file(GLOB_RECURSE texts CONFIGURE_DEPENDS ${patterns})

vorn_asset(resources/fonts/characters.txt
  COMMAND /usr/bin/python3 -B ${fonts}/list_characters.py resources/fonts/characters.txt ${texts}
  DEPENDS ${fonts}/list_characters.py ${texts})

# font(<name> <face of the collection> [<file of further characters>])
function(font name face)
  vorn_asset(resources/fonts/${name}.ttf
    COMMAND /usr/bin/python3 -B ${fonts}/cut_font.py ${VORN_FONT} ${face}
      resources/fonts/${name}.ttf ${ARGN}
    DEPENDS ${fonts}/cut_font.py ${VORN_FONT} ${ARGN})
endfunction()

font(embedded 0)
font(regular 0 ${VORN_GENERATED}/resources/fonts/characters.txt)
font(monospace 1)
