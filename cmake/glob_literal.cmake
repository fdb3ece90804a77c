# glob_literal(<path> <out>): the pattern that matches a path literally,
# whatever it holds: a folder under w[1]/ is no character class. For
# file(GLOB) on the project's and the build's own folders.
function(glob_literal caminho saida)
  string(REGEX REPLACE "([][*?])" "[\\1]" caminho "${caminho}")
  set(${saida} "${caminho}" PARENT_SCOPE)
endfunction()
