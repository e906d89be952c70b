# Read by cpack once per generator: the tarballs pack the dist/ folders as
# they are, the Debian packages their /usr layout.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL deb_keyloft deb_chapterview deb_tools)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
else()
  set(CPACK_COMPONENTS_ALL Keyloft Chapterview tools)
endif()
