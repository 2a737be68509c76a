find_file(VORN_BITMAP_FONT unifont.hex PATHS /usr/share/unifont REQUIRED)
set(characters ${VORN_GENERATED}/resources/fonts/characters.txt)
vorn_asset(board/glyphs/simple_font.bin
  COMMAND /usr/bin/python3 -B ${CMAKE_CURRENT_LIST_DIR}/make_simple_font.py ${VORN_BITMAP_FONT}
    ${characters} board/glyphs/simple_font.bin
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_simple_font.py ${VORN_BITMAP_FONT} ${characters})
