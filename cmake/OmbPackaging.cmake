# Debian packages of what we ship (CPack, DEB generator, one package per component):
#   ombravela-service  the service, ombravela-admin, its system unit, settings and demo seed
#   ombravela-tools    the content tools that exist in this build (pack; vision and sim when built)
#   ombravela          the desktop app with its desktop entry and icon
# Made from an optimised, sanitizer-free build of the shipped targets only: scripts/package.
# Included last from the top-level CMakeLists.txt, once every target is known.

set(OMB_DEPLOY ${PROJECT_SOURCE_DIR}/deploy)

install(TARGETS ombravela-service ombravela-admin RUNTIME DESTINATION bin COMPONENT service)
install(FILES ${OMB_DEPLOY}/systemd/ombravela-service.service DESTINATION lib/systemd/system COMPONENT service)
# Never readable by everyone, not even before postinst gives it to the service's group: it may
# name a database password.
install(FILES ${OMB_DEPLOY}/service.conf DESTINATION /etc/ombravela COMPONENT service
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ)
install(FILES ${PROJECT_SOURCE_DIR}/content/demo/seed/seed.json DESTINATION share/ombravela/demo COMPONENT service)
install(FILES ${OMB_DEPLOY}/nginx/ombravela.conf DESTINATION share/doc/ombravela-service/examples COMPONENT service)
if(EXISTS ${PROJECT_SOURCE_DIR}/docs/operating.md)
  install(FILES ${PROJECT_SOURCE_DIR}/docs/operating.md DESTINATION share/doc/ombravela-service COMPONENT service)
endif()

set(OMB_SHIPPED_TOOLS)
foreach(tool ombravela-pack ombravela-vision ombravela-sim)
  if(TARGET ${tool})
    list(APPEND OMB_SHIPPED_TOOLS ${tool})
  endif()
endforeach()
install(TARGETS ${OMB_SHIPPED_TOOLS} RUNTIME DESTINATION bin COMPONENT tools)

# Debian keeps games in /usr/games.
install(TARGETS ombravela RUNTIME DESTINATION games COMPONENT app)
install(FILES ${OMB_DEPLOY}/desktop/ombravela.desktop DESTINATION share/applications COMPONENT app)
install(FILES ${OMB_DEPLOY}/desktop/ombravela.svg DESTINATION share/icons/hicolor/scalable/apps COMPONENT app)

# Debian's documents of each package: its copyright, the changelog and the programs' man pages,
# compressed as Debian wants them (gzip -9n: no time stamp, so the packages are reproducible).
set(omb_doc_dir ${PROJECT_BINARY_DIR}/package-docs)
set(omb_doc_files)
function(omb_gzip source output)
  add_custom_command(OUTPUT ${output} COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh ${source} ${output}
    DEPENDS ${source} VERBATIM)
  set(omb_doc_files ${omb_doc_files} ${output} PARENT_SCOPE)
endfunction()
omb_gzip(${OMB_DEPLOY}/debian/changelog ${omb_doc_dir}/changelog.gz)
set(omb_man_pages ombravela-service.1 ombravela-admin.1 ombravela.6)
foreach(tool ${OMB_SHIPPED_TOOLS})
  list(APPEND omb_man_pages ${tool}.1)
endforeach()
foreach(page ${omb_man_pages})
  omb_gzip(${OMB_DEPLOY}/man/${page} ${omb_doc_dir}/${page}.gz)
endforeach()
add_custom_target(omb_package_docs ALL DEPENDS ${omb_doc_files})
# The app embeds the fonts: its copyright names them too.
file(READ ${OMB_DEPLOY}/debian/copyright omb_copyright)
file(READ ${OMB_DEPLOY}/debian/copyright-fonts omb_copyright_fonts)
file(WRITE ${omb_doc_dir}/app/copyright "${omb_copyright}${omb_copyright_fonts}")

install(FILES ${omb_doc_dir}/ombravela-service.1.gz ${omb_doc_dir}/ombravela-admin.1.gz
  DESTINATION share/man/man1 COMPONENT service)
install(FILES ${omb_doc_dir}/ombravela.6.gz DESTINATION share/man/man6 COMPONENT app)
install(FILES ${OMB_DEPLOY}/debian/service/lintian-overrides DESTINATION share/lintian/overrides
  RENAME ombravela-service COMPONENT service)
list(TRANSFORM OMB_SHIPPED_TOOLS PREPEND ${omb_doc_dir}/ OUTPUT_VARIABLE omb_tool_pages)
list(TRANSFORM omb_tool_pages APPEND .1.gz)
install(FILES ${omb_tool_pages} DESTINATION share/man/man1 COMPONENT tools)
foreach(component_package service:ombravela-service tools:ombravela-tools app:ombravela)
  string(REPLACE ":" ";" pair ${component_package})
  list(GET pair 0 component)
  list(GET pair 1 package)
  set(copyright ${OMB_DEPLOY}/debian/copyright)
  if(component STREQUAL "app")
    set(copyright ${omb_doc_dir}/app/copyright)
  endif()
  install(FILES ${omb_doc_dir}/changelog.gz ${copyright} DESTINATION share/doc/${package} COMPONENT ${component})
endforeach()

# What scripts/package builds: the shipped programs and their documents, nothing else.
set(OMB_SHIPPED_TARGETS ombravela-service ombravela-admin ${OMB_SHIPPED_TOOLS} ombravela omb_package_docs)
string(REPLACE ";" " " OMB_SHIPPED_TARGETS_TEXT "${OMB_SHIPPED_TARGETS}")
file(WRITE ${PROJECT_BINARY_DIR}/shipped-targets.txt "${OMB_SHIPPED_TARGETS_TEXT}\n")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ombravela)
set(CPACK_PACKAGE_VENDOR Ombravela)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Ombravela operators <ops@ombravela.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL service tools app)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Shared-library dependencies come from what the binaries link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

set(CPACK_DEBIAN_SERVICE_PACKAGE_NAME ombravela-service)
set(CPACK_DEBIAN_SERVICE_PACKAGE_SECTION net)
set(CPACK_COMPONENT_SERVICE_DESCRIPTION "Ombravela game service
The backend of Ombravela, an outdoor team game played in a city on phones:
one HTTP endpoint the phones post their forms to, with its data in SQLite
or PostgreSQL. Comes with ombravela-admin (migrations, seeds, statistics,
organiser links) and a system unit running as its own user.")
# Maintainer scripts make the user and migrate; sqlite3 lets an operator copy the embedded database.
set(CPACK_DEBIAN_SERVICE_PACKAGE_RECOMMENDS "sqlite3, nginx | nginx-light")
set(CPACK_DEBIAN_SERVICE_PACKAGE_DEPENDS "passwd, util-linux (>= 2.33)")
set(CPACK_DEBIAN_SERVICE_PACKAGE_CONTROL_EXTRA
  ${OMB_DEPLOY}/debian/service/postinst ${OMB_DEPLOY}/debian/service/prerm ${OMB_DEPLOY}/debian/service/postrm
  ${OMB_DEPLOY}/debian/service/conffiles)
set(CPACK_DEBIAN_SERVICE_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME ombravela-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION devel)
set(CPACK_COMPONENT_TOOLS_DESCRIPTION "Ombravela content tools
Tools for the authors and operators of Ombravela, an outdoor team game:
ombravela-pack builds and checks content packages, ombravela-vision tries
image targets on camera frames, and ombravela-sim plays a real game with
headless bot phones against a service.")

set(CPACK_DEBIAN_APP_PACKAGE_NAME ombravela)
set(CPACK_COMPONENT_APP_DESCRIPTION "outdoor team game played in a city
Teams walk a city, solve its riddles and puzzles and race each other,
the game service keeping them together. This is the game app for Linux
desktops: a portrait window with simulated location and sensors.")
# The QML modules the views import are loaded at run time, never linked: dpkg-shlibdeps cannot see them.
file(STRINGS ${PROJECT_SOURCE_DIR}/scripts/deps/qt.txt OMB_QML_MODULES REGEX "^qml6-module-")
string(REPLACE ";" ", " OMB_QML_MODULES "${OMB_QML_MODULES}")
set(CPACK_DEBIAN_APP_PACKAGE_DEPENDS "${OMB_QML_MODULES}, fonts-dejavu-core")

include(CPack)
