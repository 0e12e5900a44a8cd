# Drives mkscriptref from the outside: a good source builds, a bad one fails
# with the line named and leaves the previous database byte for byte as it was,
# with no temporary file left behind. Run with -DTOOL=<mkscriptref> -DWORK=<dir>.

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(OUT "${WORK}/scriptref.mdb")

function(expect_no_leftovers)
  file(GLOB left "${WORK}/.scriptref-*" "${WORK}/*.tmp" "${WORK}/*-journal")
  if(left)
    message(FATAL_ERROR "temporary files left behind: ${left}")
  endif()
endfunction()

# A good source, with a comment, a blank line and CR LF line ends.
file(WRITE "${WORK}/good.tsv"
  "# category\tcommand\tusage\tdescription\r\n"
  "Control Structures\twait\twait <duration>\tPauses.\\nThen goes on.\r\n"
  "\r\n"
  "Sound\tplaysound\tplaysound <sound>\tPlays a sound.\r\n")
execute_process(COMMAND "${TOOL}" "${WORK}/good.tsv" "${OUT}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS "${OUT}")
  message(FATAL_ERROR "good source failed (${rc}): ${err}")
endif()
if(NOT out MATCHES "2 rows")
  message(FATAL_ERROR "unexpected report: ${out}")
endif()
file(READ "${OUT}" header LIMIT 16)
if(NOT header MATCHES "^SQLite format 3")
  message(FATAL_ERROR "output is not an SQLite file")
endif()
expect_no_leftovers()
file(SHA256 "${OUT}" before)

# Each bad source: name, content, the text the message must hold.
set(cases
  "fields|Sound\tplaysound\tplaysound <sound>\tPlays.\nSound\tstopsound\tstopsound\n|line 2: expected 4 fields"
  "extra|Sound\tplaysound\ta\tb\tc\n|line 1: expected 4 fields"
  "blankcmd|# header\n\nSound\t  \tusage\tdescr\n|line 3: the command (CMD) is empty"
  "blankcat|\tplaysound\tusage\tdescr\n|line 1: the category (CAT) is empty"
  "escape|Sound\tplaysound\tusage\tC:\\temp\n|line 1: DESCR2: unknown escape")
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 name)
  list(GET parts 1 content)
  list(GET parts 2 expected)
  file(WRITE "${WORK}/${name}.tsv" "${content}")
  execute_process(COMMAND "${TOOL}" "${WORK}/${name}.tsv" "${OUT}"
    RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${name}: bad source was accepted")
  endif()
  string(FIND "${err}" "${expected}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${name}: message lacks '${expected}': ${err}")
  endif()
  file(SHA256 "${OUT}" after)
  if(NOT after STREQUAL before)
    message(FATAL_ERROR "${name}: the previous database was changed")
  endif()
  expect_no_leftovers()
endforeach()

# A target that cannot be written (its folder is a file): fails, creates nothing.
execute_process(COMMAND "${TOOL}" "${WORK}/good.tsv" "${WORK}/good.tsv/scriptref.mdb"
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "write below a file reported success")
endif()

# A missing source.
execute_process(COMMAND "${TOOL}" "${WORK}/missing.tsv" "${OUT}"
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "missing.tsv")
  message(FATAL_ERROR "missing source not reported (${rc}): ${err}")
endif()
expect_no_leftovers()
