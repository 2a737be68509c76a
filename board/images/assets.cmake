vorn_tool(make_images ${CMAKE_CURRENT_LIST_DIR}/assets/make_images.cpp)
