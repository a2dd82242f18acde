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

install(TARGETS ombravela RUNTIME DESTINATION bin COMPONENT app)
install(FILES ${OMB_DEPLOY}/desktop/ombravela.desktop DESTINATION share/applications COMPONENT app)
install(FILES ${OMB_DEPLOY}/desktop/ombravela.svg DESTINATION share/icons/hicolor/scalable/apps COMPONENT app)

# What scripts/package builds: the shipped programs, nothing else.
set(OMB_SHIPPED_TARGETS ombravela-service ombravela-admin ${OMB_SHIPPED_TOOLS} ombravela)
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
set(CPACK_COMPONENT_SERVICE_DESCRIPTION
  "Ombravela game service\n The backend of the Ombravela outdoor team game, its admin tool and a system unit.")
# Maintainer scripts make the user and migrate; sqlite3 lets an operator copy the embedded database.
set(CPACK_DEBIAN_SERVICE_PACKAGE_RECOMMENDS "sqlite3, nginx | nginx-light")
set(CPACK_DEBIAN_SERVICE_PACKAGE_DEPENDS "passwd, util-linux (>= 2.33)")
set(CPACK_DEBIAN_SERVICE_PACKAGE_CONTROL_EXTRA
  ${OMB_DEPLOY}/debian/service/postinst ${OMB_DEPLOY}/debian/service/prerm ${OMB_DEPLOY}/debian/service/postrm
  ${OMB_DEPLOY}/debian/service/conffiles)
set(CPACK_DEBIAN_SERVICE_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME ombravela-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION devel)
set(CPACK_COMPONENT_TOOLS_DESCRIPTION "Ombravela content tools\n Build and check content packages for the Ombravela game.")

set(CPACK_DEBIAN_APP_PACKAGE_NAME ombravela)
set(CPACK_COMPONENT_APP_DESCRIPTION "Ombravela, the outdoor team game\n The game app for Linux desktops.")
# The QML modules the views import are loaded at run time, never linked: dpkg-shlibdeps cannot see them.
file(STRINGS ${PROJECT_SOURCE_DIR}/scripts/deps/qt.txt OMB_QML_MODULES REGEX "^qml6-module-")
string(REPLACE ";" ", " OMB_QML_MODULES "${OMB_QML_MODULES}")
set(CPACK_DEBIAN_APP_PACKAGE_DEPENDS "${OMB_QML_MODULES}, fonts-dejavu-core")

include(CPack)
