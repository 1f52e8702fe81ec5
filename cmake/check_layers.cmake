# Fails when a file of a core module or of the platform layer includes a
# header of a module it does not stand on, or a Qt header.
#   cmake -DROOT=<src folder> -DRULES=<file setting ALLOWED_<module>> -P check_layers.cmake
# The rules file lists, per module, the modules whose headers it may include
# (src/core/CMakeLists.txt writes it from the libraries' links).
include(${RULES})

# The program object sits in app and holds the records of every module. These
# files of lower modules still take it whole; the list only shrinks, as their
# functions come to take the records they work on instead.
set(PROGRAM_USERS
    core/display/element_texts.cpp
    core/display/telegram_formatter.cpp
    core/display/view_area.cpp
    core/display/view_status_grid.cpp
    core/display/view_texts.cpp
    core/link/acceptance.cpp
    core/link/channel.cpp
    core/link/emulator.cpp
    core/link/emulator_polling.cpp
    core/link/frame_receiver.cpp
    core/link/interface_download.cpp
    core/link/line_choice.h
    core/link/line_control.cpp
    core/link/link_test.cpp
    core/link/port_events.cpp
    core/link/port_recovery.cpp
    core/link/send_engine.cpp
    core/link/send_picker.cpp
    core/link/telegram_encoder.cpp
    core/link/transmit_phases.cpp
    core/log/export_batch.cpp
    core/log/log_export.cpp
    core/log/log_file.cpp
    core/log/log_store.cpp
    core/log/program_reader.cpp
    core/progdevice/prog_commands.cpp
    core/progdevice/prog_job.cpp
    core/progdevice/prog_line.cpp
    core/progdevice/prog_memory.cpp
    core/send/send_control.h
    core/send/send_def_file.h
)

set(faults "")
file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/core/*.h ${ROOT}/core/*.cpp
     ${ROOT}/platform/*.h ${ROOT}/platform/*.cpp)
foreach(file ${files})
  if(file MATCHES "^core/([a-z]+)/")
    set(module ${CMAKE_MATCH_1})
  else()
    set(module platform)
  endif()
  if(NOT DEFINED ALLOWED_${module})
    string(APPEND faults "  ${file}: module '${module}' has no layer rule\n")
    continue()
  endif()
  file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${includes})
    if(line MATCHES "[<\"](Q[A-Za-z]*|Qt[A-Za-z]*/[^>\"]*)[>\"]")
      string(APPEND faults "  ${file}: ${line} (no Qt below the hosts)\n")
    elseif(line MATCHES "[<\"](ui|cli)/")
      string(APPEND faults "  ${file}: ${line} (a host)\n")
    elseif(line MATCHES "[<\"]platform/" AND NOT module STREQUAL "platform")
      string(APPEND faults "  ${file}: ${line} (core reaches the platform through its interfaces)\n")
    elseif(line MATCHES "[<\"]core/([a-z]+)/([^>\"]+)[>\"]")
      set(target ${CMAKE_MATCH_1})
      set(header core/${CMAKE_MATCH_1}/${CMAKE_MATCH_2})
      list(FIND ALLOWED_${module} ${target} found)
      list(FIND PROGRAM_USERS ${file} listed)
      if(found EQUAL -1 AND NOT (header STREQUAL "core/app/program.h" AND listed GREATER -1))
        string(REPLACE ";" ", " allowed "${ALLOWED_${module}}")
        string(APPEND faults "  ${file}: ${line} (${module} may include: ${allowed})\n")
      endif()
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes across the layers:\n${faults}")
endif()
