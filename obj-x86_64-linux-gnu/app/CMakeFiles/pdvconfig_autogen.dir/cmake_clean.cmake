file(REMOVE_RECURSE
  "CMakeFiles/pdvconfig_autogen"
  "pdvconfig_autogen/mocs_compilation.cpp"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/pdvconfig_autogen.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
