# Fails when an archive of the model libraries holds a Qt symbol: a Qt class
# (mangled "<length>Q<Upper>..."), the Qt namespace or a Qt function.
# cmake -DNM=<nm> -DARCHIVES=<a;b;...> -P model_no_qt.cmake
foreach(archive IN LISTS ARCHIVES)
  execute_process(COMMAND ${NM} ${archive} OUTPUT_VARIABLE _symbols RESULT_VARIABLE _rc
                  ERROR_VARIABLE _err)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${NM} ${archive} failed: ${_err}")
  endif()
  string(REGEX MATCHALL "[^\n]*([0-9]Q[A-Z]|_ZN2Qt|[0-9]q[A-Z][a-z]|qt_[a-z])[^\n]*" _qt "${_symbols}")
  if(_qt)
    list(GET _qt 0 _first)
    message(FATAL_ERROR "${archive} uses Qt: ${_first}")
  endif()
  message(STATUS "${archive}: no Qt symbol")
endforeach()
