# Makes a manual page from its frame in packaging/man/ (troff with @VERSION@, @DATE@ and,
# where the page holds a program's --help, @HELP@) and compresses it for installing.
#
#   cmake -DFRAME=quillora-cli.1.in -DPAGE=out/quillora-cli.1 -DVERSION=1.01 -DDATE=2026-12-16
#         [-DPROGRAM=path/to/quillora-cli] [-DGZIP=/bin/gzip] -P ManPage.cmake
#
# With PROGRAM, the text that `PROGRAM --help` prints becomes @HELP@, so the page never says
# other than --help does. That text is read as the tool writes it:
#   - "usage: ..." and other lines at the left edge that start with the program's name are
#     command lines, set in bold with their upper-case words (FILE, N) in italics. The first
#     of a group opens a subsection named by its first two words ("quillora-cli cloze"); a
#     command line indented under it goes on the next line;
#   - a line "name:" at the left edge is a label in bold ("Commands");
#   - an indented line "  TERM  text" (TERM an option such as "--in FILE", a word in capitals
#     such as "ACTION", or a command line), or a TERM alone on its line, starts a tagged
#     paragraph; the lines below it indented as far as its text continue it, and lines
#     indented further are set each on its own line;
#   - under "examples:", each indented line is an example, set as it stands;
#   - any other text is a paragraph, and a blank line ends one.
cmake_minimum_required(VERSION 3.25)

foreach(required FRAME PAGE VERSION DATE)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "ManPage.cmake: ${required} is not set")
  endif()
endforeach()

# CMake lists split at ";" and do not split inside "[...]": stand-ins keep these characters
# out of the way until the page is written.
string(ASCII 1 semicolon_mark)
string(ASCII 2 open_mark)
string(ASCII 3 close_mark)

# Text for troff: back-slashes, and hyphens, which are minus signs on a command line.
function(troff_escape text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A line of text: escaped, and kept from starting a request with a leading dot or quote.
function(troff_line text out)
  troff_escape("${text}" text)
  if(text MATCHES "^[.']")
    set(text "\\&${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A command line or an option: words in capitals (placeholders) in italics, the rest in bold,
# brackets, bars and dots in the plain face.
function(troff_command text out)
  string(REGEX REPLACE " +" " " text "${text}")
  string(REPLACE " " ";" words "${text}")
  set(result "")
  foreach(word IN LISTS words)
    troff_escape("${word}" word)
    if(word MATCHES "^[.]+$")
      # "...": more of the same, in the plain face
    elseif(word MATCHES "^([${open_mark}|]*)(.*[^.${close_mark}|,])([.${close_mark}|,]*)$")
      set(lead "${CMAKE_MATCH_1}")
      set(core "${CMAKE_MATCH_2}")
      set(tail "${CMAKE_MATCH_3}")
      if(core MATCHES "^[A-Z][A-Z0-9_]*$")
        set(word "${lead}\\fI${core}\\fR${tail}")
      else()
        set(word "${lead}\\fB${core}\\fR${tail}")
      endif()
    endif()
    string(APPEND result " ${word}")
  endforeach()
  string(STRIP "${result}" result)
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

function(help_to_troff help program out)
  string(REPLACE ";" "${semicolon_mark}" help "${help}")
  string(REPLACE "[" "${open_mark}" help "${help}")
  string(REPLACE "]" "${close_mark}" help "${help}")
  string(REPLACE "\n" ";" lines "${help}")

  set(troff "")
  set(mode none)      # none, paragraph, entry, example, usage
  set(section "")
  set(text_column -1) # of the current entry's text
  foreach(line IN LISTS lines)
    string(STRIP "${line}" text)
    set(column 0)
    if(line MATCHES "^( +)")
      string(LENGTH "${CMAKE_MATCH_1}" column)
    endif()

    if(text STREQUAL "")
      if(mode STREQUAL "example")
        string(APPEND troff ".EE\n")
      endif()
      set(mode none)
      continue()
    endif()

    if(column EQUAL 0 AND text MATCHES "^[a-z][a-z ]*:$")
      if(mode STREQUAL "example")
        string(APPEND troff ".EE\n")
      endif()
      string(REGEX REPLACE ":$" "" section "${text}")
      string(SUBSTRING "${section}" 0 1 first)
      string(TOUPPER "${first}" first)
      string(SUBSTRING "${section}" 1 -1 rest)
      string(APPEND troff ".PP\n.B ${first}${rest}\n")
      set(mode none)
      continue()
    endif()

    if(section STREQUAL "examples" AND column GREATER 0)
      troff_line("${text}" escaped)
      if(NOT mode STREQUAL "example")
        string(APPEND troff ".PP\n.EX\n")
        set(mode example)
      endif()
      string(APPEND troff "${escaped}\n")
      continue()
    endif()
    if(mode STREQUAL "example")
      string(APPEND troff ".EE\n")
      set(mode none)
    endif()

    set(command "")
    if(text MATCHES "^usage: (.*)$")
      set(command "${CMAKE_MATCH_1}")
      set(section "")
    elseif(text MATCHES "^${program}( |$)" AND (column EQUAL 0 OR mode STREQUAL "usage"))
      set(command "${text}")
    endif()
    if(NOT command STREQUAL "")
      troff_command("${command}" formatted)
      if(mode STREQUAL "usage")
        string(APPEND troff ".br\n${formatted}\n")
      else()
        string(REGEX MATCH "^[^ ]+ [^ ]+" title "${command}")
        troff_escape("${title}" title)
        string(APPEND troff ".SS ${title}\n${formatted}\n")
      endif()
      set(mode usage)
      continue()
    endif()

    # A term: an option with its placeholders or a word in capitals, then two or more blanks
    # and its text, or nothing; or a command line (the program, a command, its placeholders)
    # and its text.
    set(term "")
    set(rest "")
    if(column GREATER 0 AND column LESS 5)
      if(text MATCHES "^(-[^ ]+( [A-Z][A-Z0-9_.]*)*|[A-Z][A-Z0-9_]+)(  +(.*))?$")
        set(term "${CMAKE_MATCH_1}")
        set(rest "${CMAKE_MATCH_4}")
      elseif(text MATCHES "^(${program}( [a-z][a-z-]*)?( ([A-Z][A-Z0-9_]*|[.][.][.]))*)( +(.*))?$")
        set(term "${CMAKE_MATCH_1}")
        set(rest "${CMAKE_MATCH_6}")
      endif()
    endif()
    if(NOT term STREQUAL "")
      troff_command("${term}" formatted)
      string(APPEND troff ".TP\n${formatted}\n")
      set(mode entry)
      if(rest STREQUAL "")
        set(text_column -1)
      else()
        string(FIND "${line}" "${rest}" text_column)
        troff_line("${rest}" escaped)
        string(APPEND troff "${escaped}\n")
      endif()
      continue()
    endif()

    troff_line("${text}" escaped)
    if(mode STREQUAL "entry" AND column GREATER 4)
      if(text_column LESS 0)
        set(text_column ${column})
      elseif(column GREATER text_column)
        string(APPEND troff ".br\n")
      endif()
      string(APPEND troff "${escaped}\n")
    elseif(mode STREQUAL "paragraph")
      string(APPEND troff "${escaped}\n")
    else()
      string(APPEND troff ".PP\n${escaped}\n")
      set(mode paragraph)
    endif()
  endforeach()
  if(mode STREQUAL "example")
    string(APPEND troff ".EE\n")
  endif()

  string(REPLACE "${semicolon_mark}" ";" troff "${troff}")
  string(REPLACE "${open_mark}" "[" troff "${troff}")
  string(REPLACE "${close_mark}" "]" troff "${troff}")
  set(${out} "${troff}" PARENT_SCOPE)
endfunction()

set(HELP "")
if(DEFINED PROGRAM)
  # The program runs in the build: no window system, and a sanitizer build's leak report at
  # exit is not this step's business.
  set(ENV{QT_QPA_PLATFORM} offscreen)
  set(ENV{ASAN_OPTIONS} detect_leaks=0)
  execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE help RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0 OR help STREQUAL "")
    message(FATAL_ERROR "ManPage.cmake: '${PROGRAM} --help' failed (${status})")
  endif()
  get_filename_component(name "${PROGRAM}" NAME_WE)
  help_to_troff("${help}" "${name}" HELP)
endif()

configure_file("${FRAME}" "${PAGE}" @ONLY NEWLINE_STYLE UNIX)
if(DEFINED GZIP)
  # -n: no name or time stamp in the header, so the same page compresses to the same bytes.
  execute_process(COMMAND "${GZIP}" -9nc "${PAGE}" OUTPUT_FILE "${PAGE}.gz" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "ManPage.cmake: gzip failed on ${PAGE}")
  endif()
endif()
