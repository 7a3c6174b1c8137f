// The host requests that take a record, each with the wParam that makes it read or write one:
// sent without the record (lParam 0) on an open drawing, every one answers 0. The unit tests send
// them to the host-service dispatch, the test plug-in to the running program.
#pragma once

#include <windows.h>

#include "HostMessages.h"

struct NullRecordRequest {
    UINT message;
    WPARAM wParam;
};

constexpr NullRecordRequest kNullRecordRequests[] = {
    {WM_CAD_GET_VIEW_SETTINGS, 0},  {WM_CAD_SET_VIEW_SETTINGS, 0},   {WM_CAD_DRAW_ELEMENT, 0},
    {WM_CAD_ZOOM_TO_AREA, 0},       {WM_CAD_GET_COLOR_TABLE, 100},   {WM_CAD_DRAWING_NAME, 0},
    {WM_CAD_DRAWING_NAME, 1},       {WM_CAD_READ_ELEMENT, 0},        {WM_CAD_FILE_SERVICE, 5},
    {WM_CADDB_GET_DB_INFO, 0},      {WM_CADDB_SET_DB_INFO, 0},       {WM_CADDB_GET_LAYER_INFO, 0},
    {WM_CADDB_SET_LAYER_INFO, 0},   {WM_CADDB_GET_LAYER_NAME, 1},    {WM_CADDB_SET_LAYER_NAME, 0},
    {WM_CADDB_SET_LAYER_TABLE, 0},  {WM_CADDB_VIEW_UNDO, 0},         {WM_CADDB_RESET_DB, 0},
    {WM_CADDB_WINDOW_DB, 0},         {WM_CADPAGE, CADPAGE_GET_STATE},
    {WM_CADPAGE, CADPAGE_GET_VISIBLE_AREA}, {WM_CADPAGE, CADPAGE_ZOOM_TO_AREA},
    {WM_CADPAGE, CADPAGE_COPY_PARAMS}, {WM_CADPAGE, CADPAGE_GET_PAGE_WORD1},
    {WM_CADCFG_READ, 0},            {WM_CADCFG_WRITE, 0},            {WM_CADCFG_FILE_PATH, 0},
    {WM_CADCFG_READ_SECTION, 0},    {WM_CADCFG_READ_CMDINI, 0},      {WM_CADCFG_WRITE_CMDINI, 0},
    {WM_CADCFG_GET_PROFILE_STRING, 0}, {WM_CADCFG_WRITE_PROFILE_STRING, 0},
    {WM_CAD_FONT_SERVICE, 21},
};
