#pragma once

#include "../ModuleComponent.h"

enum class TCurveType : int
{
    cubic,    ///< Through both control points.
    quadratic ///< Through the first.
};

/** How the first control point is edited. */
enum class TCurveEditType : int
{
    free,    ///< By its handle, in both directions.
    bendByY, ///< Only y counts, and x mirrors it.
    bendByX  ///< Only x counts, and y mirrors it.
};

/** Chooses the colours that are drawn. */
enum class TCurveMouseState : int
{
    normal,
    over,
    down,
    spare,  ///< The editor never enters it by itself.
    all = 5 ///< Only for the colour setters.
};

enum class TCurveHitType : int
{
    curveLine,
    controlPoint1,
    controlPoint2,
    startPoint,
    endPoint,
    nothing
};

/** The module's side of a curve editor. It hears of edits through the mouse notifications, and reads the curve back. */
class ModuleCurve : public ModuleComponent
{
};
