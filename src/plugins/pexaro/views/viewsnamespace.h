#pragma once

// The views are compiled twice: into the workspace plug-in, in the namespace
// Pexaro, and into the Graphyx library, in the namespace Visualization. Every
// view source opens its namespace with this one macro; the second build
// defines it on its command line (-DPEXARO_VIEWS_NAMESPACE=Visualization)
// together with PEXARO_VIEWS_SECOND_BUILD, the one switch behind which the
// second build's few differences sit. What the sources name outside
// themselves (measurement kinds, data fields, formatters, resource paths)
// they take from viewbinding.h. View sources use only interfaces (Corvane's
// and workspaceviews.h), never the plug-in's own classes such as
// PexaroApplication.
#ifndef PEXARO_VIEWS_NAMESPACE
#define PEXARO_VIEWS_NAMESPACE Pexaro
#endif
