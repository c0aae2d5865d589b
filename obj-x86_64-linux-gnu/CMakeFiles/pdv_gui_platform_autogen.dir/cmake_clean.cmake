file(REMOVE_RECURSE
  "CMakeFiles/pdv_gui_platform_autogen"
  "pdv_gui_platform_autogen/mocs_compilation.cpp"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/pdv_gui_platform_autogen.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
