// The problem code each misfit of the preview's geometry is reported
// under, by every front that reports the fit (the command's warnings, the
// language server's diagnostics). For the fronts built with the geometry.
#pragma once

#include "check/checker.h"
#include "geometry/geometry.h"

namespace kivdb_session {

inline const KivDBProblemCode& FitCode(const KivGeoMisfit& misfit) {
    return KivDBCodeRow(misfit.fit == KivGeoFit::Text ? KivDBCode::TranslationFit : KivDBCode::WindowSize);
}

}  // namespace kivdb_session
