# Writes the source that embeds FILE, with the file's hash in it (see vorn_embed).
file(SHA256 ${FILE} hash)
set(symbol ${SYMBOL})
set(namespace ${NAMESPACE})
set(name ${NAME})
set(file ${FILE})
configure_file(${CMAKE_CURRENT_LIST_DIR}/embedded_file.cpp.in ${OUTPUT} @ONLY)
