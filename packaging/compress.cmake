# install_compressed(TARGET DESTINATION FILE...): installs each FILE (a
# file of the build tree) as FILE.gz, compressed as Debian asks: gzip -9n,
# the best compression and no name or time stamp inside, so that the same
# text always gives the same bytes. TARGET builds the compressed files.
find_program(GZIP gzip REQUIRED)
function(install_compressed target destination)
  set(compressed)
  foreach(file ${ARGN})
    add_custom_command(OUTPUT ${file}.gz COMMAND ${GZIP} -9nkf ${file} DEPENDS ${file} VERBATIM)
    list(APPEND compressed ${file}.gz)
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${destination})
endfunction()
