/*
 * Gives the colour to draw so that it shows against a background: the In form takes the background
 * and mode, the other reads them from the drawing and setup.
 */
#include "commands/VisibleAgainstBackground.h"

#include "DrawingColours.h"
#include "core/CadSystem.h"
#include "core/ConfigData.h"

COLORREF VisibleAgainstBackgroundIn(COLORREF colour, COLORREF background, int mode)
{
    return ColourShownAgainst(colour, background, mode);
}

COLORREF VisibleAgainstBackground(COLORREF colour)
{
    return VisibleAgainstBackgroundIn(colour, GetDrawingBackColor(), GetCadSystem().setup.bColorMode);
}
