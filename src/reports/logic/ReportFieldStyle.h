#pragma once

#include "ReportDefinition.h"

#include <QFont>

namespace tarvix::reports {

// A field's font at one twip to the pixel: the layout measures with it and the painter, whose
// unit is the twip, writes with it, so a text wraps alike in both.
QFont fieldFont(const FieldFont& font);

// The Qt alignment of a field's text, wrapped at word boundaries.
int fieldTextFlags(const ReportField& field);

} // namespace tarvix::reports
