# Unity builds: each target compiles its sources in batches, one translation unit per batch, so
# the Qt, GoogleTest and standard headers are parsed, and their inline code instrumented and
# compiled, once per batch instead of once per file. This halves the sanitized build's compile time.
#
# The price: file-local names (anonymous namespaces, statics) of one batch share one scope. Two
# files of a target that give the same local name to different things do not compile together;
# list one of them below, with what it clashes with, and it is compiled on its own.
# -DOMB_UNITY=OFF builds file by file.
option(OMB_UNITY "Compile each target's sources in batches (unity build)" ON)
if(NOT OMB_UNITY)
  return()
endif()
set(CMAKE_UNITY_BUILD ON)
set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
# GCC warns of a type without linkage inside another type when the code is not in the main file,
# which every source of a batch is not (a coroutine frame holding a lambda, for one).
list(APPEND OMB_WARNINGS -Wno-subobject-linkage)

set(OMB_UNITY_ALONE
  engine/store/CredentialStore.cpp        # kMagic, kWhat (Prefs.cpp)
  app/map/imagen/MapaImagen.cpp           # kRad (MapMath.cpp)
  app/puzzles/dial/PhoneController.cpp    # kRadAGrados (SafeDialController.cpp)
  service/ops/Booking.cpp                 # kCredentialsKept (Accounts.cpp)
  service/store/SqlStoreAdmin.cpp         # kInsertSession, kInsertBooking, kInsertTeam (SqlStore.cpp)
  tests/app/menu/launch/InicioPartidaTest.cpp  # Equipo (EquiposListosTest.cpp)
  tests/app/puzzles/DialTest.cpp          # kPi (AnillosTest.cpp)
)

# Source properties belong to the folder whose CMakeLists.txt adds the file to its target: the
# nearest one above the file. Applied once every folder is configured.
function(omb_unity_alone)
  foreach(file ${OMB_UNITY_ALONE})
    set(path ${PROJECT_SOURCE_DIR}/${file})
    if(NOT EXISTS ${path})
      message(AUTHOR_WARNING "cmake/OmbUnity.cmake lists ${file}, which is gone")
      continue()
    endif()
    get_filename_component(folder ${path} DIRECTORY)
    while(NOT EXISTS ${folder}/CMakeLists.txt)
      get_filename_component(folder ${folder} DIRECTORY)
    endwhile()
    set_source_files_properties(${path} DIRECTORY ${folder} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL omb_unity_alone)
