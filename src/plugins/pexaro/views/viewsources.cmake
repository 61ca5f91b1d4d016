# The sources of the views: one list for every build that compiles them.
# The workspace plug-in includes this file; a second build of the views (in
# its own namespace, -DPEXARO_VIEWS_NAMESPACE=<name>, see viewsnamespace.h)
# includes it the same way.
#
# The views come in families, each in a folder of its own with its tests
# (tests/, suite "<family>views") and icons (images/, listed in the folder's
# .qrc under the resource prefix :/pexaro) beside it:
#   colour/    the CIE chromaticity, L*a*b*, CRI, gamma and RGB views
#   spectral/  the spectral view: chart, table, results and settings
#   table/     the Data view: the measurement table and its insert settings
#   trend/     the trend view
#   temporal/  the flicker and response-time views
#   common/    what the families share: the MEASUREMENTS panel, the chart
#              items, tracker and scroll zoomer, the signed export, the view
#              state reader and the dialog seam (suite "viewcommon")
# Test helpers the suites share are in testing/ (library PexaroViewsTesting);
# libFuzzer targets over the views' readers are in fuzz/.
#
# Sets:
#   pexaro_view_families     the family folders, in the order above
#   pexaro_view_sources      every header, source, form and resource list
#                            of the views (absolute paths; no tests)
#   pexaro_view_dirs         the family folders (absolute paths), where
#                            the designer forms are found
set(pexaro_view_families colour spectral table trend temporal common)
set(pexaro_view_sources ${CMAKE_CURRENT_LIST_DIR}/viewsnamespace.h)
set(pexaro_view_dirs)
foreach(family ${pexaro_view_families})
    set(dir ${CMAKE_CURRENT_LIST_DIR}/${family})
    file(GLOB family_sources CONFIGURE_DEPENDS
        ${dir}/*.h ${dir}/*.cpp ${dir}/*.ui ${dir}/*.qrc)
    list(APPEND pexaro_view_sources ${family_sources})
    list(APPEND pexaro_view_dirs ${dir})
endforeach()
unset(family)
unset(family_sources)
unset(dir)
