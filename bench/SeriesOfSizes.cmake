# Runs a quick series of two sizes three times in a fresh folder: the first run makes
# one data file per size, the later ones reuse both; the second adds items to the
# scenarios' tree (item-add), the third shows that tree again (item-tree). Every run
# prints the list's goal per size, and reads the same rows as the first: a reused data
# set holds what a fresh one holds. Then the options a series refuses. Called by CTest:
# cmake -DBENCH=<korva-bench> -DDATA_DIR=<folder> -P SeriesOfSizes.cmake
file(REMOVE_RECURSE "${DATA_DIR}")
file(MAKE_DIRECTORY "${DATA_DIR}")

function(run_bench expected_status)
  execute_process(COMMAND "${BENCH}" ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status STREQUAL "${expected_status}")
    message(FATAL_ERROR "korva-bench ${ARGN} ended with status '${status}', not ${expected_status}:\n${output}${errors}")
  endif()
  set(output "${output}${errors}" PARENT_SCOPE)
endfunction()

foreach(round made reused again)
  set(scenarios --scenario list-open)
  if(round STREQUAL "reused")
    list(APPEND scenarios --scenario item-add)
  elseif(round STREQUAL "again")
    list(APPEND scenarios --scenario item-tree)
  endif()
  run_bench(0 --quick --sizes 300,200 --data-dir "${DATA_DIR}" ${scenarios})
  foreach(sheets 300 200)
    if(NOT EXISTS "${DATA_DIR}/korva-${sheets}.sqlite")
      message(FATAL_ERROR "no data file korva-${sheets}.sqlite after the ${round} round:\n${output}")
    endif()
    if(NOT output MATCHES "=== ${sheets} sheets\n([^\n]*\n)+data: SQLite [^\n]*/korva-${sheets}.sqlite, ${sheets} sheets [^\n]*\n[^\n]*\n\n== list open: [^\n]*\n   ([0-9]+ rows; the same rows on every side [^\n]*)\n")
      message(FATAL_ERROR "the ${round} round did not run the list on ${sheets} sheets:\n${output}")
    endif()
    if(round STREQUAL "made")
      set(rows_${sheets} "${CMAKE_MATCH_2}")
    elseif(NOT CMAKE_MATCH_2 STREQUAL rows_${sheets})
      message(FATAL_ERROR "the ${round} round read '${CMAKE_MATCH_2}' on ${sheets} sheets, the first '${rows_${sheets}}'")
    endif()
    if(NOT output MATCHES "== goals by data set\n   list open <= 1.5x the lower bound\n(      [0-9]+ sheets +[0-9.]+x\n)*      ${sheets} sheets +[0-9.]+x\n")
      message(FATAL_ERROR "the ${round} round's table has no list figure for ${sheets} sheets:\n${output}")
    endif()
  endforeach()
  if(NOT round STREQUAL "made" AND NOT output MATCHES "reusing [^\n]*korva-300.sqlite.*reusing [^\n]*korva-200.sqlite")
    message(FATAL_ERROR "the ${round} round did not reuse both files:\n${output}")
  endif()
endforeach()
# The tree as the scenarios wrote it, without the items the second round added.
string(REGEX MATCHALL "\n   [0-9]+ nodes, [0-9]+ levels deep" trees "${output}")
if(NOT trees STREQUAL "\n   2000 nodes, 6 levels deep;\n   2000 nodes, 6 levels deep")
  message(FATAL_ERROR "the third round's trees: '${trees}', not 2000 nodes at each size:\n${output}")
endif()
if(output MATCHES "sheet marks|item add")
  message(FATAL_ERROR "a series with --scenario ran other scenarios:\n${output}")
endif()

# Each refused command line: its options (split at |), then what the message must name.
set(refusals
  "--sizes|100,x" "--sizes needs a whole number of at least 1, not 'x'"
  "--sizes|100,0" "--sizes needs a whole number of at least 1, not '0'"
  "--sizes|100|--sheets|100" "leave out --database and --sheets"
  "--sizes|100|--database|sqlite:/tmp/x.sqlite" "leave out --database and --sheets"
  "--data-dir|/tmp" "--data-dir is for a series of --sizes")
list(LENGTH refusals count)
math(EXPR last "${count} - 1")
foreach(at RANGE 0 ${last} 2)
  list(GET refusals ${at} arguments)
  math(EXPR next "${at} + 1")
  list(GET refusals ${next} message)
  string(REPLACE "|" ";" arguments "${arguments}")
  run_bench(2 ${arguments})
  string(FIND "${output}" "${message}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "korva-bench ${arguments} did not say '${message}':\n${output}")
  endif()
endforeach()
file(REMOVE_RECURSE "${DATA_DIR}")
