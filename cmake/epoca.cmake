# The packages' date: SOURCE_DATE_EPOCH where set, else the last commit's,
# so that every build of one commit makes the same packages byte for byte:
# from git in a checkout, and in an export made by git archive from the line
# below, which git fills in (export-subst, .gitattributes). Without either,
# the time of the configure. string(TIMESTAMP) takes it from the
# environment; cpack has it as CPACK_EPOCA (cmake/epoca_do_pacote.cmake).
# Included by cmake/pacotes.cmake, after cmake/git.cmake.
set(epocaDoArquivo "$Format:%ct$")

if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  consulta_git(epoca log -1 --format=%ct)
  if(NOT epoca MATCHES "^[0-9]+$")
    set(epoca "${epocaDoArquivo}")
  endif()
  if(epoca MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} "${epoca}")
  endif()
  # A new commit dates the packages anew.
  consulta_git(pastaGit rev-parse --absolute-git-dir)
  if(pastaGit AND EXISTS "${pastaGit}/logs/HEAD")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${pastaGit}/logs/HEAD")
  endif()
endif()
string(TIMESTAMP CPACK_EPOCA "%s" UTC)
string(TIMESTAMP DATA_VERSAO "%Y-%m-%d" UTC)
string(TIMESTAMP DATA_CHANGELOG "%a, %d %b %Y %H:%M:%S +0000" UTC)
