
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-package/app/Startup.cpp" "CMakeFiles/pdv_app.dir/app/Startup.cpp.o" "gcc" "CMakeFiles/pdv_app.dir/app/Startup.cpp.o.d"
  "/work/wt-package/app/UPrincipal.cpp" "CMakeFiles/pdv_app.dir/app/UPrincipal.cpp.o" "gcc" "CMakeFiles/pdv_app.dir/app/UPrincipal.cpp.o.d"
  "/work/wt-package/obj-x86_64-linux-gnu/pdv_app_autogen/mocs_compilation.cpp" "CMakeFiles/pdv_app.dir/pdv_app_autogen/mocs_compilation.cpp.o" "gcc" "CMakeFiles/pdv_app.dir/pdv_app_autogen/mocs_compilation.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt-package/obj-x86_64-linux-gnu/CMakeFiles/pdv_ui.dir/DependInfo.cmake"
  "/work/wt-package/obj-x86_64-linux-gnu/CMakeFiles/pdv_backoffice.dir/DependInfo.cmake"
  "/work/wt-package/obj-x86_64-linux-gnu/CMakeFiles/pdv_store.dir/DependInfo.cmake"
  "/work/wt-package/obj-x86_64-linux-gnu/CMakeFiles/pdv_gui_platform.dir/DependInfo.cmake"
  "/work/wt-package/obj-x86_64-linux-gnu/CMakeFiles/pdv_db.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
