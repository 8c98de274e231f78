# Runs korva-bench --quick --check with every goal's limit scaled to a thousandth:
# no figure can come near that (each is a ratio of the order of 1, or a share of
# about 1 %), so the run must exit with status 1 and name every goal it missed.
# Called by CTest: cmake -DBENCH=<korva-bench> -P ExpectMissedGoals.cmake
execute_process(
  COMMAND "${BENCH}" --quick --check --goal-scale 0.001
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
)
message("${output}${errors}")
if(NOT status STREQUAL "1")
  message(FATAL_ERROR "korva-bench --check ended with status '${status}', not 1")
endif()
# Every timed goal: one per scenario, two for the PDF, the translation (same text and
# fresh copy), the marks and the batch replacement ones. The memory goal is left out:
# a query that reuses memory already resident can measure next to nothing.
foreach(goal "list open" "cached translation of the same text" "cached translation of a fresh equal copy"
               "apply updates" "search" "check listing to PDF" "sheet report to PDF"
               "item tree" "item add" "batch listing" "batch replace" "sheet list open" "mark all" "invert marks" "sheet editor")
  string(FIND "${output}" "missed: ${goal} " at)
  if(at EQUAL -1)
    message(FATAL_ERROR "korva-bench --check did not name the missed goal '${goal}'")
  endif()
endforeach()
# The technical-sheet report has two goals whose names carry the run's sizes.
foreach(goal "technical-sheet report of [0-9]+ sheets" "technical-sheet report of one sheet of [0-9]+ nodes")
  if(NOT output MATCHES "missed: ${goal} ")
    message(FATAL_ERROR "korva-bench --check did not name the missed goal '${goal}'")
  endif()
endforeach()
