file(REMOVE_RECURSE
  "../pdvconfig"
  "../pdvconfig.pdb"
  "CMakeFiles/pdvconfig_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/pdvconfig_autogen.dir/ParseCache.txt"
  "pdvconfig_autogen"
  "CMakeFiles/pdvconfig.dir/main.cpp.o"
  "CMakeFiles/pdvconfig.dir/main.cpp.o.d"
  "CMakeFiles/pdvconfig.dir/pdvconfig_autogen/mocs_compilation.cpp.o"
  "CMakeFiles/pdvconfig.dir/pdvconfig_autogen/mocs_compilation.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/pdvconfig.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
