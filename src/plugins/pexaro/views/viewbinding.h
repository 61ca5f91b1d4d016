#pragma once

// What the view sources name outside themselves, bound to the build that
// compiles them. The workspace plug-in's build names its own measurement
// kinds, data fields, value formatters and resources (":/pexaro/"); the
// second build (Graphyx, PEXARO_VIEWS_SECOND_BUILD defined with the
// namespace, see viewsnamespace.h) names the measurement-types plug-in's
// twins of the same names and its own resources (":/visualization/").
// The views reach every one of these through the names below, never
// through a build's own namespace.

#include "viewsnamespace.h"

#ifdef PEXARO_VIEWS_SECOND_BUILD

#include <graphyx/measurementdataformatter.h>
#include <graphyx/spectralmeasurementproxymodel.h>
#include <graphyx/testmodecolumns.h>
#include <mensurix/cctdatafield.h>
#include <mensurix/ciedatafield.h>
#include <mensurix/gammadatafield.h>
#include <mensurix/gammameasurement.h>
#include <mensurix/labmeasurement.h>
#include <mensurix/lspacedatafield.h>
#include <mensurix/photometricquantitydatafield.h>
#include <mensurix/rgbdatafield.h>
#include <mensurix/standardmeasurement.h>
#include <mensurix/temporaldatafield.h>
#include <mensurix/tristimulusdatafield.h>

// Resource paths: one prefix for every image, style sheet and key the views
// load, so that both libraries can share a process.
#define PEXARO_VIEWS_RESOURCE_PREFIX ":/visualization/"
// The class name the flicker and response-time plots draw curves for.
#define PEXARO_VIEWS_STANDARD_MEASUREMENT "Measurements::StandardMeasurement"

namespace PEXARO_VIEWS_NAMESPACE {
namespace Bound {
using MeasurementDataFormatter = ::Measurements::MeasurementDataFormatter;
using TristimulusDataField = ::Measurements::TristimulusDataField;
using CIEDataField = ::Measurements::CIEDataField;
using CCTDataField = ::Measurements::CCTDataField;
using PhotometricQuantityDataField = ::Measurements::PhotometricQuantityDataField;
using TemporalDataField = ::Measurements::TemporalDataField;
using GammaDataField = ::Measurements::GammaDataField;
using LSpaceDataField = ::Measurements::LSpaceDataField;
using RGBDataField = ::Measurements::RGBDataField;
using GammaMeasurement = ::Measurements::GammaMeasurement;
using LabMeasurement = ::Measurements::LabMeasurement;
using StandardMeasurement = ::Measurements::StandardMeasurement;
} // namespace Bound
} // namespace PEXARO_VIEWS_NAMESPACE

#else

#include <pexaro/core/fields/analysisdatafields.h>
#include <pexaro/core/fields/colorimetricdatafields.h>
#include <pexaro/core/fields/measurementdataformatter.h>
#include <pexaro/core/fields/photometricdatafields.h>
#include <pexaro/core/fields/readingdatafields.h>
#include <pexaro/core/fields/temporaldatafield.h>
#include <pexaro/core/kinds/gammameasurement.h>
#include <pexaro/core/kinds/labmeasurement.h>
#include <pexaro/core/kinds/standardmeasurement.h>

#define PEXARO_VIEWS_RESOURCE_PREFIX ":/pexaro/"
#define PEXARO_VIEWS_STANDARD_MEASUREMENT "Pexaro::StandardMeasurement"

namespace PEXARO_VIEWS_NAMESPACE {
namespace Bound {
using MeasurementDataFormatter = ::Pexaro::Internal::MeasurementDataFormatter;
using TristimulusDataField = ::Pexaro::TristimulusDataField;
using CIEDataField = ::Pexaro::CIEDataField;
using CCTDataField = ::Pexaro::CCTDataField;
using PhotometricQuantityDataField = ::Pexaro::PhotometricQuantityDataField;
using TemporalDataField = ::Pexaro::TemporalDataField;
using GammaDataField = ::Pexaro::GammaDataField;
using LSpaceDataField = ::Pexaro::LSpaceDataField;
using RGBDataField = ::Pexaro::RGBDataField;
using GammaMeasurement = ::Pexaro::GammaMeasurement;
using LabMeasurement = ::Pexaro::LabMeasurement;
using StandardMeasurement = ::Pexaro::StandardMeasurement;
} // namespace Bound
} // namespace PEXARO_VIEWS_NAMESPACE

#endif

// A resource of the build: VIEWS_RESOURCE("images/grid_32x32.png").
#define PEXARO_VIEWS_RESOURCE(path) QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX path)
