# Sources that a unity build compiles on their own: each defines for itself a
# name that another source of the same target defines too, so the two cannot
# share a batch. Here it is tr(), each with its own translation context, kept
# under the name the translation tools look for. New sources keep their own
# names distinct instead of joining this list.
set(VISTREL_UNITY_APART
    src/plugins/pexaro/core/viewtable.cpp
    src/plugins/pexaro/core/workspacefields.cpp
    src/plugins/pexaro/core/zipdataserializer.cpp
)
