# cmake -Dtemplate= -Doutput= -Dfile= -Dsymbol= -Dnamespace= -Dname= -P embed_source.cmake
# Writes the source that embeds `file`. It carries the file's hash, because a compiler cache sees
# the source and its headers but not what the assembler pulls in.
file(SHA256 ${file} hash)
configure_file(${template} ${output} @ONLY)
