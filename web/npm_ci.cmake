# Installs the npm packages of SOURCE's committed package-lock.json into DEST with `npm ci`,
# unless DEST already holds exactly that lock's packages. npm's cache keeps later installs
# offline.
file(MAKE_DIRECTORY ${DEST})
foreach(_file package.json package-lock.json)
  file(COPY_FILE ${SOURCE}/${_file} ${DEST}/${_file}.new)
endforeach()
set(_installed FALSE)
if(EXISTS ${DEST}/node_modules/.package-lock.json AND EXISTS ${DEST}/package-lock.json)
  file(SHA256 ${DEST}/package-lock.json.new _wanted)
  file(SHA256 ${DEST}/package-lock.json _have)
  if(_wanted STREQUAL _have)
    set(_installed TRUE)
  endif()
endif()
foreach(_file package.json package-lock.json)
  file(RENAME ${DEST}/${_file}.new ${DEST}/${_file})
endforeach()
if(_installed)
  message(STATUS "The npm packages of ${SOURCE} are installed")
  return()
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env npm_config_update_notifier=false PUPPETEER_SKIP_DOWNLOAD=1
          ${NPM} ci --no-audit --no-fund --prefer-offline
  WORKING_DIRECTORY ${DEST}
  RESULT_VARIABLE _status)
if(NOT _status EQUAL 0)
  message(FATAL_ERROR "npm ci in ${DEST} failed (${_status})")
endif()
