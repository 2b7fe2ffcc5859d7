# Writes the AppStream metainfo from its template: the project's version with
# its release date, and the README's pictures as screenshots when the web
# address of the folder holding them is known. AppStream takes screenshots by
# web address only (its validator refuses file paths and relative
# references), so without one the metainfo lists none rather than a made-up
# address.
#
# Included by desktop/CMakeLists.txt; also runs as a script, for the tests:
#   cmake -DTEMPLATE=... -DOUTPUT=... -DVERSION=... -DRELEASE_DATE=...
#         [-DSCREENSHOT_URL=...] [-DHOMEPAGE_URL=...] -P Metainfo.cmake
# The homepage goes in the same way: written when its address is known.

# The pictures of docs/images shown as screenshots, the first as the default
# one, each with its caption.
set(ZV_METAINFO_PICTURES
  "korvel.png|The month on a night-sky wallpaper, today framed, with two schedule slots below"
  "entry-dialog.png|The dialog for entering, rewriting and deleting a day's plans"
  "settings-holidays.png|The settings dialog, with the weekdays drawn as holidays"
  "about.png|The About window with the help text")

function(zv_write_metainfo template output version release_date screenshot_url)
  set(ZV_METAINFO_URLS "")
  if(ARGC GREATER 5 AND NOT ARGV5 STREQUAL "")
    set(ZV_METAINFO_URLS "  <url type=\"homepage\">${ARGV5}</url>\n")
  endif()
  set(ZV_VERSION "${version}")
  set(ZV_RELEASE_DATE "${release_date}")
  set(ZV_METAINFO_SCREENSHOTS "")
  if(NOT screenshot_url STREQUAL "")
    string(REGEX REPLACE "/+$" "" _base "${screenshot_url}")
    set(_block "  <screenshots>\n")
    set(_type " type=\"default\"")
    foreach(_picture ${ZV_METAINFO_PICTURES})
      string(REPLACE "|" ";" _parts "${_picture}")
      list(GET _parts 0 _file)
      list(GET _parts 1 _caption)
      string(APPEND _block "    <screenshot${_type}>\n"
                           "      <caption>${_caption}</caption>\n"
                           "      <image>${_base}/${_file}</image>\n"
                           "    </screenshot>\n")
      set(_type "")
    endforeach()
    string(APPEND _block "  </screenshots>\n")
    set(ZV_METAINFO_SCREENSHOTS "${_block}")
  endif()
  configure_file("${template}" "${output}" @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  foreach(_required TEMPLATE OUTPUT VERSION RELEASE_DATE)
    if(NOT DEFINED ${_required})
      message(FATAL_ERROR "Metainfo.cmake: -D${_required}=... is missing")
    endif()
  endforeach()
  if(NOT DEFINED SCREENSHOT_URL)
    set(SCREENSHOT_URL "")
  endif()
  if(NOT DEFINED HOMEPAGE_URL)
    set(HOMEPAGE_URL "")
  endif()
  zv_write_metainfo("${TEMPLATE}" "${OUTPUT}" "${VERSION}" "${RELEASE_DATE}" "${SCREENSHOT_URL}" "${HOMEPAGE_URL}")
endif()
