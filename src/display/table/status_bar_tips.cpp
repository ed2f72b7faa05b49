#include "display/table/status_bar_tips.h"

#include "core/error.h"
#include "display/table/boxes.h"

namespace rvz {

void HidePicTip() {
    try {
        PictureBox& tip = StatusTip();
        tip.SetLeft(-300);
        tip.SetVisible(false);
    } catch (...) {
        ReportCurrentError(Where("Layout:HidePicTip"));
    }
}

}  // namespace rvz
