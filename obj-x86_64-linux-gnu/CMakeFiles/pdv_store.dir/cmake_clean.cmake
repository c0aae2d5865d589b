file(REMOVE_RECURSE
  "CMakeFiles/pdv_store_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/pdv_store_autogen.dir/ParseCache.txt"
  "pdv_store_autogen"
  "CMakeFiles/pdv_store.dir/pdv_store_autogen/mocs_compilation.cpp.o"
  "CMakeFiles/pdv_store.dir/pdv_store_autogen/mocs_compilation.cpp.o.d"
  "CMakeFiles/pdv_store.dir/store/ConnectionChain.cpp.o"
  "CMakeFiles/pdv_store.dir/store/ConnectionChain.cpp.o.d"
  "CMakeFiles/pdv_store.dir/store/ConnectionProfiles.cpp.o"
  "CMakeFiles/pdv_store.dir/store/ConnectionProfiles.cpp.o.d"
  "CMakeFiles/pdv_store.dir/store/IntegerText.cpp.o"
  "CMakeFiles/pdv_store.dir/store/IntegerText.cpp.o.d"
  "CMakeFiles/pdv_store.dir/store/IssuerLookup.cpp.o"
  "CMakeFiles/pdv_store.dir/store/IssuerLookup.cpp.o.d"
  "CMakeFiles/pdv_store.dir/store/SettingsCatalogue.cpp.o"
  "CMakeFiles/pdv_store.dir/store/SettingsCatalogue.cpp.o.d"
  "CMakeFiles/pdv_store.dir/store/SettingsLoad.cpp.o"
  "CMakeFiles/pdv_store.dir/store/SettingsLoad.cpp.o.d"
  "CMakeFiles/pdv_store.dir/store/SettingsRow.cpp.o"
  "CMakeFiles/pdv_store.dir/store/SettingsRow.cpp.o.d"
  "CMakeFiles/pdv_store.dir/store/SettingsSave.cpp.o"
  "CMakeFiles/pdv_store.dir/store/SettingsSave.cpp.o.d"
  "libpdv_store.a"
  "libpdv_store.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/pdv_store.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
