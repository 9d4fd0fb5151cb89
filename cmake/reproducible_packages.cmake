# Run by cpack after it has made its packages (CPACK_POST_BUILD_SCRIPTS): packs each of them
# again so that the same commit gives the same bytes in any folder, at any time, for any user
# and umask, on any file system. cpack alone does not: its tar.gz takes owners from the files
# and lists them in the directory's order, its zip holds the builder's user and group, both take
# directory modes from the umask, and its Debian package counts directory sizes, which differ
# from one file system to the next, into Installed-Size.
#
# Every entry gets the time SOURCE_DATE_EPOCH (by default the time of the last commit), owner and
# group 0, mode 755 (directories and programs) or 644, and entries stand in name order; gzip
# writes no name or time. The tar.gz is packed by GNU tar and gzip, the Debian package by
# dpkg-deb, the zip by Info-ZIP's zip without its extra fields (no owners, no further times).
cmake_minimum_required(VERSION 3.20)

include(${CMAKE_CURRENT_LIST_DIR}/source_date_epoch.cmake)
set(epoch "$ENV{SOURCE_DATE_EPOCH}")

# The same commands give the same bytes only with the same sorting and the same time zone (zip
# stores local times).
set(tools ${CMAKE_COMMAND} -E env LC_ALL=C TZ=UTC0)

function(run)
  execute_process(COMMAND ${tools} ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "${command}: ${status}")
  endif()
endfunction()

# Gives every entry below `folder` the time and a mode that depends only on whether the owner may
# run it: the umask that made the files, and the one they were unpacked under, drop out.
function(normalize folder)
  run(chmod -R u=rwX,go=rX "${folder}")
  file(GLOB_RECURSE entries LIST_DIRECTORIES true "${folder}/*")
  run(touch -h -d @${epoch} ${entries})
endfunction()

# The entries of `folder`'s subfolder `top`, sorted, as a tar.gz.
function(pack_tar_gz folder top archive)
  execute_process(
    COMMAND ${tools} tar --sort=name --format=gnu --owner=0 --group=0 --numeric-owner
            -C "${folder}" -cf - "${top}"
    COMMAND gzip -9 -n
    OUTPUT_FILE "${archive}" RESULTS_VARIABLE statuses)
  if(NOT statuses MATCHES "^0;0$")
    message(FATAL_ERROR "packing ${archive}: ${statuses}")
  endif()
endfunction()

# Files only, in name order, with no extra fields; the folders come with their files.
function(pack_zip folder top archive)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${folder}" "${folder}/${top}/*")
  list(SORT files)
  file(REMOVE "${archive}")
  execute_process(COMMAND ${tools} zip -q -X -9 "${archive}" ${files}
                  WORKING_DIRECTORY "${folder}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "packing ${archive}: ${status}")
  endif()
endfunction()

# Installed-Size as dpkg-gencontrol counts it: kibibytes of each file, rounded up, and one for
# each folder; the folders' own sizes belong to the file system, not to the package.
function(installed_size root out)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${root}" "${root}/*")
  set(kib 0)
  foreach(entry IN LISTS entries)
    if(entry MATCHES "^DEBIAN(/|$)")
      continue()
    endif()
    if(IS_DIRECTORY "${root}/${entry}")
      math(EXPR kib "${kib} + 1")
    else()
      file(SIZE "${root}/${entry}" bytes)
      math(EXPR kib "${kib} + (${bytes} + 1023) / 1024")
    endif()
  endforeach()
  set(${out} ${kib} PARENT_SCOPE)
endfunction()

function(repack_deb folder package)
  set(root "${folder}/root")
  run(dpkg-deb --raw-extract "${package}" "${root}")
  installed_size("${root}" kib)
  file(READ "${root}/DEBIAN/control" control)
  string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${kib}\n" control
         "${control}")
  file(WRITE "${root}/DEBIAN/control" "${control}")
  normalize("${root}")
  file(REMOVE "${package}")
  run(dpkg-deb --root-owner-group -Zgzip -z9 --build "${root}" "${package}")
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name "${package}" NAME)
  set(folder "${package}.repack")
  file(REMOVE_RECURSE "${folder}")
  file(MAKE_DIRECTORY "${folder}")
  if(name MATCHES "\\.deb$")
    repack_deb("${folder}" "${package}")
  elseif(name MATCHES "^(.*)(\\.tar\\.gz|\\.zip)$")
    set(top "${CMAKE_MATCH_1}")
    set(kind "${CMAKE_MATCH_2}")
    file(ARCHIVE_EXTRACT INPUT "${package}" DESTINATION "${folder}")
    # Only that folder is packed again: anything beside it would be lost.
    file(GLOB unpacked LIST_DIRECTORIES true RELATIVE "${folder}" "${folder}/*")
    if(NOT unpacked STREQUAL top OR NOT IS_DIRECTORY "${folder}/${top}")
      message(FATAL_ERROR "${name} does not hold the one folder ${top}, but: ${unpacked}")
    endif()
    normalize("${folder}")
    if(kind STREQUAL ".zip")
      pack_zip("${folder}" "${top}" "${package}")
    else()
      pack_tar_gz("${folder}" "${top}" "${package}")
    endif()
  else()
    message(FATAL_ERROR "${name}: no reproducible packing for this kind of package")
  endif()
  file(REMOVE_RECURSE "${folder}")
  message(STATUS "${name}: packed again, entries of ${epoch}")
endforeach()
