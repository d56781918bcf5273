# What `cmake --install` lays out, following GNUInstallDirs: the libraries in lib, the Java
# binding's native library in lib/jni (where Java looks for native libraries) and its jar in
# share/java, one public header per C library in include/qorv, a CMake package
# (find_package(qorv CONFIG), targets qorv::<library>) and a pkg-config file per C library.
# keytool installs into a program folder of its own (keytool/CMakeLists.txt); the package
# files and the udev rules of the keys come from packaging/.
#
# Every rule belongs to one component, so that a distribution can split the installation
# (cmake --install <build> --component <name>):
#   runtime      the libraries as programs load them (lib<name>.so.1 and lib<name>.so.1.0.0
#                of the linked ones, lib<name>.so of those loaded by name), the Java binding
#   development  public headers, the CMake package, pkg-config files, and the links
#                lib<name>.so of the linked libraries
#   udev         the udev rules of the keys
#   keytool      keytool's program folder and its link in bin
#   keysim       the keysim command (builds with KEYSIM only)
set(QORV_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/qorv)
set(QORV_INSTALL_JNIDIR ${CMAKE_INSTALL_LIBDIR}/jni)
set(QORV_INSTALL_JAVADIR ${CMAKE_INSTALL_DATADIR}/java)
foreach(dir CMAKE_INSTALL_LIBDIR CMAKE_INSTALL_INCLUDEDIR CMAKE_INSTALL_BINDIR CMAKE_INSTALL_DATADIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} must be relative to the prefix, so that the installed tree can move")
  endif()
endforeach()

# install_library(<target> [DESTINATION <dir>] [DESCRIPTION <text> HEADERS <files>...])
# Installs a shared library into lib (or <dir>). A library with a DESCRIPTION is one that
# publishers link: it joins the CMake package as qorv::<target>, gets the pkg-config file
# <target>.pc, and its public HEADERS go to include/qorv.
function(install_library target)
  cmake_parse_arguments(I "" "DESTINATION;DESCRIPTION" "HEADERS" ${ARGN})
  if(NOT I_DESTINATION)
    set(I_DESTINATION ${CMAKE_INSTALL_LIBDIR})
  endif()
  # For the test of the components: what programs link, and what is loaded by file name.
  get_target_property(version ${target} VERSION)
  if(version)
    set_property(GLOBAL APPEND PROPERTY QORV_LINKED_LIBRARIES ${target})
  else()
    set_property(GLOBAL APPEND PROPERTY QORV_LOADED_LIBRARY_FILES ${I_DESTINATION}/lib${target}.so)
  endif()
  if(NOT I_DESCRIPTION)
    install(TARGETS ${target} LIBRARY DESTINATION ${I_DESTINATION} COMPONENT runtime)
    return()
  endif()
  install(TARGETS ${target} EXPORT qorvTargets
          LIBRARY DESTINATION ${I_DESTINATION} COMPONENT runtime NAMELINK_COMPONENT development
          INCLUDES DESTINATION ${QORV_INSTALL_INCLUDEDIR})
  install(FILES ${I_HEADERS} DESTINATION ${QORV_INSTALL_INCLUDEDIR} COMPONENT development)

  # The file names the prefix that it is installed under, as an absolute path: a program
  # linked with its libdir as rpath then finds the libraries whichever components are
  # installed. That prefix is known only when installing (cmake --install --prefix). Each
  # destination gets a file of its own, so that installs of one build to two prefixes at
  # the same time do not write one file.
  install(CODE "block(PROPAGATE CMAKE_INSTALL_MANIFEST_FILES)
  get_filename_component(CMAKE_INSTALL_PREFIX \"\${CMAKE_INSTALL_PREFIX}\" ABSOLUTE)  # --prefix may be relative
  string(MD5 destination \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  set(pc_file \"${PROJECT_BINARY_DIR}/pkgconfig/\${destination}/${target}.pc\")
  set(PC_NAME [[${target}]])
  set(PC_DESCRIPTION [[${I_DESCRIPTION}]])
  set(PROJECT_VERSION [[${PROJECT_VERSION}]])
  set(CMAKE_INSTALL_LIBDIR [[${CMAKE_INSTALL_LIBDIR}]])
  set(QORV_INSTALL_INCLUDEDIR [[${QORV_INSTALL_INCLUDEDIR}]])
  configure_file([[${PROJECT_SOURCE_DIR}/packaging/library.pc.in]] \"\${pc_file}\" @ONLY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\" TYPE FILE FILES \"\${pc_file}\")
endblock()"
          COMPONENT development)
endfunction()
