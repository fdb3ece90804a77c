# Read by cpack before it installs and packs (CPACK_PROJECT_CONFIG_FILE):
# the packages dated CPACK_EPOCA (the last commit's time, or the
# SOURCE_DATE_EPOCH the build was configured with), not the time of packing.
# cpack takes SOURCE_DATE_EPOCH for the archives' headers and the files'
# times, and the strip of a Windows program for the time in its header, so
# that two builds of one commit make the same packages.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND CPACK_EPOCA)
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_EPOCA}")
endif()
