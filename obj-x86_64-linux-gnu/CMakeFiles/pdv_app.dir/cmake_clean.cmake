file(REMOVE_RECURSE
  "CMakeFiles/pdv_app_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/pdv_app_autogen.dir/ParseCache.txt"
  "pdv_app_autogen"
  "CMakeFiles/pdv_app.dir/app/Startup.cpp.o"
  "CMakeFiles/pdv_app.dir/app/Startup.cpp.o.d"
  "CMakeFiles/pdv_app.dir/app/UPrincipal.cpp.o"
  "CMakeFiles/pdv_app.dir/app/UPrincipal.cpp.o.d"
  "CMakeFiles/pdv_app.dir/pdv_app_autogen/mocs_compilation.cpp.o"
  "CMakeFiles/pdv_app.dir/pdv_app_autogen/mocs_compilation.cpp.o.d"
  "libpdv_app.a"
  "libpdv_app.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/pdv_app.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
