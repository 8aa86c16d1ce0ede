// The telephone number as the address list and form show it: "(312)555-1212", with a
// position in front for an eleventh digit ("4(930)123-4567"), so that every number the
// field holds shows whole and reads back as it was; no number at all shows blank.
#pragma once
#include "format/picture_builder.h"

namespace tagset::app {

PictureBytes phone_field_picture();

}  // namespace tagset::app
