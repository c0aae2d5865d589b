
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-package/obj-x86_64-linux-gnu/pdv_db_autogen/mocs_compilation.cpp" "CMakeFiles/pdv_db.dir/pdv_db_autogen/mocs_compilation.cpp.o" "gcc" "CMakeFiles/pdv_db.dir/pdv_db_autogen/mocs_compilation.cpp.o.d"
  "/work/wt-package/platform/db/Connection.cpp" "CMakeFiles/pdv_db.dir/platform/db/Connection.cpp.o" "gcc" "CMakeFiles/pdv_db.dir/platform/db/Connection.cpp.o.d"
  "/work/wt-package/platform/db/Decimals.cpp" "CMakeFiles/pdv_db.dir/platform/db/Decimals.cpp.o" "gcc" "CMakeFiles/pdv_db.dir/platform/db/Decimals.cpp.o.d"
  "/work/wt-package/platform/db/DriverFactory.cpp" "CMakeFiles/pdv_db.dir/platform/db/DriverFactory.cpp.o" "gcc" "CMakeFiles/pdv_db.dir/platform/db/DriverFactory.cpp.o.d"
  "/work/wt-package/platform/db/FirebirdCharsets.cpp" "CMakeFiles/pdv_db.dir/platform/db/FirebirdCharsets.cpp.o" "gcc" "CMakeFiles/pdv_db.dir/platform/db/FirebirdCharsets.cpp.o.d"
  "/work/wt-package/platform/db/FirebirdDriver.cpp" "CMakeFiles/pdv_db.dir/platform/db/FirebirdDriver.cpp.o" "gcc" "CMakeFiles/pdv_db.dir/platform/db/FirebirdDriver.cpp.o.d"
  "/work/wt-package/platform/db/FirebirdMessages.cpp" "CMakeFiles/pdv_db.dir/platform/db/FirebirdMessages.cpp.o" "gcc" "CMakeFiles/pdv_db.dir/platform/db/FirebirdMessages.cpp.o.d"
  "/work/wt-package/platform/db/FirebirdSupport.cpp" "CMakeFiles/pdv_db.dir/platform/db/FirebirdSupport.cpp.o" "gcc" "CMakeFiles/pdv_db.dir/platform/db/FirebirdSupport.cpp.o.d"
  "/work/wt-package/platform/db/MssqlDriver.cpp" "CMakeFiles/pdv_db.dir/platform/db/MssqlDriver.cpp.o" "gcc" "CMakeFiles/pdv_db.dir/platform/db/MssqlDriver.cpp.o.d"
  "/work/wt-package/platform/db/MysqlDriver.cpp" "CMakeFiles/pdv_db.dir/platform/db/MysqlDriver.cpp.o" "gcc" "CMakeFiles/pdv_db.dir/platform/db/MysqlDriver.cpp.o.d"
  "/work/wt-package/platform/db/NamedParams.cpp" "CMakeFiles/pdv_db.dir/platform/db/NamedParams.cpp.o" "gcc" "CMakeFiles/pdv_db.dir/platform/db/NamedParams.cpp.o.d"
  "/work/wt-package/platform/db/ParamList.cpp" "CMakeFiles/pdv_db.dir/platform/db/ParamList.cpp.o" "gcc" "CMakeFiles/pdv_db.dir/platform/db/ParamList.cpp.o.d"
  "/work/wt-package/platform/db/QtSqlDriver.cpp" "CMakeFiles/pdv_db.dir/platform/db/QtSqlDriver.cpp.o" "gcc" "CMakeFiles/pdv_db.dir/platform/db/QtSqlDriver.cpp.o.d"
  "/work/wt-package/platform/db/Query.cpp" "CMakeFiles/pdv_db.dir/platform/db/Query.cpp.o" "gcc" "CMakeFiles/pdv_db.dir/platform/db/Query.cpp.o.d"
  "/work/wt-package/platform/db/SqlServerBrowser.cpp" "CMakeFiles/pdv_db.dir/platform/db/SqlServerBrowser.cpp.o" "gcc" "CMakeFiles/pdv_db.dir/platform/db/SqlServerBrowser.cpp.o.d"
  "/work/wt-package/platform/db/ValueConvert.cpp" "CMakeFiles/pdv_db.dir/platform/db/ValueConvert.cpp.o" "gcc" "CMakeFiles/pdv_db.dir/platform/db/ValueConvert.cpp.o.d"
  "/work/wt-package/platform/db/Win1252.cpp" "CMakeFiles/pdv_db.dir/platform/db/Win1252.cpp.o" "gcc" "CMakeFiles/pdv_db.dir/platform/db/Win1252.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
