file(REMOVE_RECURSE
  "CMakeFiles/pdv_store_autogen"
  "pdv_store_autogen/mocs_compilation.cpp"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/pdv_store_autogen.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
