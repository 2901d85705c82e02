// SPDX-License-Identifier: Apache-2.0
#pragma once
// The blue cog wheel the cheque dialog shows on its stub (Image1).

class QPixmap;

namespace zpchj::cheque {

// The cog wheel drawn at the given size in pixels, on a transparent ground.
QPixmap cogWheelPicture(int size);

}  // namespace zpchj::cheque
