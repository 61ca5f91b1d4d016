# Sources that a unity build compiles on their own. The first ones each
# define for themselves a name that another source of the same target defines
# too, so the two cannot share a batch: tr(), each with its own translation
# context, kept under the name the translation tools look for. The tests after
# them take in whole namespaces (using namespace), whose names would then
# clash with those of the other sources. New sources keep their own names
# distinct instead of joining this list.
set(VISTREL_UNITY_APART
    src/plugins/pexaro/core/workspace/viewtable.cpp
    src/plugins/pexaro/core/workspace/workspacefields.cpp
    src/plugins/pexaro/core/archive/zipdataserializer.cpp
    src/app/vistrel/tests/tst_mainwindow.cpp
    src/app/vistrel/tests/tst_views.cpp
    src/app/vistrel/tests/tst_workspacefiles.cpp
    src/plugins/mensurix/tests/tst_fields.cpp
    src/plugins/mensurix/tests/tst_kinds.cpp
    src/plugins/mensurix/tests/tst_locale.cpp
    src/plugins/mensurix/tests/tst_restore.cpp
)
