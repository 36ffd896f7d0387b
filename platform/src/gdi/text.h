#pragma once
// The text renderer's faces, as font objects hold them.
#include <memory>

#include "plat/gdi.h"

namespace plat::detail {

struct FontFace; // a sized face of the text renderer

std::shared_ptr<FontFace> openFace(const LogFont& font);
std::shared_ptr<FontFace> systemFace();

} // namespace plat::detail
