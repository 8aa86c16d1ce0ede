#include "app/phone_picture.h"

namespace tagset::app {

PictureBytes phone_field_picture() { return pattern_picture("Z(ZZZ)###-####", /*blank_when_zero=*/true); }

}  // namespace tagset::app
