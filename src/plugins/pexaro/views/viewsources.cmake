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
#              state reader, the dialog seam, the column header of the
#              tables of one column per measurement and what holds a part
#              out of sight until it is shown (suite "viewcommon")
#   editors/   the editors the views open: the "Columns" editor and the
#              "Measurement Properties" dialog with its voice notes (audio
#              engine and devices, the stored note's format) and
#              the seam through which it and the sidebar run their dialogs;
#              the workspace's sidebar opens them too. Their tests are in the
#              sidebar's suite and the workspace's (tst_columns).
# Test helpers the suites share are in testing/ (library PexaroViewsTesting);
# libFuzzer targets over the views' readers are in fuzz/.
#
# Sets:
#   pexaro_view_families     the family folders, in the order above
#   pexaro_view_sources      every header, source, form and resource list
#                            of the views, with those in a family's own
#                            sub-folders (absolute paths; no tests,
#                            testing or fuzz)
#   pexaro_view_dirs         the family folders (absolute paths), where
#                            the designer forms are found
set(pexaro_view_families colour spectral table trend temporal common editors)
set(pexaro_view_sources ${CMAKE_CURRENT_LIST_DIR}/viewsnamespace.h)
set(pexaro_view_dirs)
foreach(family ${pexaro_view_families})
    set(dir ${CMAKE_CURRENT_LIST_DIR}/${family})
    file(GLOB_RECURSE family_sources CONFIGURE_DEPENDS
        ${dir}/*.h ${dir}/*.cpp ${dir}/*.ui ${dir}/*.qrc)
    list(FILTER family_sources EXCLUDE REGEX "^${dir}/(.*/)?(tests|testing|fuzz)/")
    list(APPEND pexaro_view_sources ${family_sources})
    list(APPEND pexaro_view_dirs ${dir})
endforeach()
unset(family)
unset(family_sources)
unset(dir)
