foreach(name logo small_logo uhd_prompt)
  set(script ${CMAKE_CURRENT_LIST_DIR}/assets/make_bmp.py)
  set(drawing ${CMAKE_CURRENT_LIST_DIR}/${name}.svg)
  vorn_asset(board/logos/${name}.bmp
    COMMAND /usr/bin/python3 ${script} ${drawing} board/logos/${name}.bmp DEPENDS ${script} ${drawing})
endforeach()
