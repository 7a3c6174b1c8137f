// Who an in-place edit or a combo drop-down belongs to. The panel's own items and the PBox
// controls of plug-in windows each keep one set of that state (the open temporary edit, the
// buffers that carry texts to and from it, the drop-down), so that opening one in a plug-in's
// dialog never ends the one open in the panel, nor the reverse.
#pragma once

enum class PanelEditSet {
    PanelItems = 0,
    PboxControls = 1,
};

constexpr int kPanelEditSetCount = 2;
