/*
 * Keeps the single ParameterPanelHandles record for the whole run.
 */
#include "core/ParameterPanelHandles.h"

ParameterPanelHandles& GetParameterPanelHandles()
{
    static ParameterPanelHandles handles;
    return handles;
}
