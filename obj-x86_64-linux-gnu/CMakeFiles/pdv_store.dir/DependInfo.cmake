
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-package/obj-x86_64-linux-gnu/pdv_store_autogen/mocs_compilation.cpp" "CMakeFiles/pdv_store.dir/pdv_store_autogen/mocs_compilation.cpp.o" "gcc" "CMakeFiles/pdv_store.dir/pdv_store_autogen/mocs_compilation.cpp.o.d"
  "/work/wt-package/store/ConnectionChain.cpp" "CMakeFiles/pdv_store.dir/store/ConnectionChain.cpp.o" "gcc" "CMakeFiles/pdv_store.dir/store/ConnectionChain.cpp.o.d"
  "/work/wt-package/store/ConnectionProfiles.cpp" "CMakeFiles/pdv_store.dir/store/ConnectionProfiles.cpp.o" "gcc" "CMakeFiles/pdv_store.dir/store/ConnectionProfiles.cpp.o.d"
  "/work/wt-package/store/IntegerText.cpp" "CMakeFiles/pdv_store.dir/store/IntegerText.cpp.o" "gcc" "CMakeFiles/pdv_store.dir/store/IntegerText.cpp.o.d"
  "/work/wt-package/store/IssuerLookup.cpp" "CMakeFiles/pdv_store.dir/store/IssuerLookup.cpp.o" "gcc" "CMakeFiles/pdv_store.dir/store/IssuerLookup.cpp.o.d"
  "/work/wt-package/store/SettingsCatalogue.cpp" "CMakeFiles/pdv_store.dir/store/SettingsCatalogue.cpp.o" "gcc" "CMakeFiles/pdv_store.dir/store/SettingsCatalogue.cpp.o.d"
  "/work/wt-package/store/SettingsLoad.cpp" "CMakeFiles/pdv_store.dir/store/SettingsLoad.cpp.o" "gcc" "CMakeFiles/pdv_store.dir/store/SettingsLoad.cpp.o.d"
  "/work/wt-package/store/SettingsRow.cpp" "CMakeFiles/pdv_store.dir/store/SettingsRow.cpp.o" "gcc" "CMakeFiles/pdv_store.dir/store/SettingsRow.cpp.o.d"
  "/work/wt-package/store/SettingsSave.cpp" "CMakeFiles/pdv_store.dir/store/SettingsSave.cpp.o" "gcc" "CMakeFiles/pdv_store.dir/store/SettingsSave.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt-package/obj-x86_64-linux-gnu/CMakeFiles/pdv_db.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
