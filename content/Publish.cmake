# Packs the baked content for a web server: episodes.zip, global.zip and a config.xml that names them.
# Run with -DASSETS=<the baked assets> -DFOLDER=<where the three go> -DURL=<where that folder will be served>.

file(READ ${ASSETS}/config.xml config)
file(MAKE_DIRECTORY ${FOLDER})

set(total 0)
foreach(tree episodes global)
  set(pack ${FOLDER}/${tree}.zip)
  file(REMOVE ${pack})
  # Pictures and films are compressed already.
  execute_process(COMMAND zip -q -r -X -n .png:.atf:.mp4 ${pack} ${tree}
    WORKING_DIRECTORY ${ASSETS} COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE "<url>[^<]*/${tree}\\.zip</url>" "<url>${URL}/${tree}.zip</url>" config "${config}")

  # A device holds the pack and its files at the same time.
  file(GLOB_RECURSE files ${ASSETS}/${tree}/*)
  foreach(file IN LISTS pack files)
    file(SIZE ${file} size)
    math(EXPR total "${total} + ${size}")
  endforeach()
endforeach()

string(REGEX REPLACE "totalSize=\"[0-9]*\"" "totalSize=\"${total}\"" config "${config}")
file(WRITE ${FOLDER}/config.xml "${config}")
