# A sample programme for each episode: performed by the baker, marked, then packed as MP3, which any device plays.

set(programme_dir ${QUAGMARSH_APP_DIR}/programmes)
set(scratch_dir ${CMAKE_CURRENT_BINARY_DIR}/programmes)
set(programmes)

# quagmarsh-mark is linked anew after any change to the platform, but only the format, the embedder and the resampler
# that brings a programme to the mark's rate decide what it embeds: a change to the receiver marks nothing anew.
file(GLOB marker_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/mark/*
  ${PROJECT_SOURCE_DIR}/src/platform/detector/mark/* ${PROJECT_SOURCE_DIR}/src/platform/detector/embedder/*
  ${PROJECT_SOURCE_DIR}/src/platform/media/Resampler.*)

find_sources(timelines episodes/events.xml)
foreach(timeline IN LISTS timelines)
  cmake_path(GET timeline PARENT_PATH folder)
  cmake_path(GET folder FILENAME name)
  string(REGEX REPLACE "^ep" "" id ${name})
  set(scratch ${scratch_dir}/${name})
  add_custom_command(OUTPUT ${programme_dir}/${name}.mp3
    COMMAND ${CMAKE_COMMAND} -E make_directory ${programme_dir} ${scratch_dir}
    COMMAND quagmarsh-bake programme programme.xml ${folder} ${scratch}.wav > ${scratch}.txt
    COMMAND quagmarsh-mark embed --episode ${id} ${scratch}.wav ${scratch}-marked.wav
    COMMAND ffmpeg -v error -nostdin -y -i ${scratch}-marked.wav -b:a 128k -compression_level 7
            -metadata "title=Quagmarsh, episode ${id}" ${programme_dir}/${name}.mp3
    COMMAND ${CMAKE_COMMAND} -E rm ${scratch}.wav ${scratch}-marked.wav
    DEPENDS quagmarsh-bake programme.xml ${folder}/data.xml ${timeline} ${marker_sources}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    COMMENT "Recording the programme of ${name}"
    VERBATIM)
  list(APPEND programmes ${programme_dir}/${name}.mp3)
endforeach()

file(GLOB orphans ${programme_dir}/*)
list(REMOVE_ITEM orphans "" ${programmes})
if(orphans)
  file(REMOVE ${orphans})
endif()

add_custom_target(programmes ALL DEPENDS ${programmes})
