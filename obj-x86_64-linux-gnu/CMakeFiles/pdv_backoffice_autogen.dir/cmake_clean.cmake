file(REMOVE_RECURSE
  "CMakeFiles/pdv_backoffice_autogen"
  "pdv_backoffice_autogen/mocs_compilation.cpp"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/pdv_backoffice_autogen.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
