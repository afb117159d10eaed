# The project's warnings, set on each of its targets: -Wall -Wextra, and
# -Werror only under VORBEK_WERROR, so that a packager's build never fails on a
# warning a newer compiler adds.

function(vorbek_warnings target)
  get_target_property(type ${target} TYPE)
  if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
    target_compile_options(${target} PRIVATE
      $<$<COMPILE_LANGUAGE:C,CXX>:-Wall -Wextra $<$<BOOL:${VORBEK_WERROR}>:-Werror>>)
  endif()
endfunction()

# Applies vorbek_warnings to every target defined in `folder` and the folders under it,
# so a folder added later needs no line of its own.
function(vorbek_warnings_for_folder folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    vorbek_warnings(${target})
  endforeach()
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder ${subfolders})
    vorbek_warnings_for_folder(${subfolder})
  endforeach()
endfunction()
