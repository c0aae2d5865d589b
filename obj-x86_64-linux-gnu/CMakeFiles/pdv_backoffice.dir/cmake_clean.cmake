file(REMOVE_RECURSE
  "CMakeFiles/pdv_backoffice_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/pdv_backoffice_autogen.dir/ParseCache.txt"
  "pdv_backoffice_autogen"
  "CMakeFiles/pdv_backoffice.dir/backoffice/BackofficeTest.cpp.o"
  "CMakeFiles/pdv_backoffice.dir/backoffice/BackofficeTest.cpp.o.d"
  "CMakeFiles/pdv_backoffice.dir/pdv_backoffice_autogen/mocs_compilation.cpp.o"
  "CMakeFiles/pdv_backoffice.dir/pdv_backoffice_autogen/mocs_compilation.cpp.o.d"
  "libpdv_backoffice.a"
  "libpdv_backoffice.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/pdv_backoffice.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
