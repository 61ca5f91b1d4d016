#include "readingdatafields.h"

namespace Pexaro {

// ---- CIEDataField

CIEDataField::CIEDataField(CIEFieldType type, int id, QString const &name, QString const &title,
                           QString const &group, double scale, QString const &format,
                           bool showInMenu, bool autoShow, bool visible)
    : ChromaticityField(type, ChromaticityField::Form { /*followsColorMatchingFunction*/ true }, id,
                        name, title, group, scale, format, showInMenu, autoShow, visible)
{ }

// ---- CCTDataField

CCTDataField::CCTDataField(CCTFieldType type, int id, QString const &name, QString const &title,
                           QString const &group, double scale, QString const &format,
                           bool showInMenu, bool autoShow, bool visible)
    : CCTField(type, CCTField::Form { /*followsColorMatchingFunction*/ true }, id, name, title,
               group, scale, format, showInMenu, autoShow, visible)
{ }

// ---- TristimulusDataField

TristimulusDataField::TristimulusDataField(TristimulusFieldType type, int id, QString const &name,
                                           QString const &title, QString const &group, double scale,
                                           QString const &format, bool showInMenu, bool autoShow,
                                           bool visible)
    : TristimulusField(type, TristimulusField::Form { /*followsColorMatchingFunction*/ true }, id,
                       name, title, group, scale, format, showInMenu, autoShow, visible)
{ }

} // namespace Pexaro
