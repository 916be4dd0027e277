# `make package`: a Debian package of what `cmake --install` installs. Its
# dependencies come from dpkg-shlibdeps, which reads them off the program.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME aerovane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${AEROVANE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "airplane dynamics-and-control simulator")
set(CPACK_PACKAGE_DESCRIPTION
"Aerovane is a small simulator of airplane dynamics and control for
teaching. You fly a fixed-wing airplane in a vertical plane with thrust
and wing angle: take off, climb, turn around, brake and land on the
runway. A state-feedback autopilot holds a speed and an altitude you
type in, a lock-on law chases target planes, and a telemetry scope
shows what the control laws do, term by term.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the program loads at run time, which dpkg-shlibdeps cannot see: the
# Qt platform plugins (without them no window opens) and the fonts its
# captions are laid out for. The Python module is built for this python3
# and hands its results over as NumPy arrays.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
if(TARGET _aerovane)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
    ", python3 (>= ${Python_VERSION_MAJOR}.${Python_VERSION_MINOR}), "
    "python3 (<< ${Python_VERSION_MAJOR}.${Python_VERSION_MINOR}.99), python3-numpy")
endif()
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
